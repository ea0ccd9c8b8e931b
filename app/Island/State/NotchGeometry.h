#pragma once

#include "app/Settings/SettingsValues.h"
#include "platform/Screens/ScreenSource.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nimbrel {

class Settings;

// Where the island of one screen hangs. All rectangles are in upward global coordinates
// (ScreenSpace): maxY of the notch rectangle is the screen's top edge.
struct NotchGeometry {
    QRectF notchRect;
    bool hasNotch = false;

    static constexpr double kVirtualWidth = 200;
    static constexpr double kVirtualHeight = 32;

    // The screen's camera housing when it reports one (a top inset and both auxiliary top
    // areas); otherwise a virtual 200 × 32 notch centred on the top edge.
    static NotchGeometry forScreen(const ScreenInfo& screen);

    bool operator==(const NotchGeometry&) const = default;
};

// The built-in notch of the machine: decided by the first screen (in the system's order)
// with a top inset; none when no screen has one. Linux screens never report one.
namespace DeviceNotch {
std::optional<QSizeF> size(const QList<ScreenInfo>& screens);
}

// The drawn size of an open island showing `tab`, for the tabs with a size of their own;
// nothing for the tabs that use Settings::islandExpandedSize() (and for a tab whose feature
// is switched off). The island view and the pointer's hover zone both take their sizes from
// here, so the zone always covers the drawn pane.
std::optional<QSizeF> toolTabSize(SettingsValues::PanelTab tab, const Settings& settings,
                                  std::optional<QSizeF> deviceNotch);

// The size of the nook, the tray pane or the Bluetooth pane when `tab` is open: the nook's
// size with the top bar's room for the tabs its header shows (Settings::islandExpandedSize).
// A tab whose feature is off shows the nook.
QSizeF expandedSizeFor(SettingsValues::PanelTab tab, const Settings& settings);

// The drawn size of an open island that is not a peek: the welcome, the quick-upload list,
// a tool tab, or the expanded nook.
QSizeF openIslandSize(SettingsValues::PanelTab tab, int quickUploadCount, bool welcomeActive,
                      const Settings& settings, std::optional<QSizeF> deviceNotch);

// Height of the quick-upload list for n items (n > 0): one to three rows of 50 plus 114.
double quickUploadHeight(int count);

inline constexpr QSizeF kWelcomeSize{480, 240};
inline constexpr double kQuickUploadWidth = 360;
inline constexpr double kContainerHeight = 560;
inline constexpr double kContainerMinWidth = 860;

} // namespace nimbrel
