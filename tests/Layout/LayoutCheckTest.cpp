// The layout check on small views made to show each fault it looks for, and the forms that
// are no fault: a text that wraps, a list that scrolls, a label inside its own button.
#include "tests/Layout/LayoutCheck.h"
#include "tests/Layout/LayoutAllowList.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

namespace nimbrel::test::layout {
namespace {

// Runs the layout check on small QML views and compares what it reports with what each view is
// meant to show. Each table row carries a QML body and the set of findings it should give. The
// parameterised test wraps the body in a black view, shows it in a real window, grabs a frame and
// passes both to check(). Showing has to come before grabbing, since contrast is judged from drawn
// pixels. Two plain tests after it cover the contrast formula and the form of the allow list's
// entries, without a window.
struct Case {
    // Shown when a case fails, and also turned into the test's own name, so it must stay unique
    // once punctuation is folded away.
    const char* name;
    const char* body; // inside a 240 × 120 black view
    // Kind and item name of each finding. The match is exact: an empty set means that any finding
    // at all fails the case. An overlap is listed once, under the item declared first in the body.
    std::set<std::pair<FindingKind, QString>> expected;
};

// Many faults sit beside a near twin that must stay silent, so a change that makes the check
// stricter or laxer breaks one of the two. The dot at x 90, 20 wide, ends at 110 in a tile 100
// wide and is a finding; a transparent box in the same place is not. Artwork 50 wide covers a song
// name starting at 30 but not one at 58. The grey #636363 on black gives about 3.5:1: too faint at
// normal size, accepted at 26 pixels or on a disabled control.
const Case kCases[] = {
    {"an elided label",
     R"(Text { objectName: "label"; width: 50; color: "white"; text: "A rather long label"
               elide: Text.ElideRight })",
     {{FindingKind::truncated, "label"}}},
    {"a label cut by the box that clips it",
     R"(Item { clip: true; width: 50; height: 20
               Text { objectName: "label"; color: "white"; text: "A rather long label" } })",
     {{FindingKind::truncated, "label"}}},
    {"a label cut to fewer lines than it has",
     R"(Text { objectName: "label"; width: 60; color: "white"; wrapMode: Text.Wrap
               maximumLineCount: 1; text: "A rather long label" })",
     {{FindingKind::truncated, "label"}}},
    {"a value cut in a field that only shows it",
     R"(TextInput { objectName: "field"; width: 60; readOnly: true; color: "white"
                    text: "A rather long value" })",
     {{FindingKind::truncated, "field"}}},
    {"a label that wraps",
     R"(Text { objectName: "label"; width: 60; color: "white"; wrapMode: Text.Wrap
               text: "A rather long label" })",
     {}},
    {"a list that scrolls its rows out of view",
     R"(Flickable { width: 200; height: 40; clip: true; contentHeight: rows.height
           Column { id: rows
               Repeater { model: 8; Text { color: "white"; text: "Row " + index } } } })",
     {}},
    {"a list that scrolls inside a box that clips",
     R"(Item { width: 200; height: 40; clip: true
           Flickable { anchors.fill: parent; clip: true; contentHeight: rows.height
               Column { id: rows
                   Repeater { model: 8; Text { color: "white"; text: "Row " + index } } } } })",
     {}},
    {"a dot past its tile",
     R"(Item { objectName: "tile"; width: 100; height: 50
               Rectangle { objectName: "dot"; x: 90; width: 20; height: 10; color: "red" } })",
     {{FindingKind::outside, "dot"}}},
    {"a dot past a tile that clips it",
     R"(Item { objectName: "tile"; width: 100; height: 50; clip: true
               Rectangle { objectName: "dot"; y: 45; width: 20; height: 10; color: "red" } })",
     {{FindingKind::outside, "dot"}}},
    {"a drop shadow past its tile",
     R"(Item { objectName: "tile"; width: 100; height: 50
               component Shadow: Rectangle { color: "#80000000" }
               Shadow { x: -8; y: -4; width: 116; height: 62 } })",
     {}},
    {"a transparent box past its tile",
     R"(Item { objectName: "tile"; width: 100; height: 50
               Rectangle { x: 90; width: 20; height: 10; color: "transparent" } })",
     {}},
    {"two labels on each other",
     R"(Item { Text { objectName: "first"; color: "white"; text: "First" }
               Text { objectName: "second"; x: 10; color: "white"; text: "Second" } })",
     {{FindingKind::overlap, "first"}}},
    {"a label over a neighbour's button",
     R"(Item { Rectangle { objectName: "button"; width: 60; height: 24; color: "#444"
                   MouseArea { anchors.fill: parent } }
               Text { objectName: "caption"; x: 40; y: 4; color: "white"; text: "Caption" } })",
     {{FindingKind::overlap, "button"}}},
    {"an album's artwork over the start of the song's name",
     R"(Item { width: 200; height: 60
               Rectangle { objectName: "artwork"; width: 50; height: 50; color: "#864" }
               Text { objectName: "song"; x: 30; y: 10; color: "white"; text: "PianoDeux" } })",
     {{FindingKind::overlap, "artwork"}}},
    {"the song's name after the artwork",
     R"(Item { width: 200; height: 60
               Rectangle { objectName: "artwork"; width: 50; height: 50; color: "#864" }
               Text { x: 58; y: 10; color: "white"; text: "PianoDeux" } })",
     {}},
    {"a label inside its own button",
     R"(Rectangle { width: 80; height: 24; color: "#444"
           MouseArea { anchors.fill: parent }
           Text { anchors.centerIn: parent; color: "white"; text: "OK" } })",
     {}},
    {"grey on dark grey",
     R"(Rectangle { width: 120; height: 40; color: "#333333"
           Text { objectName: "faint"; anchors.centerIn: parent; color: "#666666"
                  text: "Faint words" } })",
     {{FindingKind::contrast, "faint"}}},
    {"white at a fifth on black",
     R"(Text { objectName: "faint"; color: "white"; opacity: 0.2; text: "Faint words" })",
     {{FindingKind::contrast, "faint"}}},
    {"white on black", R"(Text { color: "white"; text: "Plain words" })", {}},
    {"a pale value in a white field",
     R"(Rectangle { width: 120; height: 30; color: "white"
           TextInput { objectName: "value"; anchors.fill: parent; readOnly: true
                       horizontalAlignment: TextInput.AlignHCenter
                       verticalAlignment: TextInput.AlignVCenter; color: "#c8c8c8"
                       text: "Pale" } })",
     {{FindingKind::contrast, "value"}}},
    {"a dark value in a white field",
     R"(Rectangle { width: 120; height: 30; color: "white"
           TextInput { anchors.fill: parent; readOnly: true; color: "#202020"
                       horizontalAlignment: TextInput.AlignHCenter
                       verticalAlignment: TextInput.AlignVCenter; text: "Dark" } })",
     {}},
    {"3.5:1 on an enabled control",
     R"(Text { objectName: "dim"; color: "#636363"; text: "Dim words" })",
     {{FindingKind::contrast, "dim"}}},
    {"3.5:1 on a disabled control",
     R"(Item { enabled: false; width: 100; height: 30
               Text { color: "#636363"; text: "Dim words" } })",
     {}},
    {"3.5:1 on large text",
     R"(Text { color: "#636363"; font.pixelSize: 26; text: "Big words" })",
     {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LayoutCheckCases : public testing::TestWithParam<Case> {};

TEST_P(LayoutCheckCases, FindsWhatTheViewShows) {
    const Case& c = GetParam();
    QmlLoadTest qml;
    const QByteArray source = QByteArray("import QtQuick\nRectangle { width: 240; height: 120; "
                                         "color: \"black\"\n") +
                              c.body + "\n}";
    // Null if the source fails to load or its root is no QQuickItem; the assertion then ends the
    // case before root is used.
    auto* root = qobject_cast<QQuickItem*>(qml.createFromSource(source));
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    // Declared after qml, so destroyed before it. Its size equals the root's, so the view fills
    // the window.
    QQuickWindow window;
    window.resize(240, 120);
    // Sets the visual parent only, which puts the view in the window's scene; QObject ownership
    // stays as it was.
    root->setParentItem(window.contentItem());
    window.show();
    // Waits up to a minute for the window to be exposed, so that there is something drawn for
    // grabWindow() to return.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));

    // Filled by position, so the values must follow the field order of Scene. Only an item named
    // exactly "tile" counts as a holder here; a body that tests for painting past an inner box has
    // to use that name.
    Scene scene{QStringLiteral("sample"),
                QStringLiteral("en"),
                QStringLiteral("240×120"),
                root,
                [](const QQuickItem* item) { return item->objectName() == "tile"; },
                window.grabWindow()};
    // A set, so order and repeats of the same kind and item don't matter. The second item and the
    // measurements are not compared; they appear only in the failure text.
    std::set<std::pair<FindingKind, QString>> found;
    QStringList lines;
    for (const Finding& f : check(scene)) {
        found.insert({f.kind, f.item});
        lines << f.toString();
    }
    QStringList expected;
    for (const auto& [kind, item] : c.expected)
        expected << kindName(kind) + QLatin1Char(' ') + item;
    // EXPECT rather than ASSERT, so a mismatch still reaches the detaching below.
    EXPECT_EQ(found, c.expected) << "found:\n"
                                 << lines.join('\n').toStdString() << "\nexpected:\n"
                                 << expected.join('\n').toStdString();
    // Takes the view out of the scene while both window and view still exist.
    root->setParentItem(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Views, LayoutCheckCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest wants names of letters, digits and underscores. Each run
                             // of other characters becomes one underscore: "3.5:1 on large text"
                             // gives "3_5_1_on_large_text".
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST(LayoutContrast, RatiosFollowRelativeLuminance) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white on black is
    // 1.05 / 0.05 = 21, the upper end.
    EXPECT_NEAR(contrastRatio(qRgb(255, 255, 255), qRgb(0, 0, 0)), 21.0, 1e-9);
    // The darker colour comes first here, so this also shows that argument order doesn't matter.
    // Grey 0x77 has a luminance near 0.184, giving 1.05 / 0.234; dividing the raw channel values
    // would give only 2.14.
    EXPECT_NEAR(contrastRatio(qRgb(0x77, 0x77, 0x77), qRgb(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(contrastRatio(qRgb(10, 20, 30), qRgb(10, 20, 30)), 1.0, 1e-9);
}

TEST(LayoutAllowList, EveryEntryGivesItsReasonAndNamesAnItem) {
    for (const Allowance& entry : allowList()) {
        // At least 11 characters, which rules out an empty or one-word token reason such as "ok".
        EXPECT_GT(std::strlen(entry.reason), 10u) << entry.item;
        // Item and view are regular expressions. Only their syntax is tested here, not whether
        // they match something in a view.
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(entry.item)).isValid()) << entry.item;
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(entry.view)).isValid()) << entry.view;
    }
}

} // namespace
} // namespace nimbrel::test::layout
