/*
 * Gives QML the agent views' colours, label keys, glyph names, peek layout and scroll thumb by
 * turning state names into AgentState values and passing them on to AgentStyle and AgentPanel.
 * Results with several parts go back as maps. Engines reach the object through create, which hands
 * each the same shared instance.
 */
#include "app/Agent/Views/QmlAgentStyle.h"

#include "app/Agent/Views/AgentPanel.h"
#include "app/Agent/Views/AgentSessionList.h"
#include "app/Agent/Views/AgentStyle.h"
#include "platform/Time/Clock.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>

namespace nimbrel {

namespace {

Q_LOGGING_CATEGORY(lcAgentViews, "nimbrel.agent.views")

AgentState stateNamed(const QString& name) {
    return agentStateFromRawValue(name.toStdString()).value_or(AgentState::done);
}

} // namespace

QmlAgentStyle::QmlAgentStyle() = default;

QmlAgentStyle* QmlAgentStyle::instance() {
    // The QPointer turns null when the application object deletes its child, so a later call makes
    // a new instance instead of returning a dangling pointer.
    static QPointer<QmlAgentStyle> shared;
    if (!shared) {
        shared = new QmlAgentStyle;
        // Lives as long as the application, whichever engines come and go.
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}

QmlAgentStyle* QmlAgentStyle::create(QQmlEngine* engine, QJSEngine* scriptEngine) {
    Q_UNUSED(scriptEngine);
    QmlAgentStyle* shared = instance();
    // A QObject belongs to one thread, so an engine living on another gets null rather than the
    // shared object.
    if (engine && engine->thread() != shared->thread()) {
        qCWarning(lcAgentViews, "⚠️ AgentStyle: a QML engine off the main thread asked for it");
        return nullptr;
    }
    // Without this the first engine to let go of the singleton would delete it.
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

QColor QmlAgentStyle::color(const QString& state) const {
    return AgentStyle::color(stateNamed(state));
}

QString QmlAgentStyle::labelKey(const QString& state) const {
    // Unlike the glyph, the label does not fold registered into idle: the key stays
    // "agent.state.registered".
    return AgentStyle::labelKey(stateNamed(state));
}

QString QmlAgentStyle::glyph(const QString& state) const {
    return QString::fromLatin1(rawValue(AgentStyle::glyphState(stateNamed(state))));
}

QVariantMap QmlAgentStyle::peek(const QString& state, const QString& title,
                                const QString& project) const {
    const AgentPanel::Peek p = AgentPanel::peek(stateNamed(state), title, project);
    // Views look these entries up by name, and a misspelt key reads as undefined in QML, so rename
    // them on both sides together.
    return {{QStringLiteral("headlineKey"), p.headlineKey},
            {QStringLiteral("showProject"), p.showProject},
            {QStringLiteral("showDot"), p.showDot},
            {QStringLiteral("showTitle"), p.showTitle}};
}

QVariantMap QmlAgentStyle::scrollThumb(double contentTop, double contentHeight,
                                       double viewportHeight) const {
    const AgentPanel::Thumb t = AgentPanel::scrollThumb(contentTop, contentHeight, viewportHeight);
    return {{QStringLiteral("visible"), t.visible},
            {QStringLiteral("height"), t.height},
            {QStringLiteral("y"), t.offset}};
}

QObject* QmlAgentStyle::previewSamples() {
    if (!m_samples) {
        // Dividing by 1000.0 turns milliseconds into seconds and keeps the fraction.
        const double created =
            static_cast<double>(Clock::system().now().toMSecsSinceEpoch()) / 1000.0;
        // The parent deletes the list along with this object; C++ ownership keeps the script
        // engine's garbage collector away from it.
        m_samples = new AgentSessionList(AgentPanel::previewSamples(created), this);
        QJSEngine::setObjectOwnership(m_samples, QJSEngine::CppOwnership);
    }
    return m_samples;
}

} // namespace nimbrel
