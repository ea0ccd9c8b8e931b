/*
 * Turns the settings, the pane registry and the static kind tables into the rows and the pane the
 * Widgets page shows. Rows are a cached snapshot, rebuilt when the settings, the registry, the
 * selection or the group change, and announced only if they differ. The pane's URL and properties
 * are computed on each read, with `paneChanged` telling views to read again. Calls from QML pass
 * kinds as ints, which are checked before they reach the typed methods.
 */
#include "app/WidgetSettings/WidgetsPageModel.h"

#include "app/WidgetSettings/WidgetPaneRegistry.h"

#include <algorithm>

namespace nimbrel {

namespace {

// Casting an unchecked int would produce a kind no switch handles, so values outside the enum
// become nullopt here.
std::optional<WidgetKind> kindOf(int value) {
    if (value < 0 || value > int(WidgetKind::quickControls))
        return std::nullopt;
    return WidgetKind(value);
}

} // namespace

WidgetsPageModel::WidgetsPageModel(QObject* parent) : SettingsBound(parent) {
    connect(this, &SettingsBound::changed, this, &WidgetsPageModel::refreshRows);
    refreshRows();
    // The pane is built with the settings object: another one builds it again.
    connect(this, &SettingsBound::settingsChanged, this, &WidgetsPageModel::paneChanged);
}

QObject* WidgetsPageModel::registryObject() const {
    return m_registry.data();
}

void WidgetsPageModel::setRegistry(WidgetPaneRegistry* registry) {
    setRegistryObject(registry);
}

void WidgetsPageModel::setRegistryObject(QObject* object) {
    // An object of another type casts to null and so acts as no registry: the placeholder pane and
    // the kinds' own availability rules apply.
    auto* registry = qobject_cast<WidgetPaneRegistry*>(object);
    if (registry == m_registry)
        return;
    // Without this, registrations in the previous registry would go on refreshing this page. On
    // the first call the connection is still empty and disconnecting it does nothing.
    disconnect(m_registryConnection);
    m_registry = registry;
    if (registry) {
        m_registryConnection =
            connect(registry, &WidgetPaneRegistry::registrationsChanged, this, [this] {
                // The registry's signal doesn't say whether a pane or an availability answer was
                // registered, so both the rows and the pane are brought up to date.
                refreshRows();
                emit paneChanged();
            });
    }
    refreshRows();
    emit paneChanged();
}

QVariantList WidgetsPageModel::groups() const {
    QVariantList out;
    const auto& all = widgetGroups();
    // The tag is the group's index, the number `selectGroup` expects back.
    for (qsizetype i = 0; i < all.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("tag"), int(i)},
                               {QStringLiteral("labelKey"), all[i].labelKey}});
    return out;
}

QList<WidgetKind> WidgetsPageModel::shownKinds() const {
    const auto& all = widgetGroups();
    // `selectGroup` already refuses indexes out of range; the clamp keeps the lookup within the
    // list regardless.
    return all[std::clamp<qsizetype>(m_group, 0, all.size() - 1)].items;
}

// A feature's registered answer comes first, even over the aquarium's fixed no. Without one the
// kind's own rule decides, and without settings the equaliser gets an empty check and is
// unavailable.
bool WidgetsPageModel::available(WidgetKind kind) const {
    if (m_registry) {
        if (const auto answer = m_registry->available(kind))
            return *answer;
    }
    const Settings* s = settings();
    return WidgetKindInfo::available(kind, s ? s->environment().equalizerAvailable
                                             : std::function<bool()>());
}

// Without settings every kind reads as off.
bool WidgetsPageModel::isEnabled(WidgetKind kind) const {
    const Settings* s = settings();
    if (!s)
        return false;
    switch (kind) {
    case WidgetKind::music:
        return s->musicEnabled();
    case WidgetKind::fileTray:
        return s->fileTrayEnabled();
    case WidgetKind::clock:
        return s->clockEnabled();
    case WidgetKind::quickLinks:
        return s->quickLinksEnabled();
    case WidgetKind::weather:
        return s->weatherEnabled();
    case WidgetKind::statusCorner:
        return s->statusCornerEnabled();
    case WidgetKind::calculator:
        return s->calculatorEnabled();
    case WidgetKind::translate:
        return s->translateEnabled();
    case WidgetKind::pokemon:
        // On the island's list the row switches the island's tile; among the tools, the
        // game as a whole.
        return m_group == 0 ? s->pokemonWidgetEnabled() : s->pokemonEnabled();
    case WidgetKind::aquarium:
        return s->aquariumEnabled();
    case WidgetKind::mirror:
        return s->mirrorEnabled();
    case WidgetKind::charge:
        return s->chargeNotifyEnabled();
    case WidgetKind::water:
        return s->waterWidgetEnabled();
    case WidgetKind::agentMonitor:
        return s->agentMonitorEnabled();
    case WidgetKind::focus:
        return s->focusToolEnabled();
    case WidgetKind::clipboard:
        return s->clipboardEnabled();
    case WidgetKind::equalizer:
        return s->eqEnabled();
    case WidgetKind::pet:
        return s->petEnabled();
    case WidgetKind::lockScreen:
        return s->lockScreenEnabled();
    case WidgetKind::ticker:
        return s->tickerEnabled();
    case WidgetKind::systemMonitor:
        return s->systemMonitorEnabled();
    case WidgetKind::quickControls:
        return s->quickControlsEnabled();
    }
    return false;
}

void WidgetsPageModel::setEnabled(WidgetKind kind, bool on) {
    Settings* s = settings();
    if (!s)
        return;
    switch (kind) {
    case WidgetKind::music:
        return s->setMusicEnabled(on);
    case WidgetKind::fileTray:
        return s->setFileTrayEnabled(on);
    case WidgetKind::clock:
        return s->setClockEnabled(on);
    case WidgetKind::quickLinks:
        return s->setQuickLinksEnabled(on);
    case WidgetKind::weather:
        return s->setWeatherEnabled(on);
    case WidgetKind::statusCorner:
        return s->setStatusCornerEnabled(on);
    case WidgetKind::calculator:
        return s->setCalculatorEnabled(on);
    case WidgetKind::translate:
        return s->setTranslateEnabled(on);
    case WidgetKind::pokemon:
        // The group test has to match the one in `isEnabled`, or the switch would write one flag
        // while showing the other.
        return m_group == 0 ? s->setPokemonWidgetEnabled(on) : s->setPokemonEnabled(on);
    case WidgetKind::aquarium:
        return s->setAquariumEnabled(on);
    case WidgetKind::mirror:
        return s->setMirrorEnabled(on);
    case WidgetKind::charge:
        return s->setChargeNotifyEnabled(on);
    case WidgetKind::water:
        return s->setWaterWidgetEnabled(on);
    case WidgetKind::agentMonitor:
        return s->setAgentMonitorEnabled(on);
    case WidgetKind::focus:
        return s->setFocusToolEnabled(on);
    case WidgetKind::clipboard:
        return s->setClipboardEnabled(on);
    case WidgetKind::equalizer:
        return s->setEqEnabled(on);
    case WidgetKind::pet:
        return s->setPetEnabled(on);
    case WidgetKind::lockScreen:
        return s->setLockScreenEnabled(on);
    case WidgetKind::ticker:
        return s->setTickerEnabled(on);
    case WidgetKind::systemMonitor:
        return s->setSystemMonitorEnabled(on);
    case WidgetKind::quickControls:
        return s->setQuickControlsEnabled(on);
    }
}

// The `on` flag depends on the shown group as well as the kind, because `pokemon` reads a
// different setting in each of its two groups.
QVariantList WidgetsPageModel::buildRows() const {
    QVariantList out;
    for (WidgetKind kind : shownKinds()) {
        out.append(QVariantMap{
            {QStringLiteral("kind"), int(kind)},
            {QStringLiteral("icon"), WidgetKindInfo::icon(kind)},
            {QStringLiteral("nameKey"), WidgetKindInfo::nameKey(kind)},
            {QStringLiteral("available"), available(kind)},
            {QStringLiteral("on"), isEnabled(kind)},
            {QStringLiteral("selected"), kind == m_selected},
        });
    }
    return out;
}

void WidgetsPageModel::refreshRows() {
    QVariantList rows = buildRows();
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    emit rowsChanged();
}

QUrl WidgetsPageModel::paneUrl() const {
    if (m_registry) {
        if (const auto pane = m_registry->pane(m_selected))
            return pane->component;
    }
    return WidgetPaneRegistry::comingSoonUrl();
}

// The registered function runs on every read, so a pane gets the values of that moment.
QVariantMap WidgetsPageModel::paneProperties() const {
    QVariantMap properties;
    if (m_registry) {
        if (const auto pane = m_registry->pane(m_selected); pane && pane->properties)
            properties = pane->properties();
    }
    // Inserted after the feature's own properties, so these two replace entries of the same name.
    properties.insert(QStringLiteral("settings"), QVariant::fromValue<QObject*>(settings()));
    properties.insert(QStringLiteral("kind"), int(m_selected));
    return properties;
}

// Choosing the selected kind again does nothing, so its pane isn't rebuilt and keeps its state.
void WidgetsPageModel::setSelected(WidgetKind kind) {
    if (kind == m_selected)
        return;
    // Set before the signals and the refresh, since both the views and `buildRows` read it.
    m_selected = kind;
    emit selectionChanged();
    refreshRows();
    emit paneChanged();
}

void WidgetsPageModel::selectGroup(int index) {
    const auto& all = widgetGroups();
    if (index < 0 || index >= all.size() || index == m_group)
        return;
    m_group = index;
    const QList<WidgetKind>& items = all[index].items;
    // Going from the first group with `music` selected to index 2 selects `fileTray`. With
    // `pokemon` selected, which both groups hold, the selection stays and the pane is left alone.
    const bool reselect = !items.contains(m_selected) && !items.isEmpty();
    if (reselect)
        m_selected = items.first();
    // Sent even when the selection stays, because the `group` property is announced by this signal
    // too.
    emit selectionChanged();
    refreshRows();
    if (reselect)
        emit paneChanged();
}

void WidgetsPageModel::select(int value) {
    const auto kind = kindOf(value);
    if (kind && available(*kind))
        setSelected(*kind);
}

// Unknown or unavailable kinds are ignored, so their stored flag stays as it was.
void WidgetsPageModel::setKindEnabled(int value, bool on) {
    const auto kind = kindOf(value);
    if (kind && available(*kind))
        setEnabled(*kind, on);
}

// Reports the stored flag without asking about availability, so an unavailable kind can still read
// as on. For `pokemon` the answer follows the shown group.
bool WidgetsPageModel::kindEnabled(int value) const {
    const auto kind = kindOf(value);
    return kind && isEnabled(*kind);
}

} // namespace nimbrel
