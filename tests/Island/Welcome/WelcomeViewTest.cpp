// The welcome panel as QML: it loads without a warning, the start button takes clicks only
// once it has been revealed, the subtitle shrinks before it elides, and the handwriting
// runs only while the panel is shown.
#include "tests/support/QmlLoadTest.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <ostream>

// Each test loads a fresh view, finds its parts by object name, and reads their geometry and
// properties back. The handwriting is mostly driven by writing the clock's time directly, so a
// test can stand just before or after the reveal without waiting for it. Only the click test puts
// the view into the fixture's window, because mouse events need one. The subtitle cases use a
// fixture of their own, which measures the text with room to spare and then narrows the view
// around it.
Q_IMPORT_QML_PLUGIN(NimbrelIslandWelcomePlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)

namespace nimbrel {
namespace {

const QUrl kViewUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/Welcome/WelcomeIslandView.qml"));

class WelcomeView : public ::testing::Test {
protected:
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
    // recorded here and null is returned; callers have to check it.
    QQuickItem* view(qreal width = 480, qreal height = 240) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(
            kViewUrl, {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}}));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    // Matches on both type and name: an object with the right name that is not a T counts as
    // missing, and null comes back after the failure is recorded.
    template <typename T = QObject> static T* child(QObject& root, const char* name) {
        auto* found = root.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << "no " << name;
        return found;
    }
    // Shown alone in a window of its size, for input.
    bool show(QQuickItem& item) {
        window.setColor(Qt::black);
        window.setFlags(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, int(item.width()), int(item.height()));
        item.setParentItem(window.contentItem());
        window.show();
        return QTest::qWaitForWindowExposed(&window, 5000);
    }
    // Stops the running handwriting and puts it at `seconds`.
    static void freezeAt(QObject& root, qreal seconds) {
        // The run goes first, or it would overwrite the time set on the next line.
        child(root, "scriptRun")->setProperty("running", false);
        child(root, "scriptClock")->setProperty("time", seconds);
    }

    // Members are destroyed in reverse order of declaration, so the window must stay above the
    // loader to outlive the view parented to its content item.
    QQuickWindow window;
    test::QmlLoadTest qml; // goes first, with the view
};

TEST_F(WelcomeView, LoadsAndLaysOutTheColumn) {
    QQuickItem* root = view();
    ASSERT_TRUE(root);
    auto* script = child<QQuickItem>(*root, "script");
    auto* subtitle = child<QQuickItem>(*root, "subtitle");
    auto* button = child<QQuickItem>(*root, "startButton");
    ASSERT_TRUE(script && subtitle && button);

    // Centred means (480 - 270) / 2 = 105 on the left.
    const QRectF s = script->mapRectToItem(root, QRectF(0, 0, script->width(), script->height()));
    EXPECT_EQ(s, QRectF(105, 0, 270, 62)) << "centred across, at the top of a full panel";
    const QRectF b = button->mapRectToItem(root, QRectF(0, 0, button->width(), button->height()));
    EXPECT_NEAR(b.bottom(), 240, 0.5) << "the spacer pushes the button to the bottom";
    EXPECT_NEAR(b.center().x(), 240, 0.5);
    const QRectF t = subtitle->mapRectToItem(root, QRectF(0, 0, subtitle->width(), 1));
    EXPECT_NEAR(t.top() + subtitle->height(), b.top(), 0.5) << "subtitle sits on the button";
    EXPECT_FALSE(subtitle->property("text").toString().isEmpty());

    EXPECT_FALSE(root->property("showButton").toBool());
    EXPECT_TRUE(child(*root, "scriptRun")->property("running").toBool());
    EXPECT_TRUE(qml.noWarnings());
}

// The frame of 60 is lower than the script's 62 alone, so no spare height is left and the spacer
// is down to its minimum.
TEST_F(WelcomeView, SpacerKeepsEightPointsWhenTheFrameIsShort) {
    QQuickItem* root = view(480, 60);
    ASSERT_TRUE(root);
    auto* script = child<QQuickItem>(*root, "script");
    auto* subtitle = child<QQuickItem>(*root, "subtitle");
    ASSERT_TRUE(script && subtitle);
    const qreal gap = subtitle->mapToItem(root, QPointF()).y() -
                      script->mapToItem(root, QPointF(0, script->height())).y();
    EXPECT_NEAR(gap, 8, 0.01);
}

TEST_F(WelcomeView, ButtonTakesClicksOnlyOnceRevealed) {
    QQuickItem* root = view();
    ASSERT_TRUE(root);
    ASSERT_TRUE(show(*root));
    // Connected by signature string, since QQuickItem has no start member to point to.
    QSignalSpy started(root, SIGNAL(start()));
    auto* button = child<QQuickItem>(*root, "startButton");
    ASSERT_TRUE(button);
    // The view sits at the window's origin, so scene coordinates serve as window coordinates for
    // the clicks.
    const QPoint centre =
        button->mapToScene(QPointF(button->width() / 2, button->height() - 10)).toPoint();

    // Just short of 3.1, the time at which the word counts as written.
    freezeAt(*root, 3.0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(started.count(), 0) << "hidden button";
    EXPECT_FALSE(root->property("showButton").toBool());

    child(*root, "scriptClock")->setProperty("time", 3.1);
    EXPECT_TRUE(root->property("showButton").toBool()) << "revealed when the word is written";
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(started.count(), 1);

    // It stays for later passes.
    child(*root, "scriptClock")->setProperty("time", 8.2);
    // 8.2 is 0.1 s into the second 8.1 s pass, where the word is being rewritten, yet the reveal
    // holds.
    EXPECT_TRUE(root->property("showButton").toBool());
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(WelcomeView, HandwritingRunsWhileShownAndStartsAfreshWhenShownAgain) {
    QQuickItem* root = view();
    ASSERT_TRUE(root);
    QObject* run = child(*root, "scriptRun");
    QObject* clock = child(*root, "scriptClock");
    ASSERT_TRUE(run && clock);
    // The minute is only an upper limit; the wait ends as soon as the time has passed 0.05.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock->property("time").toReal() > 0.05; }, 60000))
        << "time moves";

    clock->setProperty("time", 3.5); // as if the first pass were over
    ASSERT_TRUE(root->property("showButton").toBool());

    root->setVisible(false);
    EXPECT_FALSE(run->property("running").toBool());
    root->setVisible(true);
    EXPECT_TRUE(run->property("running").toBool());
    EXPECT_FALSE(root->property("showButton").toBool()) << "the button starts hidden again";
    // Not compared with 0, because the restarted run may already have moved the clock; a time left
    // at 3.5 would still fail.
    EXPECT_LT(clock->property("time").toReal(), 1);
    EXPECT_FALSE(clock->property("hasWritten").toBool());
}

// The width is a factor of the text's natural width, not a length in pixels.
struct SubtitleWidth {
    const char* name;
    qreal width;
    bool shrunk;
    bool elided;
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case's name rather
// than the struct's raw bytes.
void PrintTo(const SubtitleWidth& c, std::ostream* os) {
    *os << c.name;
}

class WelcomeSubtitle : public ::testing::TestWithParam<SubtitleWidth> {
protected:
    test::QmlLoadTest qml;
};

TEST_P(WelcomeSubtitle, ShrinksToSeventyPercentBeforeEliding) {
    const SubtitleWidth& c = GetParam();
    // A fixed text, so the cases do not depend on the language's text length.
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(kViewUrl, {{QStringLiteral("width"), 480}, {QStringLiteral("height"), 240}}));
    ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
    auto* subtitle = root->findChild<QQuickItem*>(QStringLiteral("subtitle"));
    ASSERT_TRUE(subtitle);
    subtitle->setProperty("text",
                          QStringLiteral("Turn the top of your screen into a living island."));
    // Measured while the view is still 480 wide; this is the reference for the factor below and
    // for what counts as shrunk.
    const qreal natural = subtitle->property("contentWidth").toReal();
    ASSERT_GT(natural, 150);

    // With a natural width of 300, the 70% limit is 210. A factor of 0.8 gives 240, which
    // shrinking alone can meet; 0.5 gives 150, so the text shrinks and is elided as well; 1.2
    // gives 360 and changes nothing.
    root->setWidth(natural * c.width);
    const qreal drawn = subtitle->property("contentWidth").toReal();
    EXPECT_EQ(subtitle->property("truncated").toBool(), c.elided);
    if (c.shrunk) {
        // The 3% margin keeps small differences in text measurement from passing as shrinking.
        EXPECT_LT(drawn, natural * 0.97);
    } else {
        EXPECT_NEAR(drawn, natural, 0.5);
    }
    EXPECT_LE(drawn, root->width() + 0.5) << "stays on one line inside the panel";
    EXPECT_EQ(subtitle->property("lineCount").toInt(), 1);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Widths, WelcomeSubtitle,
                         ::testing::Values(SubtitleWidth{"Roomy", 1.2, false, false},
                                           SubtitleWidth{"AFifthShort", 0.8, true, false},
                                           SubtitleWidth{"HalfTheText", 0.5, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nimbrel
