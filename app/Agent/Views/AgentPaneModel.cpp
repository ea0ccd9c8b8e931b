/*
 * Keeps one variant map per catalogue agent and mirrors in it whether that agent's hooks are
 * installed. The constructor fills in the fixed texts, refresh reads the installed flags through
 * HookInstaller, and setHookInstalled changes one agent and then updates its flag. Error text is
 * kept apart from the flags, and the two buttons act through the settings and the sound player.
 */
#include "app/Agent/Views/AgentPaneModel.h"

#include "app/Agent/AgentCatalog.h"
#include "app/Agent/HookInstaller.h"
#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "platform/Sound/SystemSound.h"

namespace nimbrel {

namespace {

// Maps an id from QML back to its kind by searching the catalogue; an id that isn't there gives
// nullopt, which callers must check.
std::optional<AgentKind> kindOf(const QString& id) {
    for (const AgentIntegration& entry : AgentCatalog::all()) {
        if (QString::fromStdString(entry.id()) == id)
            return entry.kind;
    }
    return std::nullopt;
}

} // namespace

AgentPaneModel::AgentPaneModel(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    // Each flag starts as false without a look at the disk, so refresh has to run before the
    // switches mean anything. The notes are translated once, here.
    for (const AgentIntegration& entry : AgentCatalog::all()) {
        m_agents.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(entry.id())},
            {QStringLiteral("name"), QString::fromStdString(entry.displayName)},
            {QStringLiteral("note"),
             entry.noteKey ? L(QString::fromStdString(*entry.noteKey)) : QString()},
            {QStringLiteral("installed"), false},
        });
    }
}

QStringList AgentPaneModel::soundNames() const {
    return SystemSound::names();
}

void AgentPaneModel::refresh() {
    // Works on a copy so that the old and new lists can be compared, and views hear of it only
    // when a flag really differs.
    QVariantList fresh = m_agents;
    for (QVariant& item : fresh) {
        QVariantMap map = item.toMap();
        const auto kind = kindOf(map.value(QStringLiteral("id")).toString());
        map.insert(QStringLiteral("installed"),
                   kind && HookInstaller::isInstalled(*kind, m_deps.homeDir));
        // toMap returns a copy, so the changed map has to be written back into the list.
        item = map;
    }
    if (fresh == m_agents)
        return;
    m_agents = fresh;
    emit agentsChanged();
}

void AgentPaneModel::clearError() {
    setError(QString());
}

void AgentPaneModel::setHookInstalled(const QString& id, bool on) {
    const auto kind = kindOf(id);
    if (!kind)
        return;
    // Drops the message of an earlier attempt first, so a success leaves the error line empty.
    setError(QString());
    const auto error = on ? HookInstaller::install(*kind, m_deps.homeDir, m_deps.executablePath)
                          : HookInstaller::uninstall(*kind, m_deps.homeDir);
    if (!error) {
        setInstalledFlag(id, on);
        return;
    }
    setError(error->description());
    // The switch shows what is on disk, not what was asked for.
    setInstalledFlag(id, HookInstaller::isInstalled(*kind, m_deps.homeDir));
}

void AgentPaneModel::setInstalledFlag(const QString& id, bool on) {
    for (QVariant& item : m_agents) {
        QVariantMap map = item.toMap();
        if (map.value(QStringLiteral("id")).toString() != id)
            continue;
        map.insert(QStringLiteral("installed"), on);
        item = map;
    }
    // Always announced: a switch the user flipped must be set back when the write failed.
    emit agentsChanged();
}

void AgentPaneModel::setError(const QString& text) {
    if (text == m_errorText)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

QString AgentPaneModel::maxRowsLabel(int rows) const {
    return L(QStringLiteral("widgets.agent.maxRows"), {rows});
}

void AgentPaneModel::testNotification() {
    // Each press stores a number one higher than before, so two presses in a row still give two
    // different values.
    m_deps.settings.setAgentTestPing(m_deps.settings.agentTestPing() + 1);
}

void AgentPaneModel::previewSound() {
    if (m_deps.sound)
        m_deps.sound->play(m_deps.settings.agentWaitingSoundName());
}

} // namespace nimbrel
