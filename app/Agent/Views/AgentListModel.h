#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class AgentMonitor;
class AgentSessionList;
class Settings;

// The view-model of the agent views (`AgentListModel` in Nimbrel.Agent): the session list
// (the given sessions when set, else the monitor's active sessions) turned into the compact
// summary and the panel's header and rows. It follows the monitor, the settings and the
// interface language; the panel's rows follow `now`, which the view advances every second.
class AgentListModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_ELEMENT
    Q_PROPERTY(QObject* monitor READ monitor WRITE setMonitor NOTIFY inputsChanged)
    Q_PROPERTY(QObject* sessions READ sessions WRITE setSessions NOTIFY inputsChanged)
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY inputsChanged)
    // Seconds since 1970.
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY nowChanged)

    Q_PROPERTY(int count READ count NOTIFY contentChanged)
    Q_PROPERTY(bool summaryApplies READ summaryApplies NOTIFY contentChanged)
    Q_PROPERTY(QString summaryState READ summaryState NOTIFY contentChanged)
    Q_PROPERTY(QColor summaryColor READ summaryColor NOTIFY contentChanged)
    Q_PROPERTY(QString compactText READ compactText NOTIFY contentChanged)
    // Maps: id, state, color, name, agent, model, activity, stateLabel, elapsed, tokens,
    // divider.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)
    // Maps: state, color, count.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY contentChanged)
    Q_PROPERTY(QString tokenTotal READ tokenTotal NOTIFY contentChanged)
    Q_PROPERTY(QString moreText READ moreText NOTIFY contentChanged)

public:
    explicit AgentListModel(QObject* parent = nullptr);

    QObject* monitor() const;
    void setMonitor(QObject* monitor);
    QObject* sessions() const;
    void setSessions(QObject* sessions);
    Settings* settings() const;
    void setSettings(Settings* settings);
    double now() const { return m_now; }
    void setNow(double now);

    int count() const { return m_count; }
    bool summaryApplies() const { return m_summaryApplies; }
    QString summaryState() const { return m_summaryState; }
    QColor summaryColor() const { return m_summaryColor; }
    QString compactText() const { return m_compactText; }
    QVariantList rows() const { return m_rows; }
    QVariantList chips() const { return m_chips; }
    QString tokenTotal() const { return m_tokenTotal; }
    QString moreText() const { return m_moreText; }

signals:
    void inputsChanged();
    void nowChanged();
    void contentChanged();

private:
    void refresh();

    QPointer<AgentMonitor> m_monitor;
    QPointer<AgentSessionList> m_sessions;
    QPointer<Settings> m_settings;
    QMetaObject::Connection m_monitorConnection;
    QMetaObject::Connection m_settingsConnection;
    double m_now = 0;

    int m_count = 0;
    bool m_summaryApplies = false;
    QString m_summaryState;
    QColor m_summaryColor;
    QString m_compactText;
    QVariantList m_rows;
    QVariantList m_chips;
    QString m_tokenTotal;
    QString m_moreText;
};

} // namespace nimbrel
