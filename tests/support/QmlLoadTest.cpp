/*
 * Creates QML objects on an engine of its own and gathers what goes wrong on the way. Engine
 * warnings and component errors collect in m_engineWarnings, logged messages in m_collector. Both
 * ways of creating an object end in finish(), which keeps it alive; takeWarnings() empties both
 * lists, and whatever is left at destruction becomes test failures.
 */
#include "tests/support/QmlLoadTest.h"

#include "platform/Icons/QmlModules.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlError>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace nimbrel::test {
namespace {

QString describe(const CapturedMessage& m) {
    return QStringLiteral("[%1] %2").arg(m.category, m.text);
}

} // namespace

QStringList QmlLoadTest::defaultCategories() {
    return {QStringLiteral("qml"),    QStringLiteral("js"),       QStringLiteral("default"),
            QStringLiteral("qt.qml"), QStringLiteral("qt.quick"), QStringLiteral("qt.scenegraph"),
            QStringLiteral("nimbrel")};
}

QmlLoadTest::QmlLoadTest(QStringList categories)
    : m_collector(std::move(categories)), m_engine(std::make_unique<QQmlEngine>()) {
    // The engine's own warnings arrive through the signal; printing them as well would
    // only duplicate them.
    m_engine->setOutputWarningsToStandardError(false);
    // The engine is also the context object, so the connection ends with it.
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(),
                     [this](const QList<QQmlError>& errors) { recordErrors(errors); });
    registerQmlModules(*m_engine);
}

QmlLoadTest::~QmlLoadTest() {
    // Objects go first, then those they had marked with deleteLater(), which no event loop may
    // come to delete any more. Warnings raised by this teardown are thus still in the list read
    // below.
    m_objects.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList left = warnings();
    for (const QString& w : left)
        ADD_FAILURE() << "QML warning: " << w.toStdString();
    // Reset by hand because members die in reverse order: m_engineWarnings would be gone before
    // the engine, whose last warnings still reach recordErrors().
    m_engine.reset();
}

void QmlLoadTest::recordErrors(const QList<QQmlError>& errors) {
    for (const QQmlError& e : errors) {
        m_engineWarnings.append(e.toString());
        // Shown as they happen, as the engine would have.
        std::fprintf(stderr, "QML: %s\n", qUtf8Printable(e.toString()));
    }
}

QObject* QmlLoadTest::create(const QUrl& url, const QVariantMap& initialProperties) {
    QQmlComponent component(m_engine.get(), url, QQmlComponent::PreferSynchronous);
    return finish(component, initialProperties);
}

QObject* QmlLoadTest::createFromSource(const QByteArray& qml, const QVariantMap& initialProperties,
                                       const QUrl& url) {
    QQmlComponent component(m_engine.get());
    component.setData(qml, url);
    return finish(component, initialProperties);
}

QObject* QmlLoadTest::finish(QQmlComponent& component, const QVariantMap& initialProperties) {
    // Files from the resources load at once; anything else gets a bounded wait.
    const QDeadlineTimer deadline(5000);
    // Events must be processed here, since a load that is not immediate finishes through them.
    while (component.isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Not ready means failed or still loading. The second case may have no errors to show, so it
    // gets a message of its own.
    if (!component.isReady()) {
        recordErrors(component.errors());
        if (component.isLoading())
            m_engineWarnings.append(
                QStringLiteral("%1: still loading after 5 s").arg(component.url().toString()));
        return nullptr;
    }
    // The properties are set before creation completes, so required ones are satisfied and
    // bindings start from these values.
    QObject* object = component.createWithInitialProperties(initialProperties);
    if (!object) {
        recordErrors(component.errors());
        return nullptr;
    }
    // Keeps the JavaScript garbage collector from deleting an object that the unique_ptr in
    // m_objects will delete.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    m_objects.emplace_back(object);
    return object;
}

QStringList QmlLoadTest::warnings() const {
    QStringList all = m_engineWarnings;
    // Logged messages follow all the engine's warnings; the two lists are not merged by time.
    for (const CapturedMessage& m : m_collector.messages())
        all.append(describe(m));
    return all;
}

QStringList QmlLoadTest::takeWarnings() {
    // Leaves the list empty, so the destructor reports only what arrives after this call.
    QStringList all = std::exchange(m_engineWarnings, {});
    for (const CapturedMessage& m : m_collector.take())
        all.append(describe(m));
    return all;
}

::testing::AssertionResult QmlLoadTest::noWarnings() const {
    // Only reads the warnings: those reported here still fail the test at destruction unless
    // taken.
    const QStringList all = warnings();
    if (all.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << all.size() << " QML warning(s):\n"
                                         << all.join(u'\n').toStdString();
}

} // namespace nimbrel::test
