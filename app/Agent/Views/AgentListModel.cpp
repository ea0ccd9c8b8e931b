/*
 * Gathers the sessions, the settings and the time into plain values that a QML view can bind to.
 * The constructor, the setters and the connected signals all lead to refresh, which reads the
 * list, lets AgentPanel count and lay it out, and converts the result into variant maps. It then
 * compares these with the values held from the previous run, and only a difference is stored and
 * announced.
 */
#include "app/Agent/Views/AgentListModel.h"

#include "app/Agent/AgentMonitor.h"
#include "app/Agent/Views/AgentPanel.h"
#include "app/Agent/Views/AgentSessionList.h"
#include "app/Agent/Views/AgentStyle.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Settings/Settings.h"

namespace nimbrel {

namespace {

QString stateName(AgentState state) {
    return QString::fromLatin1(rawValue(state));
}

} // namespace

AgentListModel::AgentListModel(QObject* parent) : QObject(parent) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &AgentListModel::refresh);
    // Fills the fields before a view reads them; with no inputs yet, this works on an empty list.
    refresh();
}

QObject* AgentListModel::monitor() const {
    return m_monitor;
}

void AgentListModel::setMonitor(QObject* monitor) {
    // An object of another type casts to null, so passing one clears the monitor just as null
    // does.
    auto* typed = qobject_cast<AgentMonitor*>(monitor);
    if (typed == m_monitor)
        return;
    // Must precede the new connection, since the handle remembers one link only; otherwise the old
    // monitor would go on triggering refreshes.
    disconnect(m_monitorConnection);
    m_monitor = typed;
    if (typed)
        m_monitorConnection =
            connect(typed, &AgentMonitor::sessionsChanged, this, &AgentListModel::refresh);
    emit inputsChanged();
    refresh();
}

QObject* AgentListModel::sessions() const {
    return m_sessions;
}

void AgentListModel::setSessions(QObject* sessions) {
    auto* typed = qobject_cast<AgentSessionList*>(sessions);
    if (typed == m_sessions)
        return;
    // No signal of the list is connected here: its sessions are read afresh whenever refresh runs.
    m_sessions = typed;
    emit inputsChanged();
    refresh();
}

Settings* AgentListModel::settings() const {
    return m_settings;
}

void AgentListModel::setSettings(Settings* typed) {
    if (typed == m_settings)
        return;
    disconnect(m_settingsConnection);
    m_settings = typed;
    if (typed)
        m_settingsConnection = connect(typed, &Settings::changed, this, &AgentListModel::refresh);
    emit inputsChanged();
    refresh();
}

void AgentListModel::setNow(double now) {
    if (m_now == now)
        return;
    m_now = now;
    emit nowChanged();
    refresh();
}

void AgentListModel::refresh() {
    std::vector<AgentSession> list;
    // A given session list wins even when it is empty. Both pointers are QPointers, so a destroyed
    // object reads as null and the next refresh falls through to the monitor, or to an empty list.
    if (m_sessions)
        list = m_sessions->sessions();
    else if (m_monitor)
        list = m_monitor->activeSessions();

    const AgentPanel::Counts counts = AgentPanel::countStates(list);
    const AgentPanel::Summary summary = AgentPanel::summarize(counts);
    // Without settings, the default options apply, such as five rows.
    const AgentPanel::Options options =
        m_settings ? AgentPanel::Options::from(*m_settings) : AgentPanel::Options{};
    const AgentPanel::Content content = AgentPanel::build(list, options, m_now);

    QVariantList rows;
    for (const AgentPanel::Row& row : content.rows) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), row.id},
            {QStringLiteral("state"), stateName(row.state)},
            {QStringLiteral("color"), AgentStyle::color(row.state)},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("agent"), row.agent},
            {QStringLiteral("model"), row.model},
            {QStringLiteral("activity"), row.activity},
            {QStringLiteral("stateLabel"), row.stateLabel},
            {QStringLiteral("elapsed"), row.elapsed},
            {QStringLiteral("tokens"), row.tokens},
            {QStringLiteral("divider"), row.divider},
        });
    }
    QVariantList chips;
    for (const AgentPanel::Chip& chip : content.chips) {
        chips.append(QVariantMap{{QStringLiteral("state"), stateName(chip.state)},
                                 {QStringLiteral("color"), AgentStyle::color(chip.state)},
                                 {QStringLiteral("count"), chip.count}});
    }

    const int count = static_cast<int>(list.size());
    const QString state = stateName(summary.state);
    const QColor color = AgentStyle::color(summary.state);
    const QString compact = AgentPanel::compactText(counts);
    // Views re-create their rows on every announcement: say something only when it moved.
    if (count == m_count && summary.applies == m_summaryApplies && state == m_summaryState &&
        color == m_summaryColor && compact == m_compactText && rows == m_rows && chips == m_chips &&
        content.tokenTotal == m_tokenTotal && content.more == m_moreText)
        return;
    // Everything is stored before the signal, so a slot that reads several properties sees one
    // consistent state. The lists are moved only now because the comparison above still needed
    // them.
    m_count = count;
    m_summaryApplies = summary.applies;
    m_summaryState = state;
    m_summaryColor = color;
    m_compactText = compact;
    m_rows = std::move(rows);
    m_chips = std::move(chips);
    m_tokenTotal = content.tokenTotal;
    m_moreText = content.more;
    emit contentChanged();
}

} // namespace nimbrel
