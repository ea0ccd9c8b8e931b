// The agent views drawn on a 2× display with Qt Quick's OpenGL renderer and gathered into
// one labelled contact sheet, agent-sheet.png, for eyeballing: the glyphs at 12 and 24 pt,
// the compact and peek views in every state, and the panel with seven sessions of mixed
// agents and states (plus a list too long for its height, its compact mode, its empty state
// and the settings preview).
// The checks are coarse on purpose: every cell draws, in the colours its state calls for.
#include "app/Agent/Views/AgentSessionList.h"
#include "app/Agent/Views/AgentStyle.h"
#include "app/Localization/CurrentLanguage.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <iostream>

// Draws every agent view with sample sessions in one QML sheet, then checks the picture by
// counting pixels of the expected colours. The sample lists go to the QML root as properties, and
// the root is placed in a real window. The frame is grabbed only once the window is exposed and
// the done checks have finished drawing. Items are then found by objectName, and their scene
// rectangles are scaled to device pixels before the frame is searched. The same frame is written
// out as a PNG for a person to look at.
Q_IMPORT_QML_PLUGIN(NimbrelAgentPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

namespace nimbrel {
namespace {

// The same colour as the sheet's own #26262a in the QML, so the window looks alike wherever the
// sheet does not cover it. Its channels add up to 38 + 38 + 42 = 118, below the 150 that counts as
// drawn in the cell check.
const QColor kSheet(0x26, 0x26, 0x2a);

// Real time in seconds since the epoch, because the views here run in a live window and not on a
// manual clock.
double wallNow() {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// A null project, model or message leaves that field unset, which is how the sheet shows rows with
// missing parts. The project is only the last folder name: "api" is stored as /home/me/api.
AgentSession session(const char* id, AgentKind kind, AgentState state, const char* project,
                     const char* model, const char* message, double secondsInState,
                     std::int64_t tokens) {
    AgentSession s;
    s.id = id;
    s.agentKind = kind;
    s.state = state;
    if (project)
        s.project = std::string("/home/me/") + project;
    if (model)
        s.model = model;
    if (message)
        s.message = message;
    // Counted back from the present, so 95 means that the session entered its state 95 s before
    // this call.
    s.stateSince = wallNow() - secondsInState;
    s.tokens = tokens;
    return s;
}

std::vector<AgentSession> sevenSessions() {
    using K = AgentKind;
    using S = AgentState;
    // Two sessions are working, one waits, two are done and two are registered, so the panel's
    // colour checks below can count on finding waiting and done. The values also spread widely: 5
    // s to 3725 s (1 h 2 min 5 s) in a state, and 0 to 999950 tokens, with a long project name and
    // several missing fields.
    return {
        session("1", K::claude, S::working, "nimbrel", "Opus 4.8", "Editing AgentPanel.cpp", 12,
                128400),
        session("2", K::codex, S::working, "landing-page-with-a-rather-long-name", "GPT-5",
                "Running the test suite", 95, 31200),
        session("3", K::gemini, S::waiting, "api", "Gemini 2.5", "Apply the migration?", 42, 9800),
        session("4", K::cursor, S::done, "design-system", nullptr, "All done!", 300, 0),
        session("5", K::opencode, S::done, "scripts", "Sonnet", nullptr, 3725, 999950),
        session("6", K::copilot, S::registered, nullptr, nullptr, nullptr, 5, 0),
        session("7", K::droid, S::registered, "infra", nullptr, nullptr, 8, 0),
    };
}

// The sheet: rows of labelled cells on a dark ground, each view on black as the island
// draws it.
constexpr char kSheetQml[] = R"qml(
import QtQuick
import Nimbrel.Agent

Rectangle {
    id: sheet

    property var settings
    property var seven
    property var none
    property var compactLists: []
    property var compactNames: []

    color: "#26262a"
    width: 960
    height: content.implicitHeight + 32

    component Cell: Column {
        property string label
        default property alias body: frame.data
        property alias frameWidth: frame.width
        property alias frameHeight: frame.height
        spacing: 4
        Text { text: parent.label; color: "white"; font.pixelSize: 11; font.weight: Font.DemiBold }
        Rectangle { id: frame; objectName: "cell"; color: "black"; radius: 12 }
    }
    component Heading: Text { color: "#9aa0aa"; font.pixelSize: 13; font.weight: Font.Bold }

    Column {
        id: content
        x: 16; y: 16
        spacing: 14

        Heading { text: "Glyphs at 12 and 24 pt" }
        Column {
            spacing: 10
            Repeater {
                model: [12, 24]
                Row {
                    id: sizeRow
                    property real glyphSize: modelData
                    spacing: 10
                    Repeater {
                        model: ["chip", "working", "waiting", "done", "idle", "registered", "folder"]
                        Cell {
                            label: modelData + " " + sizeRow.glyphSize
                            frameWidth: 56; frameHeight: 44
                            Loader {
                                anchors.centerIn: parent
                                sourceComponent: modelData === "chip" ? chip
                                               : modelData === "folder" ? folder : stateIcon
                                property string name: modelData
                            }
                            Component { id: chip; AgentChipIcon { size: sizeRow.glyphSize } }
                            Component { id: folder; AgentFolderIcon { size: sizeRow.glyphSize } }
                            Component {
                                id: stateIcon
                                AgentStateIcon { agentState: modelData; size: sizeRow.glyphSize }
                            }
                        }
                    }
                }
            }
        }

        Heading { text: "Compact island" }
        Flow {
            width: 928
            spacing: 10
            Repeater {
                model: sheet.compactLists.length
                Cell {
                    label: sheet.compactNames[index]
                    frameWidth: 260; frameHeight: 32
                    AgentCompactView {
                        objectName: "compact"
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        previewSessions: sheet.compactLists[index]
                    }
                }
            }
        }

        Heading { text: "Peek" }
        Flow {
            width: 928
            spacing: 10
            Repeater {
                model: [
                    { s: "waiting", t: "Fix the flaky login test", p: "nimbrel" },
                    { s: "done", t: "Refactor the settings store into smaller files", p: "api" },
                    { s: "working", t: "", p: "landing" },
                    { s: "registered", t: "Set up the project", p: "" },
                    { s: "idle", t: "", p: "" },
                ]
                Cell {
                    label: "peek " + modelData.s
                    frameWidth: 400; frameHeight: 66
                    AgentPeekView {
                        objectName: "peek"
                        anchors.fill: parent
                        agentState: modelData.s
                        title: modelData.t
                        project: modelData.p
                    }
                }
            }
        }

        Heading { text: "Panel" }
        Row {
            spacing: 10
            Cell {
                label: "seven sessions (5 rows)"
                frameWidth: 420; frameHeight: 300
                AgentMonitorView {
                    objectName: "panel"
                    anchors.fill: parent
                    settings: sheet.settings
                    previewSessions: sheet.seven
                }
            }
            Column {
                spacing: 14
                Cell {
                    label: "settings preview"
                    frameWidth: 420; frameHeight: 190
                    AgentMonitorPreview { anchors.fill: parent; settings: sheet.settings }
                }
                Cell {
                    label: "overflowing list (scroll thumb)"
                    frameWidth: 420; frameHeight: 150
                    AgentMonitorView {
                        anchors.fill: parent
                        settings: sheet.settings
                        previewSessions: sheet.seven
                    }
                }
                Row {
                    spacing: 10
                    Cell {
                        label: "empty"
                        frameWidth: 300; frameHeight: 80
                        AgentMonitorView {
                            anchors.fill: parent
                            settings: sheet.settings
                            previewSessions: sheet.none
                        }
                    }
                    Cell {
                        label: "compact"
                        frameWidth: 80; frameHeight: 80
                        AgentMonitorView {
                            anchors.fill: parent
                            compact: true
                            previewSessions: sheet.seven
                        }
                    }
                }
            }
        }
    }
}
)qml";

// Counts the pixels of a region that pass the test. The region is in device pixels, like the
// image.
int countWhere(const QImage& image, const QRect& region, const std::function<bool(QRgb)>& test) {
    // Clipping keeps pixel() within the image when an item reaches over its edge. A region wholly
    // outside gives an empty rectangle, the loops do not run, and the count is 0.
    const QRect area = region.intersected(image.rect());
    int n = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence <= and not <.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Near `colour` (as drawn over black at full strength).
std::function<bool(QRgb)> near(const QColor& colour) {
    // Each channel may differ by up to 39, which allows for smoothed edges: for a red of 200,
    // values from 161 to 239 pass. The colour is captured by value because the returned function
    // outlives the reference it was given.
    return [colour](QRgb p) {
        return std::abs(qRed(p) - colour.red()) < 40 && std::abs(qGreen(p) - colour.green()) < 40 &&
               std::abs(qBlue(p) - colour.blue()) < 40;
    };
}

// Walks the visual tree, parent before children, and appends every match. The checks below pair
// results with expected values by index, so they depend on siblings coming in the order in which
// the sheet lays them out.
void collect(QQuickItem& item, const QString& name, QList<QQuickItem*>& out) {
    if (item.objectName() == name)
        out.append(&item);
    // childItems follows visual parents, which is what reaches the items that Repeaters and
    // Loaders create. Matches inside a match are collected too.
    for (QQuickItem* child : item.childItems())
        collect(*child, name, out);
}

// Adds nothing of its own: the fixture supplies live(), which provides the settings object that
// the panel and its preview need.
class AgentSheet : public test::SettingsFixture {};

TEST_F(AgentSheet, EveryViewDrawsOnTheSheet) {
    std::unique_ptr<Settings> settings = live();
    // Set before the sheet is created, so the views start out with this language.
    settings->setLanguage(AppLang::en);

    // The QML side gets plain pointers to the lists and the settings. Declared before qml and the
    // window, they are destroyed after both, so no view is left with a dangling pointer.
    AgentSessionList seven(sevenSessions());
    AgentSessionList none;
    using K = AgentKind;
    using S = AgentState;
    // Two waiting sessions and a working one: the label says so, and the dot must take the waiting
    // colour even though something is working.
    AgentSessionList needInput({session("a", K::claude, S::waiting, "a", nullptr, nullptr, 1, 0),
                                session("b", K::codex, S::waiting, "b", nullptr, nullptr, 1, 0),
                                session("c", K::gemini, S::working, "c", nullptr, nullptr, 1, 0)});
    AgentSessionList working({session("a", K::claude, S::working, "a", nullptr, nullptr, 1, 0)});
    // A done session beside a registered one, where the dot must show done.
    AgentSessionList done({session("a", K::claude, S::done, "a", nullptr, nullptr, 1, 0),
                           session("b", K::pi, S::registered, "b", nullptr, nullptr, 1, 0)});
    AgentSessionList ready({session("a", K::cursor, S::registered, "a", nullptr, nullptr, 1, 0)});
    // One expected dot for each entry of compactLists, in the same order. The last list has only a
    // registered session, and its dot is expected in the working colour.
    const QList<QColor> compactDots{AgentStyle::color(S::waiting), AgentStyle::color(S::working),
                                    AgentStyle::color(S::done), AgentStyle::color(S::working)};

    test::QmlLoadTest qml;
    // The keys must match the properties declared on the sheet's root, and compactNames must be as
    // long as compactLists because the QML indexes both with the same number.
    auto* root = qobject_cast<QQuickItem*>(qml.createFromSource(
        kSheetQml, {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                    {"seven", QVariant::fromValue<QObject*>(&seven)},
                    {"none", QVariant::fromValue<QObject*>(&none)},
                    {"compactLists", QVariantList{QVariant::fromValue<QObject*>(&needInput),
                                                  QVariant::fromValue<QObject*>(&working),
                                                  QVariant::fromValue<QObject*>(&done),
                                                  QVariant::fromValue<QObject*>(&ready)}},
                    {"compactNames", QStringList{"2 waiting, 1 working", "working",
                                                 "done + registered", "registered only"}}}));
    // A QML error shows up here as a null root, so the collected warnings are printed to say what
    // went wrong.
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();

    QQuickWindow window;
    window.setColor(kSheet);
    window.setFlags(Qt::FramelessWindowHint);
    // The root is an item and not a window, so it draws only once it hangs below the window's
    // content item.
    root->setParentItem(window.contentItem());
    // The size comes from the sheet, whose height follows its content plus 32 for the margins, so
    // added rows enlarge the window and are not cut off in the frame.
    window.setGeometry(0, 0, static_cast<int>(root->width()), static_cast<int>(root->height()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    const qreal dpr = window.devicePixelRatio();
    EXPECT_EQ(dpr, 2) << "the sheet is drawn at twice the scale (QT_SCALE_FACTOR=2)";
    // The done checks draw themselves in 0.35 s once shown (the panel's timer ticks at once).
    const auto checksDrawn = [&] {
        // Starts as true and turns false at the first unfinished check. The number of checks is
        // needed as well, or a sheet without a single done check would count as finished.
        bool all = true;
        int checks = 0;
        // A std::function held by name, because a lambda stored in an auto variable could not call
        // itself.
        const std::function<void(QQuickItem&)> visit = [&](QQuickItem& item) {
            // Only items that have both properties count: a done glyph without a phase has no
            // drawing progress to wait for.
            if (item.property("glyph").toString() == QLatin1String("done") &&
                item.property("phase").isValid()) {
                ++checks;
                all = all && item.property("phase").toDouble() >= 1;
            }
            for (QQuickItem* child : item.childItems())
                visit(*child);
        };
        visit(*root);
        return checks > 0 && all;
    };
    // qWaitFor keeps the event loop running, which lets the animation go on. A frame grabbed
    // earlier could catch the checks half drawn and leave too few green pixels for the counts
    // below.
    ASSERT_TRUE(QTest::qWaitFor(checksDrawn, 60000)) << "the done checks never finished";
    const QImage frame = window.grabWindow();
    ASSERT_FALSE(frame.isNull());

    // Maps an item to the grabbed image: first to scene coordinates, then times the pixel ratio.
    // At a ratio of 2, a 56 by 44 cell at (16, 40) becomes 112 by 88 at (32, 80). toAlignedRect
    // rounds outwards, so pixels that are only partly covered are included.
    const auto devicePixels = [&](QQuickItem* item) {
        const QRectF r = item->mapRectToScene(item->boundingRect());
        return QRectF(r.topLeft() * dpr, r.size() * dpr).toAlignedRect();
    };
    // The darkest channel must reach 110, which white and light grey text does. A strong colour
    // with one low channel does not, so coloured dots are not mistaken for text.
    const auto bright = [](QRgb p) {
        return std::min({qRed(p), qGreen(p), qBlue(p)}) >= 110;
    };

    QList<QQuickItem*> cells;
    collect(*root, QStringLiteral("cell"), cells);
    // 14 glyph cells (7 glyphs in 2 sizes), 4 compact, 5 peek and 5 panel cells, 28 in all. A cell
    // added to the sheet must be added here too.
    ASSERT_EQ(cells.size(), 14 + 4 + 5 + 5);
    for (QQuickItem* cell : cells) {
        const QRect area = devicePixels(cell);
        // Cells are black and the ground shining through their rounded corners sums to 118, so
        // only something drawn inside can pass 150. The label stands outside the measured frame
        // and cannot fill in for an empty cell.
        EXPECT_GT(
            countWhere(frame, area, [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 150; }),
            10)
            << "an empty cell at " << area.x() << "," << area.y();
    }

    QList<QQuickItem*> compacts;
    collect(*root, QStringLiteral("compact"), compacts);
    // Checked before the loop, which uses the same index for the views and for their expected
    // colours.
    ASSERT_EQ(compacts.size(), compactDots.size());
    for (int i = 0; i < compacts.size(); ++i) {
        const QRect area = devicePixels(compacts[i]);
        // The dot and the text are counted apart, so a view that draws only one of them still
        // fails.
        EXPECT_GT(countWhere(frame, area, near(compactDots[i])), 20) << "compact dot " << i;
        EXPECT_GT(countWhere(frame, area, bright), 40) << "compact text " << i;
    }

    QList<QQuickItem*> peeks;
    collect(*root, QStringLiteral("peek"), peeks);
    // All five must exist, but only the first three are checked for colour below. Their states
    // follow the order of the model in the QML: waiting, done, working.
    ASSERT_EQ(peeks.size(), 5);
    // The glyph in the state's colour: waiting orange, done green, working blue.
    const S peekStates[] = {S::waiting, S::done, S::working};
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(countWhere(frame, devicePixels(peeks[i]), near(AgentStyle::color(peekStates[i]))),
                  30)
            << "peek " << i;

    QList<QQuickItem*> panels;
    collect(*root, QStringLiteral("panel"), panels);
    // Only the large panel has this objectName. The overflowing, empty and compact ones go without
    // it and are covered by the cell check alone.
    ASSERT_EQ(panels.size(), 1);
    const QRect panel = devicePixels(panels[0]);
    // Both colours must appear because the seven sessions include a waiting one and two done ones.
    EXPECT_GT(countWhere(frame, panel, near(AgentStyle::color(S::waiting))), 30);
    EXPECT_GT(countWhere(frame, panel, near(AgentStyle::color(S::done))), 30);
    EXPECT_GT(countWhere(frame, panel, bright), 500) << "the rows' texts";

    // Asked after the frame has been drawn, so warnings from bindings and animations that ran in
    // the meantime count too, not just those from loading.
    EXPECT_TRUE(qml.noWarnings());
    const QString path = test::artifactPath(QDir::currentPath(), QStringLiteral("agent-sheet.png"));
    QString error;
    // Written after the pixel checks. Those use EXPECT, so a sheet with wrong colours is still
    // saved and can be looked at.
    ASSERT_TRUE(test::writePng(frame, path, &error)) << error.toStdString();
    std::cout << "agent sheet: " << path.toStdString() << '\n';
}

} // namespace
} // namespace nimbrel
