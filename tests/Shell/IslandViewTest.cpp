#include "tests/Shell/ShellFixture.h"

#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

namespace nimbrel::test {
namespace {

class IslandViewTest : public ShellFixture {};

// The island's view loads without a warning and follows the island's open state.
TEST_F(IslandViewTest, RootFollowsTheIslandState) {
    QmlLoadTest qml;
    QObject* root = qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Shell/IslandRoot.qml")),
                               {{"island", QVariant::fromValue(&island())},
                                {"settings", QVariant::fromValue(settings.get())}});
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    EXPECT_FALSE(root->property("open").toBool());
    island().setHovering(true);
    EXPECT_TRUE(root->property("open").toBool());
    EXPECT_EQ(island().drawnSize(), settings->islandExpandedSize());
    island().setHovering(false);
    island().setPeeking(true, IslandSpring::Kind::liquid);
    EXPECT_TRUE(root->property("open").toBool());
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel::test
