#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <string>

namespace nimbrel {

class Settings;
class SystemSound;

// The agent monitor's settings pane: the hook switch of each hookable agent, read from and
// written to the agents' own configuration files through the hook installer only, and the
// pane's texts and buttons. A switch shows what is on disk; nothing is written for an agent
// whose switch the user did not flip. Main thread only: the files are small and read and
// written synchronously.
class AgentPaneModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application, handed to the pane")
    // One map per agent, in catalogue order: id (the kind's raw value), name, note (empty
    // when none) and installed.
    Q_PROPERTY(QVariantList agents READ agents NOTIFY agentsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QStringList soundNames READ soundNames CONSTANT)
    Q_PROPERTY(int minRows READ minRows CONSTANT)
    Q_PROPERTY(int maxRows READ maxRows CONSTANT)
public:
    struct Deps {
        Settings& settings;
        SystemSound* sound = nullptr;
        std::string homeDir;        // where the agents keep their configuration
        std::string executablePath; // the program the hooks start
    };

    explicit AgentPaneModel(Deps deps, QObject* parent = nullptr);

    QVariantList agents() const { return m_agents; }
    QString errorText() const { return m_errorText; }
    QStringList soundNames() const;
    int minRows() const { return 1; }
    int maxRows() const { return 10; }

    // Reads every agent's switch from disk; the error line stays as it is.
    Q_INVOKABLE void refresh();
    // A pane shown anew starts without the last pane's error.
    Q_INVOKABLE void clearError();
    // Installs or removes our hooks for the agent `id`; an unknown id does nothing.
    Q_INVOKABLE void setHookInstalled(const QString& id, bool on);
    // "Max agents shown: {0}".
    Q_INVOKABLE QString maxRowsLabel(int rows) const;
    // Asks the island for one test peek of an agent that waits.
    Q_INVOKABLE void testNotification();
    // Plays the sound of an agent that needs input.
    Q_INVOKABLE void previewSound();

signals:
    void agentsChanged();
    void errorTextChanged();

private:
    void setInstalledFlag(const QString& id, bool on);
    void setError(const QString& text);

    Deps m_deps;
    QVariantList m_agents;
    QString m_errorText;
};

} // namespace nimbrel
