#pragma once

#include "app/FeatureKit/FeatureServices.h"
#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/FilePreviewWindow.h"
#include "app/FileTray/FileTray.h"
#include "app/FileTray/ImageUploader.h"

#include <memory>

class QQmlEngine;

namespace nimbrel {

// What the file tray holds in the application.
struct FileTrayFeature {
    // The clipboard history over the system pasteboard.
    std::unique_ptr<ClipboardStore> clipboard;
    // Uploads to the file host, for the tray and the islands' quick uploads.
    std::unique_ptr<ImageUploader> uploader;
    std::unique_ptr<FileTray> tray;
    // Previews a file of the tray; its view comes from the islands' engine.
    std::unique_ptr<FilePreviewWindow> preview;
};

// Makes the clipboard history, which follows its two settings, the tray (whose dragging out
// the islands follow) and its preview window, and registers the file tray and clipboard panes.
std::unique_ptr<FileTrayFeature> startFileTray(const FeatureServices& services, QQmlEngine& engine);

} // namespace nimbrel
