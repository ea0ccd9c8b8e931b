// The welcome panel drawn on a 2× screen at the moment the word is first complete: the word
// across its frame, the revealed start button, and a PNG of it for eyeballing.
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Loads the view at 480 by 240, stops its animation, sets its clock by hand and waits out the
// button's fade, so the one grab that follows is of a still picture. The grab is checked at its
// full pixel size and written to disk. A copy scaled back to 480 by 240 then serves the position
// and colour checks, so their numbers are in the view's own units.
Q_IMPORT_QML_PLUGIN(NimbrelIslandWelcomePlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)

namespace nimbrel {
namespace {

TEST(WelcomeRender, WrittenWordAndRevealedButtonAtTwiceTheScale) {
    test::QmlLoadTest qml;
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/Welcome/WelcomeIslandView.qml")),
                   {{QStringLiteral("width"), 480}, {QStringLiteral("height"), 240}}));
    ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
    // Stopped before the time is set, or the running animation would move the clock on from 3.1.
    root->findChild<QObject*>(QStringLiteral("scriptRun"))->setProperty("running", false);
    root->findChild<QObject*>(QStringLiteral("scriptClock"))->setProperty("time", 3.1);
    ASSERT_TRUE(root->property("showButton").toBool());
    auto* button = root->findChild<QQuickItem*>(QStringLiteral("startButton"));
    ASSERT_TRUE(button);
    auto* capsule = button->childItems().value(0);
    ASSERT_TRUE(capsule);
    // The fade-in takes 0.6 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return capsule->opacity() == 1; }, 60000));

    const test::ItemGrab grab = test::grabItem(*root, Qt::black);
    ASSERT_FALSE(grab.image.isNull()) << "the window never showed";
    EXPECT_EQ(grab.image.size(), QSize(960, 480)) << "drawn at 2×";

    QTemporaryDir dir;
    dir.setAutoRemove(false); // left for eyeballing
    const QString path = test::artifactPath(dir.path(), QStringLiteral("welcome-3.1s@2x.png"));
    QString error;
    EXPECT_TRUE(test::writePng(grab.image, path, &error)) << error.toStdString();
    std::cout << "welcome render: " << path.toStdString() << '\n';

    const QImage image =
        grab.image.scaled(480, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only the top 62 rows are compared, so that nothing drawn lower down widens the bounds.
    // QRect::right() is left + width - 1, so a word 270 wide from 105 ends at 374.
    const QRect word = test::differingBounds(image.copy(0, 0, 480, 62), Qt::black);
    EXPECT_NEAR(word.left(), 105, 2);
    EXPECT_NEAR(word.right(), 105 + 269, 2);
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, 10 + 3));
    EXPECT_EQ(QColor(image.pixel(centre.toPoint())), QColor(Qt::white)) << "white capsule";
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
