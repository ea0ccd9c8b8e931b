/*
 * Holds the fixed facts about each widget kind: its symbol, the text key of its name, whether it
 * can be used, and which groups list it. The lookups are plain switches without state, and the
 * group table is built once and shared. The page model combines these facts with the settings and
 * the pane registry to make its rows.
 */
#include "app/WidgetSettings/WidgetKind.h"

#include "app/Localization/L10n.h"

namespace nimbrel {
namespace WidgetKindInfo {

// The switch names every kind and has no default, so a compiler that checks enum switches can
// point out a newly added kind that lacks a symbol. The empty string after it is reached only by a
// value outside the enum.
QString icon(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::music:
        return QStringLiteral("music.note");
    case WidgetKind::fileTray:
        return QStringLiteral("tray.full");
    case WidgetKind::clock:
        return QStringLiteral("clock");
    case WidgetKind::quickLinks:
        return QStringLiteral("square.grid.2x2.fill");
    case WidgetKind::weather:
        return QStringLiteral("cloud.sun");
    case WidgetKind::statusCorner:
        return QStringLiteral("menubar.rectangle");
    case WidgetKind::calculator:
        return QStringLiteral("plus.forwardslash.minus");
    case WidgetKind::translate:
        return QStringLiteral("character.bubble");
    case WidgetKind::pokemon:
        return QStringLiteral("circle.circle.fill");
    case WidgetKind::aquarium:
        return QStringLiteral("fish.fill");
    case WidgetKind::mirror:
        return QStringLiteral("person.crop.square.badge.video.fill");
    case WidgetKind::charge:
        return QStringLiteral("battery.100.bolt");
    case WidgetKind::water:
        return QStringLiteral("drop.fill");
    case WidgetKind::agentMonitor:
        return QStringLiteral("cpu");
    case WidgetKind::focus:
        return QStringLiteral("timer");
    case WidgetKind::clipboard:
        return QStringLiteral("doc.on.clipboard");
    case WidgetKind::equalizer:
        return QStringLiteral("music.quarternote.3");
    case WidgetKind::pet:
        return QStringLiteral("pawprint.fill");
    case WidgetKind::lockScreen:
        return QStringLiteral("lock.fill");
    case WidgetKind::ticker:
        return QStringLiteral("chart.line.uptrend.xyaxis");
    case WidgetKind::systemMonitor:
        return QStringLiteral("chart.bar.xaxis");
    case WidgetKind::quickControls:
        return QStringLiteral("dial.medium.fill");
    }
    return {};
}

// The keys can't be derived from the enumerator names: the first five cases use key families of
// their own, such as "eq.kind", while the others follow "widgets.kind." plus the name. A new kind
// needs its own case here, or its key is empty.
QString nameKey(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::pokemon:
        return QStringLiteral("pokemon.title");
    case WidgetKind::clipboard:
        return QStringLiteral("clipboard.kind");
    case WidgetKind::equalizer:
        return QStringLiteral("eq.kind");
    case WidgetKind::lockScreen:
        return QStringLiteral("lock.kind");
    case WidgetKind::quickControls:
        return QStringLiteral("qc.kind");
    case WidgetKind::music:
        return QStringLiteral("widgets.kind.music");
    case WidgetKind::fileTray:
        return QStringLiteral("widgets.kind.fileTray");
    case WidgetKind::clock:
        return QStringLiteral("widgets.kind.clock");
    case WidgetKind::quickLinks:
        return QStringLiteral("widgets.kind.quickLinks");
    case WidgetKind::weather:
        return QStringLiteral("widgets.kind.weather");
    case WidgetKind::statusCorner:
        return QStringLiteral("widgets.kind.statusCorner");
    case WidgetKind::calculator:
        return QStringLiteral("widgets.kind.calculator");
    case WidgetKind::translate:
        return QStringLiteral("widgets.kind.translate");
    case WidgetKind::aquarium:
        return QStringLiteral("widgets.kind.aquarium");
    case WidgetKind::mirror:
        return QStringLiteral("widgets.kind.mirror");
    case WidgetKind::charge:
        return QStringLiteral("widgets.kind.charge");
    case WidgetKind::water:
        return QStringLiteral("widgets.kind.water");
    case WidgetKind::agentMonitor:
        return QStringLiteral("widgets.kind.agentMonitor");
    case WidgetKind::focus:
        return QStringLiteral("widgets.kind.focus");
    case WidgetKind::pet:
        return QStringLiteral("widgets.kind.pet");
    case WidgetKind::ticker:
        return QStringLiteral("widgets.kind.ticker");
    case WidgetKind::systemMonitor:
        return QStringLiteral("widgets.kind.systemMonitor");
    }
    return {};
}

// Nothing is cached, so a caller that keeps the result has to ask again after a language change.
QString localizedName(WidgetKind kind) {
    return L(nameKey(kind));
}

bool available(WidgetKind kind, const std::function<bool()>& equalizerAvailable) {
    switch (kind) {
    case WidgetKind::aquarium:
        return false;
    case WidgetKind::equalizer:
        // An empty function counts as a no, so the equaliser is unavailable when the caller has no
        // check to pass; calling an empty std::function would throw.
        return equalizerAvailable && equalizerAvailable();
    // A new kind is available unless it gets a case above, unlike in the symbol and key switches,
    // where it would come back empty.
    default:
        return true;
    }
}

} // namespace WidgetKindInfo

// Built on the first call and kept until the program ends, so callers may hold the reference and
// iterate over it without copying.
const QList<WidgetGroup>& widgetGroups() {
    using K = WidgetKind;
    // Order matters in two ways. A group's position is the index the page model uses, and index 0
    // decides which of two flags the `pokemon` row switches. The first kind in a group is the one
    // selected when the page moves there and the group lacks the current selection.
    static const QList<WidgetGroup> groups{
        {QStringLiteral("widgets.group.onisland"),
         {K::music, K::clock, K::weather, K::ticker, K::systemMonitor, K::quickControls,
          K::quickLinks, K::water, K::agentMonitor, K::pet, K::pokemon}},
        {QStringLiteral("widgets.group.notify"), {K::charge}},
        {QStringLiteral("widgets.group.tools"),
         {K::fileTray, K::clipboard, K::equalizer, K::calculator, K::translate, K::focus,
          K::lockScreen, K::mirror, K::pokemon, K::aquarium}},
    };
    return groups;
}

} // namespace nimbrel
