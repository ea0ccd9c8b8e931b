#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

class AgentSessionList;

// The QML face of the agent views' shared rules (singleton `AgentStyle` in Nimbrel.Agent).
// States are named by their raw values ("waiting", …); an unknown name is taken as done.
// Texts come back as keys for Loc.t, so views follow language changes. One instance for the
// process, owned by C++, shared by every engine on the main thread.
class QmlAgentStyle : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AgentStyle)
    QML_SINGLETON
    // The settings preview's three sample sessions, made on first use and kept for the life
    // of the process, so their times keep running from that moment.
    Q_PROPERTY(QObject* previewSamples READ previewSamples CONSTANT)

public:
    static QmlAgentStyle* instance();
    static QmlAgentStyle* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Q_INVOKABLE QColor color(const QString& state) const;
    Q_INVOKABLE QString labelKey(const QString& state) const;
    // The glyph that stands for the state: "working", "waiting", "done" or "idle".
    Q_INVOKABLE QString glyph(const QString& state) const;
    // headlineKey, showProject, showDot, showTitle.
    Q_INVOKABLE QVariantMap peek(const QString& state, const QString& title,
                                 const QString& project) const;
    // visible, height, y: the scroll bar's thumb for a list whose top edge is at
    // `contentTop` in its viewport.
    Q_INVOKABLE QVariantMap scrollThumb(double contentTop, double contentHeight,
                                        double viewportHeight) const;

    QObject* previewSamples();

private:
    QmlAgentStyle();

    AgentSessionList* m_samples = nullptr;
};

} // namespace nimbrel
