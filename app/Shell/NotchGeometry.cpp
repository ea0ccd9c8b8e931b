/*
 * Works out where the notch lies on a screen and how large an open island is. Both notch functions
 * measure the gap between the two areas left and right of the camera housing; a screen without
 * them gets a virtual notch. openIslandSize() picks the size by priority and asks toolTabSize()
 * for the tabs that have one of their own. Nothing here keeps state.
 */
#include "app/Shell/NotchGeometry.h"

#include "app/Settings/Settings.h"

#include <algorithm>

namespace nimbrel {

using SettingsValues::PanelTab;

// Coordinates grow upward, so maxY is the screen's top edge. With a frame from 0 to 900, a safe
// top of 32, a left area ending at x 600 and a right one starting at 800, the notch is 200 by 32
// at (600, 868).
NotchGeometry NotchGeometry::forScreen(const ScreenInfo& screen) {
    const QRectF& f = screen.frame;
    const double top = screen.safeTop;
    if (top > 0 && screen.auxiliaryTopLeft && screen.auxiliaryTopRight) {
        const double left = screen.auxiliaryTopLeft->x() + screen.auxiliaryTopLeft->width();
        const double right = screen.auxiliaryTopRight->x();
        return {QRectF(left, maxY(f) - top, right - left, top), true};
    }
    // Centred and flush with the top edge; false marks the notch as virtual.
    return {QRectF(midX(f) - kVirtualWidth / 2, maxY(f) - kVirtualHeight, kVirtualWidth,
                   kVirtualHeight),
            false};
}

// The first screen with a safe top decides. If it lacks one of the side areas the answer is none,
// and later screens are not looked at.
std::optional<QSizeF> DeviceNotch::size(const QList<ScreenInfo>& screens) {
    for (const ScreenInfo& s : screens) {
        if (s.safeTop <= 0)
            continue;
        if (!s.auxiliaryTopLeft || !s.auxiliaryTopRight)
            return std::nullopt;
        const double left = s.auxiliaryTopLeft->x() + s.auxiliaryTopLeft->width();
        return QSizeF(s.auxiliaryTopRight->x() - left, s.safeTop);
    }
    return std::nullopt;
}

std::optional<QSizeF> toolTabSize(PanelTab tab, const Settings& s,
                                  std::optional<QSizeF> deviceNotch) {
    // Tool panes widen with a built-in notch so they clear the camera housing.
    const double nW = deviceNotch ? deviceNotch->width() + 380 : 0;
    // A notch 200 wide gives nW 580: the calculator grows from 400 to 580, the Pokémon pane keeps
    // its 720. Without a notch nW is 0 and the minimum stands. Heights never change.
    auto sized = [nW](double minWidth, double height) {
        return std::optional<QSizeF>(QSizeF(std::max(nW, minWidth), height));
    };
    switch (tab) {
    case PanelTab::calculator:
        return s.calculatorEnabled() ? sized(400, 500) : std::nullopt;
    case PanelTab::translate:
        return s.translateEnabled() ? sized(480, 320) : std::nullopt;
    case PanelTab::mirror:
        return s.mirrorEnabled() ? sized(480, 360) : std::nullopt;
    case PanelTab::focus:
        return s.focusToolEnabled() ? sized(380, 200) : std::nullopt;
    case PanelTab::clipboard:
        return s.clipboardEnabled() ? sized(440, 320) : std::nullopt;
    case PanelTab::equalizer:
        return s.eqEnabled() ? sized(560, 380) : std::nullopt;
    case PanelTab::pokemon:
        return s.pokemonEnabled() ? sized(720, 520) : std::nullopt;
    // No size of their own, just like a tool that is switched off: openIslandSize() then uses the
    // size from the settings.
    case PanelTab::nook:
    case PanelTab::khay:
    case PanelTab::bluetooth:
    case PanelTab::aquarium:
        return std::nullopt;
    }
    return std::nullopt;
}

// Room for one to three rows: 0 or 1 gives 164, 2 gives 214, 3 and more give 264.
double quickUploadHeight(int count) {
    return std::min(std::max(count, 1), 3) * 50.0 + 114.0;
}

// The first match wins: the welcome, then running quick uploads, then the tab's own size, then the
// user's.
QSizeF openIslandSize(PanelTab tab, int quickUploadCount, bool welcomeActive, const Settings& s,
                      std::optional<QSizeF> deviceNotch) {
    if (welcomeActive)
        return kWelcomeSize;
    if (quickUploadCount > 0)
        return {kQuickUploadWidth, quickUploadHeight(quickUploadCount)};
    if (auto size = toolTabSize(tab, s, deviceNotch))
        return *size;
    return s.islandExpandedSize();
}

} // namespace nimbrel
