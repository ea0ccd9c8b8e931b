#include "tests/Shell/ShellFixture.h"

#include "app/FileTray/FileTray.h"
#include "app/Shell/NotchViewModel.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlaceholdersPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandLooksPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPagerPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandStatusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandWelcomePlugin)

namespace nimbrel::test {
namespace {

class IslandViewTest : public ShellFixture {
protected:
    NotchViewModel& view() {
        if (!m_view) {
            m_view = std::make_unique<NotchViewModel>(NotchViewModel::Deps{
                island(), *settings, services, events, [] { return std::nullopt; },
                [this](const QList<QUrl>& urls) { tray.add(urls); },
                [this] {
                    return tray.draggingOut();
                }});
        }
        return *m_view;
    }

    ShellEvents events;
    FileTray tray;
    std::unique_ptr<NotchViewModel> m_view;
};

// The island's view loads without a warning and follows the island's state.
TEST_F(IslandViewTest, RootFollowsTheIslandState) {
    QmlLoadTest qml;
    QObject* root = qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/NotchView.qml")),
                               {{"island", QVariant::fromValue<QObject*>(&island())},
                                {"view", QVariant::fromValue<QObject*>(&view())},
                                {"settings", QVariant::fromValue<QObject*>(settings.get())},
                                {"tray", QVariant::fromValue<QObject*>(&tray)}});
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    auto* box = root->findChild<QQuickItem*>(QStringLiteral("island"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(view().open());
    island().setHovering(true);
    EXPECT_TRUE(view().open());
    EXPECT_EQ(view().size(), settings->islandExpandedSize());
    EXPECT_EQ(view().pane(), "nook");
    island().setHovering(false);
    island().setPeeking(true, IslandSpring::Kind::liquid);
    island().setPeekKind(SettingsValues::PeekKind::water);
    EXPECT_TRUE(view().open());
    EXPECT_EQ(view().pane(), "waterPeek");
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel::test
