/*
 * Builds the clipboard history, uploader, tray and preview window, and returns them in one owning
 * struct. The clipboard takes its two settings once at start, then through observers. The tray is
 * wired to the uploader, the system pasteboard and the shell's change event.
 */
#include "app/FileTray/FileTrayFeature.h"

#include "app/FeatureKit/ShellServices.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/WidgetSettings/WidgetKind.h"
#include "platform/Pasteboard/QtPasteboard.h"

#include <algorithm>

namespace nimbrel {

std::unique_ptr<FileTrayFeature> startFileTray(const FeatureServices& services,
                                               QQmlEngine& engine) {
    auto files = std::make_unique<FileTrayFeature>();
    // The clipboard history follows its two settings from now on.
    Settings& settings = services.settings;
    files->clipboard = std::make_unique<ClipboardStore>(QtPasteboard::system());
    // The observers capture this reference to the heap object rather than the unique_ptr, so
    // handing `files` back to the caller leaves it valid.
    ClipboardStore& clipboard = *files->clipboard;
    clipboard.setMaxItems(int(settings.clipboardMaxItems()));
    clipboard.setEnabled(settings.clipboardEnabled());
    observe(
        &settings, &Settings::clipboardEnabled, &Settings::clipboardEnabledChanged, &clipboard,
        [&clipboard](bool on) { clipboard.setEnabled(on); }, ObserveOptions{true, false});
    // Later limits are clamped before they are narrowed to int: 250000 becomes 100000, and -5
    // becomes 0.
    observe(
        &settings, &Settings::clipboardMaxItems, &Settings::clipboardMaxItemsChanged, &clipboard,
        [&clipboard](qint64 n) { clipboard.setMaxItems(int(std::clamp<qint64>(n, 0, 100000))); },
        ObserveOptions{true, false});

    files->uploader =
        std::make_unique<ImageUploader>(services.http, ImageUploader::defaultEndpoint());
    // The tray keeps a bare pointer to the uploader. The struct declares the uploader first, so it
    // is destroyed after the tray.
    files->tray = std::make_unique<FileTray>(files->uploader.get(), QtPasteboard::system());
    QObject::connect(files->tray.get(), &FileTray::draggingOutChanged, &services.islandChanged,
                     &ShellEvents::changed);
    // The file tray and clipboard panes need the live settings alone.
    services.registerPane(WidgetKind::fileTray, "FileTray/FileTrayWidgetSettings.qml");
    services.registerPane(WidgetKind::clipboard, "FileTray/ClipboardWidgetSettings.qml");
    files->preview = std::make_unique<FilePreviewWindow>(engine);
    return files;
}

} // namespace nimbrel
