/*
 * Works out where the notch sits on a screen and how large an open island is drawn. An open size
 * is picked in a fixed order: the welcome, then uploads, then an enabled tool tab, then the
 * expanded size from the settings. Nothing is kept between calls.
 */
#include "app/Island/State/NotchGeometry.h"

#include "app/Island/IslandPresentation.h"
#include "app/Settings/Settings.h"

#include <algorithm>

namespace nimbrel {

using SettingsValues::PanelTab;

NotchGeometry NotchGeometry::forScreen(const ScreenInfo& screen) {
    const QRectF& f = screen.frame;
    const double top = screen.safeTop;
    if (top > 0 && screen.auxiliaryTopLeft && screen.auxiliaryTopRight) {
        // The housing is the gap between the two auxiliary areas: a left area at x 0, 656 wide,
        // and a right area at x 856 give a notch from 656 to 856, 200 wide.
        const double left = screen.auxiliaryTopLeft->x() + screen.auxiliaryTopLeft->width();
        const double right = screen.auxiliaryTopRight->x();
        return {QRectF(left, maxY(f) - top, right - left, top), true};
    }
    return {QRectF(midX(f) - kVirtualWidth / 2, maxY(f) - kVirtualHeight, kVirtualWidth,
                   kVirtualHeight),
            false};
}

std::optional<QSizeF> DeviceNotch::size(const QList<ScreenInfo>& screens) {
    for (const ScreenInfo& s : screens) {
        if (s.safeTop <= 0)
            continue;
        // The first screen with an inset decides even without its areas, so the search ends here.
        if (!s.auxiliaryTopLeft || !s.auxiliaryTopRight)
            return std::nullopt;
        const double left = s.auxiliaryTopLeft->x() + s.auxiliaryTopLeft->width();
        return QSizeF(s.auxiliaryTopRight->x() - left, s.safeTop);
    }
    return std::nullopt;
}

std::optional<QSizeF> toolTabSize(PanelTab tab, const Settings& s,
                                  std::optional<QSizeF> deviceNotch) {
    const auto tool = island::toolTabFor(tab);
    if (!tool || !isEnabled(*tool, s))
        return std::nullopt;
    return island::toolPaneSize(tab, island::notchWidthAllowance(deviceNotch));
}

double quickUploadHeight(int count) {
    // Counts below 1 still get one row: 0 and 1 give 164, 2 gives 214, 3 or more give 264.
    return std::min(std::max(count, 1), 3) * 50.0 + 114.0;
}

QSizeF expandedSizeFor(PanelTab tab, const Settings& s) {
    if (tab == PanelTab::bluetooth || (tab == PanelTab::khay && s.fileTrayEnabled()))
        return s.islandExpandedSize(tab);
    return s.islandExpandedSize();
}

QSizeF openIslandSize(PanelTab tab, int quickUploadCount, bool welcomeActive, const Settings& s,
                      std::optional<QSizeF> deviceNotch) {
    if (welcomeActive)
        return kWelcomeSize;
    if (quickUploadCount > 0)
        return {kQuickUploadWidth, quickUploadHeight(quickUploadCount)};
    if (auto size = toolTabSize(tab, s, deviceNotch))
        return *size;
    return expandedSizeFor(tab, s);
}

} // namespace nimbrel
