/*
 * Turns a snapshot of the island's inputs into what it shows: whether it is open, its size, its
 * pane and which controls are live. present() does this in one pass without stored state, and its
 * order matters, as later flags are built from earlier ones and the size and pane follow the same
 * precedence. The helpers give it the feature switches, pane sizes and keys. The remaining
 * functions serve the tab header: whether it fits beside the cluster, and what its buttons hold.
 */
#include "app/Island/IslandPresentation.h"

#include "app/Localization/L10n.h"

#include <QMetaEnum>

#include <algorithm>
#include <cmath>

namespace nimbrel::island {
namespace {

// Whether the feature behind a tab is switched on; the nook and Bluetooth panes always are,
// the aquarium never.
bool featureOn(const Inputs& in, PanelTab tab) {
    // There is no default case, so a compiler that checks enum switches can report a tab added
    // later; a value outside the enum counts as off.
    switch (tab) {
    case PanelTab::nook:
    case PanelTab::bluetooth:
        return true;
    case PanelTab::aquarium:
        return false;
    case PanelTab::khay:
        return in.fileTrayEnabled;
    case PanelTab::calculator:
        return in.calculatorEnabled;
    case PanelTab::translate:
        return in.translateEnabled;
    case PanelTab::mirror:
        return in.mirrorEnabled;
    case PanelTab::focus:
        return in.focusToolEnabled;
    case PanelTab::clipboard:
        return in.clipboardEnabled;
    case PanelTab::equalizer:
        return in.eqEnabled;
    case PanelTab::pokemon:
        return in.pokemonEnabled;
    }
    return false;
}

Pane paneOf(PanelTab tab) {
    switch (tab) {
    case PanelTab::nook:
    case PanelTab::aquarium:
        return Pane::nook;
    case PanelTab::khay:
        return Pane::khay;
    case PanelTab::bluetooth:
        return Pane::bluetooth;
    case PanelTab::calculator:
        return Pane::calculator;
    case PanelTab::translate:
        return Pane::translate;
    case PanelTab::mirror:
        return Pane::mirror;
    case PanelTab::focus:
        return Pane::focus;
    case PanelTab::clipboard:
        return Pane::clipboard;
    case PanelTab::equalizer:
        return Pane::equalizer;
    case PanelTab::pokemon:
        return Pane::pokemon;
    }
    return Pane::nook;
}

} // namespace

// A notch 200 wide gives 580, which then widens each tool pane whose own minimum is smaller.
double notchWidthAllowance(const std::optional<QSizeF>& deviceNotch) {
    return deviceNotch ? deviceNotch->width() + 380 : 0;
}

std::optional<QSizeF> toolPaneSize(PanelTab pane, double nW) {
    // The width is a minimum and the height is fixed: with nW 580 the calculator is 580 by 500,
    // while the 720 wide pokemon pane keeps its width.
    auto sized = [nW](double minWidth, double height) {
        return std::optional<QSizeF>(QSizeF(std::max(nW, minWidth), height));
    };
    switch (pane) {
    case PanelTab::calculator:
        return sized(400, 500);
    case PanelTab::translate:
        return sized(480, 320);
    case PanelTab::mirror:
        return sized(480, 360);
    case PanelTab::focus:
        return sized(380, 200);
    case PanelTab::clipboard:
        return sized(440, 320);
    case PanelTab::equalizer:
        return sized(560, 380);
    case PanelTab::pokemon:
        return sized(720, 520);
    case PanelTab::nook:
    case PanelTab::khay:
    case PanelTab::bluetooth:
    case PanelTab::aquarium:
        return std::nullopt;
    }
    return std::nullopt;
}

// Searches panelTab() backwards, so the two mappings can't drift apart. A new tool tab has to be
// added to this list, or its pane is reported as having none.
std::optional<ToolTab> toolTabFor(PanelTab pane) {
    for (ToolTab tab : {ToolTab::fileTray, ToolTab::clipboard, ToolTab::calculator,
                        ToolTab::translate, ToolTab::focus, ToolTab::aquarium, ToolTab::mirror,
                        ToolTab::equalizer, ToolTab::pokemon}) {
        if (panelTab(tab) == pane)
            return tab;
    }
    return std::nullopt;
}

// The key is the enumerator's own name, so renaming an enumerator changes it. A value outside the
// enum gives an empty string.
QString paneKeyFor(PanelTab tab) {
    return QString::fromLatin1(QMetaEnum::fromType<PanelTab>().valueToKey(int(tab)));
}

bool headerAndClusterFit(double width, double targetWidth, double radius, double headerWidth,
                         double clusterWidth) {
    // Half a point of slack lets a width that stops just short of the target count as fully grown.
    if (width >= targetWidth - 0.5)
        return true;
    // Both are positions measured from the leading edge: where the header ends and where the
    // cluster begins. With radius 30, header 200 and cluster 150, leading is 247; a width of 448
    // puts trailing at 255 and just fits, 447 does not.
    const double leading = radius + 17 + headerWidth;
    const double trailing = width - (radius + 13) - clusterWidth;
    return leading + kHeaderClusterGap <= trailing;
}

double agentPeekWidth(double contentWidth, QSizeF expandedSize) {
    // The pane keeps 14 + 30 at the leading side and 30 + 24 at the trailing one.
    const double needed = std::ceil(contentWidth) + 98;
    // The inner max keeps the upper bound from dropping below 360, since std::clamp is undefined
    // when its bounds are reversed. With an open width of 600, content of 300.4 gives 301 + 98 =
    // 399 and content of 700 stops at 600.
    return std::clamp(needed, 360.0, std::max(360.0, expandedSize.width()));
}

bool slotShows(CompactSlot slot, bool hasBattery) {
    return slot != CompactSlot::none && (slot != CompactSlot::battery || hasBattery);
}

Presentation present(const Inputs& in) {
    Presentation p;
    // A charge peek is the one kind that doesn't open the island; it is shown as compact content
    // instead.
    p.open = in.hovering || (in.peeking && in.peekKind != PeekKind::charge) || in.dragOver ||
             in.forcePreviewOpen || in.manualOpen || in.translateFlash || in.screenshotFlash ||
             in.trayDraggingOut || in.quickUploadCount > 0 || in.welcomeActive;
    p.chargePeek = in.peeking && in.peekKind == PeekKind::charge;
    p.waterPeek = in.peeking && in.peekKind == PeekKind::water;
    p.agentPeek = in.peeking && in.peekKind == PeekKind::agent;
    p.musicPeek =
        in.peeking && in.peekKind == PeekKind::music && in.musicEnabled && !in.musicTitle.isEmpty();
    // Hovering, a drag or a deliberate opening takes over from the peek, and the current tab's
    // pane shows. The quick-upload list is not tested here because it comes before the peek in the
    // size and pane chains below. Whenever this is true, `open` is true too.
    p.peekShows = in.peeking &&
                  (p.waterPeek || p.agentPeek || p.musicPeek || in.peekKind == PeekKind::pokemon) &&
                  !in.hovering && !in.dragOver && !in.forcePreviewOpen && !in.manualOpen &&
                  !in.welcomeActive;
    // Unlike the other peek flags, which stay set while the peek is covered, this one already
    // includes peekShows and so has to come after it.
    p.pokemonPeek = p.peekShows && in.peekKind == PeekKind::pokemon;
    p.chargeCompact = p.chargePeek && !p.open;
    p.musicActive = in.musicEnabled && !in.musicTitle.isEmpty();
    p.hasSlots = in.compactIslandEnabled && (slotShows(in.compactSlotLeft, in.hasBattery) ||
                                             slotShows(in.compactSlotRight, in.hasBattery));
    p.agentWaiting = in.agentMonitorEnabled && in.agentWaitingCount > 0;
    p.agentActive = in.agentMonitorEnabled && in.agentHasActive;
    // A waiting agent displaces the music, and the music displaces an agent that is merely active.
    // With a track known and one agent waiting, only agentCompact is set.
    p.musicCompact = !p.open && p.musicActive && !p.agentWaiting;
    p.agentCompact = !p.open && (p.agentWaiting || (p.agentActive && !p.musicActive));
    p.hasPet = in.compactIslandEnabled && in.petEnabled && in.petOnSmall && in.petPackSelected;
    p.quiet = !p.open && !p.musicActive && !p.agentActive;
    p.slotsCompact = p.quiet && p.hasSlots;
    p.petCompact = p.quiet && p.hasPet;
    // A pet widens the closed island as the compact contents do, though it has no CompactContent
    // value of its own.
    p.wide = p.chargeCompact || p.musicCompact || p.agentCompact || p.slotsCompact || p.petCompact;
    p.plainlyClosed = !p.open && !p.peekShows && !p.wide;
    p.toolTab = in.tab != PanelTab::nook && in.tab != PanelTab::bluetooth;

    // Size: the first row that applies.
    const double nW = notchWidthAllowance(in.deviceNotch);
    // Keep this chain in step with the pane chain further down: welcome, quick upload, peek, then
    // the tab. If the orders differed, a pane would be drawn at another pane's size.
    if (in.welcomeActive) {
        p.size = QSizeF(480, 240);
    } else if (in.quickUploadCount > 0) {
        // Grows by 50 for each upload up to three: 164, 214, then 264 for three or more.
        p.size = QSizeF(360, std::min(in.quickUploadCount, 3) * 50 + 114);
    } else if (p.peekShows) {
        p.size = QSizeF(p.musicPeek  ? 420
                        : p.agentPeek ? agentPeekWidth(in.agentPeekContentWidth, in.expandedSize)
                                      : 360,
                        216);
    } else if (const auto tool =
                   p.open && featureOn(in, in.tab) ? toolPaneSize(in.tab, nW) : std::nullopt) {
        // Skipped when the tab's feature is off or the pane has no size of its own; the open
        // island then takes expandedSize.
        p.size = *tool;
    } else if (p.open) {
        p.size = in.expandedSize;
    } else {
        // With the default lengths this is 200 wide, or 330 with something compact beside the
        // notch.
        p.size = QSizeF(in.collapsedWidth + (p.wide ? in.compactExtend : 0), in.collapsedHeight);
    }
    // Layout lengths are loaded unchecked; what is drawn never exceeds the window (a picture
    // beyond it would be painted and blurred at every frame for nothing).
    p.size = LayoutBounds::size(p.size, in.windowSize);
    p.outline = p.open ? Outline{30, 44, 16} : Outline{11, 20, 16};

    // chargeCompact can be true along with the flags below it, so its place at the top lets a
    // charge peek cover them for as long as it lasts.
    if (p.chargeCompact)
        p.compact = CompactContent::charge;
    else if (p.musicCompact)
        p.compact = CompactContent::music;
    else if (p.slotsCompact)
        p.compact = CompactContent::slotRow;
    else if (p.agentCompact)
        p.compact = CompactContent::agent;

    // The pane and its key.
    if (in.welcomeActive) {
        p.pane = Pane::welcome;
        p.paneKey = QStringLiteral("welcome");
    } else if (in.quickUploadCount > 0) {
        p.pane = Pane::quickUpload;
        p.paneKey = QStringLiteral("quick-upload");
    } else if (p.peekShows) {
        // A pokemon peek without its payload matches none of the tests and ends at the music pane.
        if (p.pokemonPeek && in.hasPokemonPeek)
            p.pane = Pane::pokemonPeek;
        else if (p.waterPeek)
            p.pane = Pane::waterPeek;
        else if (p.agentPeek)
            p.pane = Pane::agentPeek;
        else
            p.pane = Pane::musicPeek;
        // A capture peek without its payload keeps its key while the player shows.
        if (p.waterPeek)
            p.paneKey = QStringLiteral("peek-water");
        else if (p.agentPeek)
            p.paneKey = QStringLiteral("peek-agent");
        else if (p.pokemonPeek)
            p.paneKey = QStringLiteral("peek-pokemon");
        else
            p.paneKey = QStringLiteral("peek-music");
    } else {
        // A tab whose feature is off shows the nook, but the key still names the tab: an aquarium
        // tab gives Pane::nook with the key "aquarium". This branch also runs while the island is
        // closed.
        p.pane = featureOn(in, in.tab) ? paneOf(in.tab) : Pane::nook;
        p.paneKey = paneKeyFor(in.tab);
    }
    p.paneShown = p.open && !in.dragOver;

    // The welcome and quick-upload panes take over the island, so the hover controls, cluster and
    // dial step aside for them.
    const bool noOverlay = in.quickUploadCount == 0 && !in.welcomeActive;
    p.hoverControls = in.hovering && noOverlay;
    p.clusterLive = noOverlay;
    p.statusLive = p.open && !p.peekShows && !p.toolTab;
    p.dialShown = p.open && in.quickControlsEnabled && !p.peekShows && !p.toolTab && noOverlay;
    // The effects stop only while a closed island is widened, whereas the video stops only when it
    // is closed with nothing beside it.
    p.backgroundFx = p.open || !p.wide;
    p.backgroundPlaying = !p.plainlyClosed;
    return p;
}

QString toolTabIcon(ToolTab tab) {
    switch (tab) {
    case ToolTab::fileTray:
        return QStringLiteral("tray.fill");
    case ToolTab::clipboard:
        return QStringLiteral("list.clipboard.fill");
    case ToolTab::calculator:
        return QStringLiteral("plusminus.circle.fill");
    case ToolTab::translate:
        return QStringLiteral("character.bubble.fill");
    case ToolTab::focus:
        return QStringLiteral("timer");
    case ToolTab::aquarium:
        return QStringLiteral("fish.fill");
    case ToolTab::mirror:
        return QStringLiteral("camera.fill");
    case ToolTab::equalizer:
        return QStringLiteral("music.quarternote.3");
    case ToolTab::pokemon:
        return QStringLiteral("circle.circle.fill");
    }
    return {};
}

// Never iconable, so the nook button keeps its title in icon mode too and needs no tooltip.
HeaderEntry nookHeaderEntry() {
    return HeaderEntry{PanelTab::nook, L("notchui.tabNook"), QStringLiteral("rectangle.3.group"),
                       false, QString()};
}

// In icon mode the label moves to the tooltip, as the button no longer shows it; the title is
// filled in either way.
HeaderEntry toolHeaderEntry(ToolTab tab, bool iconMode) {
    const QString label = toolTabLabel(tab);
    return HeaderEntry{panelTab(tab), label, toolTabIcon(tab), iconMode,
                       iconMode ? label : QString()};
}

} // namespace nimbrel::island
