#pragma once

#include "app/Settings/LayoutBounds.h"
#include "app/Settings/SettingsValues.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace nimbrel::island {

// Everything the island's precedence and layout rules read, gathered from the island's
// state, the settings and the neighbouring models.
struct Inputs {
    // This screen's island.
    bool hovering = false;
    bool peeking = false;
    PeekKind peekKind = PeekKind::music;
    bool hasPokemonPeek = false; // a capture payload is set
    bool dragOver = false;
    int quickUploadCount = 0;
    PanelTab tab = PanelTab::nook;

    // Reasons in the settings that hold the island open.
    bool forcePreviewOpen = false;
    bool manualOpen = false;
    bool translateFlash = false;
    bool screenshotFlash = false;

    // Feature switches.
    bool musicEnabled = true;
    bool compactIslandEnabled = true;
    CompactSlot compactSlotLeft = CompactSlot::none;
    CompactSlot compactSlotRight = CompactSlot::none;
    bool agentMonitorEnabled = true;
    bool petEnabled = false;
    bool petOnSmall = true;
    bool fileTrayEnabled = true;
    bool calculatorEnabled = false;
    bool translateEnabled = false;
    bool mirrorEnabled = false;
    bool focusToolEnabled = false;
    bool clipboardEnabled = false;
    bool eqEnabled = false;
    bool pokemonEnabled = true;
    bool quickControlsEnabled = true;
    bool statusCornerEnabled = true;

    // Sizes (points).
    QSizeF expandedSize{600, 216}; // the settings' expanded size of the nook
    double collapsedWidth = 200;
    double collapsedHeight = 32;
    double compactExtend = 130;
    std::optional<QSizeF> deviceNotch; // the built-in notch, when the machine has one
    // The window the island is drawn in (itself within the island's screen): the island is
    // never drawn larger, as nothing beyond it shows.
    QSizeF windowSize{LayoutBounds::kMaxLength, LayoutBounds::kMaxLength};

    // Neighbours.
    bool trayDraggingOut = false;
    QString musicTitle;
    int agentWaitingCount = 0;
    bool agentHasActive = false;
    // What an agent peek's content needs to show its lines whole (AgentPanel::peekWidth).
    double agentPeekContentWidth = 0;
    bool petPackSelected = false;
    bool welcomeActive = false;
    // The machine has an internal battery (a desktop has none).
    bool hasBattery = true;
};

// What the closed island shows beside the notch (at most one).
enum class CompactContent { none, charge, music, slotRow, agent };

// The one pane of the open island.
enum class Pane {
    welcome,
    quickUpload,
    pokemonPeek,
    waterPeek,
    agentPeek,
    musicPeek,
    nook,
    khay,
    bluetooth,
    calculator,
    translate,
    mirror,
    focus,
    clipboard,
    equalizer,
    pokemon,
};

// The island's outline.
struct Outline {
    double topRadius = 11;
    double bottomRadius = 20;
    double ringInset = 16;
    friend bool operator==(const Outline&, const Outline&) = default;
};

// What the island is showing right now, worked out in a fixed order from the inputs.
struct Presentation {
    bool open = false;
    bool chargePeek = false;
    bool waterPeek = false;
    bool agentPeek = false;
    bool musicPeek = false;
    bool peekShows = false;
    bool pokemonPeek = false;
    bool chargeCompact = false;
    bool musicActive = false;
    bool hasSlots = false;
    bool agentWaiting = false;
    bool agentActive = false;
    bool musicCompact = false;
    bool agentCompact = false;
    bool hasPet = false;
    bool quiet = false;
    bool slotsCompact = false;
    bool petCompact = false;
    bool wide = false;
    bool plainlyClosed = false;
    bool toolTab = false;

    QSizeF size;
    Outline outline;
    CompactContent compact = CompactContent::none;

    // The pane, and the key that identifies it: the pane is replaced with a transition
    // when the key changes. Only meaningful while open.
    Pane pane = Pane::nook;
    QString paneKey;
    bool paneShown = false; // open and no file drag over the island

    // The controls that belong to the hovered island: the tab header, the settings and
    // lock buttons.
    bool hoverControls = false;
    // The top-right cluster takes the pointer (no quick-upload list, no welcome).
    bool clusterLive = false;
    // The status corner is live (open, no peek showing, no tool tab).
    bool statusLive = false;
    bool dialShown = false;
    // Background: fx layers may run, the scene video may play.
    bool backgroundFx = false;
    bool backgroundPlaying = false;

    friend bool operator==(const Presentation&, const Presentation&) = default;
};

Presentation present(const Inputs& in);

// The width of the island during an agent peek: 360, or wider as far as the peek's content
// (`contentWidth`) needs, up to the width of the open island (`expandedSize`).
double agentPeekWidth(double contentWidth, QSizeF expandedSize);

// Whether a compact slot holding `slot` draws anything: the battery slot of a machine without
// a battery draws nothing, as the status corner leaves the battery out there.
bool slotShows(CompactSlot slot, bool hasBattery);

// Width of the nook when the machine has a built-in notch: the notch plus room for the
// panes beside it; 0 without one.
double notchWidthAllowance(const std::optional<QSizeF>& deviceNotch);

// The size of a tool pane (its feature on); nothing for the panes that take the nook's size.
// `nW` is notchWidthAllowance(): the panes clear a built-in notch.
std::optional<QSizeF> toolPaneSize(PanelTab pane, double nW);

// A tool tab's symbol, and the tool tab behind a pane (none for the nook and Bluetooth
// panes). The pane a tool tab opens is panelTab(), with the settings' values.
std::optional<ToolTab> toolTabFor(PanelTab pane);
QString toolTabIcon(ToolTab tab);

// One button of the tab header.
struct HeaderEntry {
    PanelTab pane = PanelTab::nook;
    QString title;
    QString icon;
    bool iconable = false; // shows the icon instead of the title
    QString tooltip;
    friend bool operator==(const HeaderEntry&, const HeaderEntry&) = default;
};

// The header's buttons: none at all when no tool tab is enabled; else the nook button,
// then the enabled tool tabs in the user's order — only the open one while a tool pane is
// open. `enabled` answers whether a tab's feature is switched on.
template <typename Enabled>
QList<HeaderEntry> headerEntries(const ToolTabList& order, PanelTab current, bool iconMode,
                                 Enabled&& enabled);

QString paneKeyFor(PanelTab tab);

// Whether the hovered island's tab header and top-right cluster show, given the island's
// width as drawn right now: the header sits `radius` + 17 in from the leading side and the
// cluster `radius` + 13 in from the trailing side. They show once the island holds both
// side by side with kHeaderClusterGap between them, or once it has grown to its full
// width (`targetWidth`, where the settings decide and nothing can be done about a tight
// fit). An island that opens thus grows under them instead of drawing them over each
// other.
inline constexpr double kHeaderClusterGap = 8;
bool headerAndClusterFit(double width, double targetWidth, double radius, double headerWidth,
                         double clusterWidth);

// ---- implementation of the template --------------------------------------------------

HeaderEntry nookHeaderEntry();
HeaderEntry toolHeaderEntry(ToolTab tab, bool iconMode);

template <typename Enabled>
QList<HeaderEntry> headerEntries(const ToolTabList& order, PanelTab current, bool iconMode,
                                 Enabled&& enabled) {
    QList<HeaderEntry> out;
    bool any = false;
    for (ToolTab tab : order)
        any = any || enabled(tab);
    if (!any)
        return out;
    out << nookHeaderEntry();
    for (ToolTab tab : order) {
        if (!enabled(tab))
            continue;
        if (current != PanelTab::nook && panelTab(tab) != current)
            continue;
        out << toolHeaderEntry(tab, iconMode);
    }
    return out;
}

} // namespace nimbrel::island
