#pragma once

#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/FilePreviewWindow.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace nimbrel {

// The clipboard's history and the preview window as QML types of this module, so that the
// views they are handed to declare them; only the application makes them. (The tray
// registers itself, in FileTray.h.)

struct ClipboardStoreRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::ClipboardStore)
    QML_NAMED_ELEMENT(ClipboardStore)
    QML_UNCREATABLE("Made by the application")
};

struct FilePreviewWindowRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::FilePreviewWindow)
    QML_NAMED_ELEMENT(FilePreviewWindow)
    QML_UNCREATABLE("Made by the application")
};

} // namespace nimbrel
