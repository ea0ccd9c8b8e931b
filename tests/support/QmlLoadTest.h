#pragma once

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <vector>

class QObject;
class QQmlComponent;
class QQmlError;

namespace nimbrel::test {

// Loads QML the way the application does (our import paths, our modules) and fails the
// running test if any QML warning appears: the engine's warnings, and warnings logged in
// the QML, JavaScript, Qt Quick, default and nimbrel categories while this object lives.
// The binary must import the plugins of the modules it loads (docs/qml-modules.md).
//
//   QmlLoadTest qml;
//   QObject* root = qml.createFromSource("import QtQuick\nimport Nimbrel.Platform\nIcon {}");
//   ASSERT_TRUE(root) << qml.warnings().join('\n');
//
// Created objects belong to this object and go before its engine.
class QmlLoadTest {
public:
    static QStringList defaultCategories();

    explicit QmlLoadTest(QStringList categories = defaultCategories());
    ~QmlLoadTest(); // adds a test failure for every warning not taken
    QmlLoadTest(const QmlLoadTest&) = delete;
    QmlLoadTest& operator=(const QmlLoadTest&) = delete;

    QQmlEngine& engine() { return *m_engine; }

    // Instantiates the component at `url` (e.g. "qrc:/qt/qml/Nimbrel/Platform/Icon.qml");
    // null when it fails, with the errors among warnings().
    QObject* create(const QUrl& url, const QVariantMap& initialProperties = {});
    // The same for inline source, which states its own imports. `url` names it in messages
    // and is the base for relative imports.
    QObject*
    createFromSource(const QByteArray& qml, const QVariantMap& initialProperties = {},
                     const QUrl& url = QUrl(QStringLiteral("qrc:/nimbrel-test/Inline.qml")));

    // Every warning so far, oldest first.
    QStringList warnings() const;
    // Hands the warnings to the test (which expected them) so they do not fail it.
    QStringList takeWarnings();
    ::testing::AssertionResult noWarnings() const;

private:
    QObject* finish(QQmlComponent& component, const QVariantMap& initialProperties);
    void recordErrors(const QList<QQmlError>& errors);

    LogCapture m_collector;
    std::unique_ptr<QQmlEngine> m_engine;
    QStringList m_engineWarnings;
    std::vector<std::unique_ptr<QObject>> m_objects;
};

} // namespace nimbrel::test
