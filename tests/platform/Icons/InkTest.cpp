/*
 * Checks the choice between white and a dark ink on a coloured fill, first through the C++
 * functions and then through the QML singleton. A translucent fill is first composed over its
 * ground, and the contrast ratio of white against that result decides which ink is returned. The
 * table covers opaque and translucent fills, and the QML test repeats a few of them to show that
 * both routes agree.
 */
#include "platform/Icons/Ink.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QVariant>

namespace nimbrel {
namespace {

TEST(Ink, ContrastRatioFollowsTheRelativeLuminanceFormula) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21 for
    // black and white, and 1.05 / 1.05 = 1 for equal colours.
    EXPECT_NEAR(ink::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ink::contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // Order does not matter; a mid grey against white is the textbook 4.54:1.
    EXPECT_NEAR(ink::contrastRatio(QColor("#767676"), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(ink::contrastRatio(Qt::white, QColor("#767676")), 4.54, 0.01);
}

TEST(Ink, WhiteWhileItReadsElseTheDarkInk) {
    const QColor white(Qt::white);
    struct Case {
        const char* what;
        QColor fill;
        // Least contrast ratio that white must reach to be kept. White on #ff3b30 gives about 3.5,
        // so it passes at 3.0 and fails at 4.5.
        double needed;
        // Matters only for a translucent fill. Green 0.78 at alpha 0.2 composes to 0.156 over
        // black but to 0.956 over white, which turns the answer from white to dark.
        QColor ground;
        QColor expected;
    };
    const Case cases[] = {
        {"deep blue keeps white", QColor("#0a84ff").darker(120), 3.0, Qt::black, white},
        {"red keeps white for a symbol", QColor("#ff3b30"), 3.0, Qt::black, white},
        {"but not for body text", QColor("#ff3b30"), 4.5, Qt::black, ink::dark()},
        {"green", QColor("#34c759"), 3.0, Qt::black, ink::dark()},
        {"orange", QColor("#ff9500"), 3.0, Qt::black, ink::dark()},
        {"yellow", QColor("#ffcc00"), 3.0, Qt::black, ink::dark()},
        {"light blue", QColor("#47ace7"), 3.0, Qt::black, ink::dark()},
        {"the calculator's orange", QColor("#ff9f0a"), 3.0, Qt::black, ink::dark()},
        {"a translucent green over the black island reads white",
         QColor::fromRgbF(0.2f, 0.78f, 0.35f, 0.2f), 3.0, Qt::black, white},
        {"the same over a white ground does not", QColor::fromRgbF(0.2f, 0.78f, 0.35f, 0.2f), 3.0,
         Qt::white, ink::dark()},
        {"white itself", white, 3.0, Qt::black, ink::dark()},
        {"black itself", QColor(Qt::black), 4.5, Qt::black, white},
    };
    for (const Case& c : cases) {
        const QColor got = ink::on(c.fill, c.needed, c.ground);
        EXPECT_EQ(got, c.expected) << c.what;
        // Whichever ink it is, it reads.
        EXPECT_GE(ink::contrastRatio(got, ink::composed(c.fill, c.ground)), c.needed) << c.what;
    }
}

TEST(Ink, QmlSingletonGivesTheSameInk) {
    test::QmlLoadTest qml;
    QObject* root = qml.createFromSource(R"(
import QtQuick
import Nimbrel.Platform

QtObject {
    readonly property color onGreen: Ink.on("#34c759")
    readonly property color onBlue: Ink.on("#0060df")
    readonly property color textOnRed: Ink.on("#ff3b30", Ink.text)
    readonly property color symbolOnRed: Ink.on("#ff3b30", Ink.symbol)
    readonly property color overWhite: Ink.on(Qt.rgba(0.2, 0.78, 0.35, 0.2), Ink.symbol, "white")
}
)");
    ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
    // White on this green is about 2.2 and on this blue about 5.6, so the one-argument calls give
    // the same inks at 3.0 and at 4.5.
    EXPECT_EQ(root->property("onGreen").value<QColor>(), ink::dark());
    EXPECT_EQ(root->property("onBlue").value<QColor>(), QColor(Qt::white));
    // The two named thresholds must fall on either side of the 3.5 or so that white reaches on
    // this red.
    EXPECT_EQ(root->property("textOnRed").value<QColor>(), ink::dark());
    EXPECT_EQ(root->property("symbolOnRed").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(root->property("overWhite").value<QColor>(), ink::dark());
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
