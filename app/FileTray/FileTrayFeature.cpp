#include "app/FileTray/FileTrayFeature.h"

#include "app/FileTray/ClipboardStore.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/Shell/ShellServices.h"
#include "app/WidgetSettings/WidgetKind.h"
#include "platform/Pasteboard/QtPasteboard.h"

#include <algorithm>

namespace nimbrel {

std::unique_ptr<FileTrayFeature> startFileTray(const FeatureServices& services,
                                               QQmlEngine& engine) {
    // The clipboard history follows its two settings from now on.
    Settings& settings = services.settings;
    ClipboardStore& clipboard = ClipboardStore::shared();
    clipboard.setMaxItems(int(settings.clipboardMaxItems()));
    clipboard.setEnabled(settings.clipboardEnabled());
    observe(
        &settings, &Settings::clipboardEnabled, &Settings::clipboardEnabledChanged, &services.owner,
        [&clipboard](bool on) { clipboard.setEnabled(on); }, ObserveOptions{true, false});
    observe(
        &settings, &Settings::clipboardMaxItems, &Settings::clipboardMaxItemsChanged,
        &services.owner,
        [&clipboard](qint64 n) { clipboard.setMaxItems(int(std::clamp<qint64>(n, 0, 100000))); },
        ObserveOptions{true, false});

    auto files = std::make_unique<FileTrayFeature>();
    files->uploader =
        std::make_unique<ImageUploader>(services.http, ImageUploader::defaultEndpoint());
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
