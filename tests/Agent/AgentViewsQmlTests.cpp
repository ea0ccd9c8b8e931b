// Every QML component of the agent views loads offscreen without a warning, and the views
// show the parts their inputs call for.
#include "app/Agent/Views/AgentPanel.h"
#include "app/Agent/Views/AgentSessionList.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Builds the agent views from in-memory sessions in one window and checks them from outside, by
// object name, visibility and property values. Each test puts its sessions in a list, wraps it as
// a property value, has the fixture create the component at a given size, then counts the visible
// parts or reads their properties. Language, window and QML loader are shared within a test, so
// the language is set before a view is built and texts are compared. Layout and animation only
// advance while events are processed, which is why size-dependent checks wait first. Each test
// ends by asking the loader for warnings, so late ones count too.
Q_IMPORT_QML_PLUGIN(NimbrelAgentPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

namespace nimbrel {
namespace {

QUrl agentQml(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Agent/") + QLatin1String(file));
}

// Seconds since the epoch with the milliseconds as the fraction: 1500 ms gives 1.5. The divisor is
// a double so that the fraction survives.
double wallNow() {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// Without a project the field keeps its default, which stands for a session whose folder is not
// known; "api" becomes "/work/api".
AgentSession session(const char* id, AgentState state, const char* project = nullptr) {
    AgentSession s;
    s.id = id;
    s.agentKind = AgentKind::codex;
    s.state = state;
    if (project)
        s.project = std::string("/work/") + project;
    // Five seconds in the past, so that a view measuring time in state has a span to show.
    s.stateSince = wallNow() - 5;
    return s;
}

// The variant holds a plain QObject pointer, the form in which the QML properties take these
// objects. Ownership stays with the caller.
QVariant object(QObject* o) {
    return QVariant::fromValue(o);
}

// Visible items under `root` with this object name, walking the item tree (a Repeater's
// items are not QObject children of anything).
int shown(QQuickItem& root, const QString& name) {
    // isVisible() is the effective state: an item under a hidden parent counts as 0 even if its
    // own flag is set. Opacity, size and clipping play no part, so a transparent or zero-sized
    // item still counts as 1.
    int n = root.objectName() == name && root.isVisible() ? 1 : 0;
    for (QQuickItem* child : root.childItems())
        n += shown(*child, name);
    return n;
}

// Members are destroyed in reverse order: the loader goes first, while the window and the settings
// its items refer to still exist.
class AgentViews : public test::SettingsFixture {
protected:
    AgentViews() {
        settings->setLanguage(AppLang::en);
        window.setGeometry(0, 0, 420, 300);
    }

    // Creates `file` with `properties` at `size` in the window, so visibility is real.
    QQuickItem* make(const char* file, const QVariantMap& properties, QSizeF size) {
        // Null both when creation fails and when the root is not an item, so callers check the
        // result before using it.
        auto* item = qobject_cast<QQuickItem*>(qml.create(agentQml(file), properties));
        if (item) {
            // This sets only the visual parent; it does not hand the item's ownership to the
            // window.
            item->setParentItem(window.contentItem());
            item->setSize(size);
        }
        return item;
    }

    std::unique_ptr<Settings> settings = live();
    QQuickWindow window;
    test::QmlLoadTest qml;
};

TEST_F(AgentViews, EveryComponentLoadsWithoutWarnings) {
    // One list serves several cases, so it is declared before them and outlives the loop.
    AgentSessionList list({session("a", AgentState::working, "api")});
    const struct {
        const char* file;
        QVariantMap properties;
    } cases[] = {
        {"AgentChipIcon.qml", {{"size", 12}}},
        {"AgentStateIcon.qml", {{"agentState", "waiting"}, {"size", 24}}},
        {"AgentWorkingIcon.qml", {{"size", 24}}},
        {"AgentWaitingIcon.qml", {{"size", 24}}},
        {"AgentDoneIcon.qml", {{"size", 24}}},
        {"AgentIdleIcon.qml", {{"size", 12}}},
        {"AgentFolderIcon.qml", {{"size", 12}}},
        {"AgentCompactView.qml", {}}, // no monitor: the island may have none yet
        {"AgentCompactView.qml", {{"previewSessions", object(&list)}}},
        {"AgentPeekView.qml", {{"agentState", "waiting"}, {"title", "t"}, {"project", "p"}}},
        {"AgentTag.qml", {{"text", "Codex"}}},
        {"AgentSessionRow.qml", {}},
        {"GlyphBox.qml", {{"glyph", "folder"}}},
        {"AgentScrollBar.qml", {{"contentHeight", 300}, {"viewportHeight", 100}}},
        {"AgentMonitorView.qml", {{"settings", object(settings.get())}}},
        {"AgentMonitorView.qml",
         {{"settings", object(settings.get())}, {"previewSessions", object(&list)}}},
        {"AgentMonitorView.qml", {{"compact", true}, {"previewSessions", object(&list)}}},
        {"AgentMonitorPreview.qml", {{"settings", object(settings.get())}}},
    };
    // A failed load is recorded without ending the loop, so one broken component does not hide the
    // others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(make(c.file, c.properties, {300, 200}))
            << qml.warnings().join('\n').toStdString();
    }
    // Timers fire only while the event loop runs; without this wait the check below would cover
    // creation alone.
    QTest::qWait(50); // animations and the panel's timer get going
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(AgentViews, PeekSecondLineShowsOnlyWhatIsKnown) {
    window.show();
    // The separator needs a neighbour on both sides: with an empty title and project "nimbrel" the
    // folder shows but the separator does not. With both empty the whole second line goes.
    const struct {
        const char* title;
        const char* project;
        int folder, separator, titleShown, secondLine;
    } cases[] = {
        {"Fix the login form", "nimbrel", 1, 1, 1, 1},
        {"", "nimbrel", 1, 0, 0, 1},
        {"Fix the login form", "", 0, 0, 1, 1},
        {"", "", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + "|" + c.project);
        QQuickItem* peek = make(
            "AgentPeekView.qml",
            {{"agentState", "waiting"}, {"title", c.title}, {"project", c.project}}, {400, 70});
        ASSERT_TRUE(peek);
        EXPECT_EQ(shown(*peek, "folder"), c.folder);
        EXPECT_EQ(shown(*peek, "separator"), c.separator);
        EXPECT_EQ(shown(*peek, "title"), c.titleShown);
        EXPECT_EQ(shown(*peek, "secondLine"), c.secondLine);
        auto* headline = peek->findChild<QQuickItem*>("headline");
        EXPECT_EQ(headline->property("text").toString(), "Agent needs your input");
        peek->setVisible(false);
    }
    EXPECT_TRUE(qml.noWarnings());
}

// The headline is the peek's message: in every language and at every width it is read
// whole, standing still where it fits and scrolling where it does not, never cut. 262 is
// the pane of the 360-point peek.
TEST_F(AgentViews, PeekHeadlineIsReadWholeAtEveryWidth) {
    window.show();
    const AppLang languages[] = {AppLang::en, AppLang::de, AppLang::vi, AppLang::ru, AppLang::ja};
    const double widths[] = {200, 262, 420};
    for (const AppLang lang : languages) {
        // Set before the view is created and before L() is called, so both sides of the text
        // comparison use the same language.
        settings->setLanguage(lang);
        for (const double width : widths) {
            SCOPED_TRACE(lang.rawValue().toStdString() + " at " + std::to_string(width));
            QQuickItem* peek = make("AgentPeekView.qml", {{"agentState", "waiting"}}, {width, 70});
            ASSERT_TRUE(peek);
            auto* headline = peek->findChild<QQuickItem*>("headline");
            ASSERT_TRUE(headline);
            EXPECT_EQ(headline->property("text").toString(), L("agent.peek.waiting"));
            auto* marquee = headline->property("model").value<QObject*>();
            ASSERT_TRUE(marquee) << "the headline is a scrolling title";
            // The headline has no width until it is laid out. The wait ends as soon as it has one;
            // 60000 ms is only the ceiling for a slow machine.
            ASSERT_TRUE(QTest::qWaitFor([&] { return headline->width() > 0; }, 60000));
            const double textWidth = marquee->property("textWidth").toDouble();
            // One unit of tolerance absorbs rounding: a text of 262.6 in 262 fits, one of 264 does
            // not.
            const bool fits = textWidth <= headline->width() + 1;
            // Checked in both directions: a text that fits must not scroll, and one that does not
            // fit must.
            EXPECT_EQ(marquee->property("scrolling").toBool(), !fits)
                << "text " << textWidth << " in " << headline->width();
            peek->setVisible(false);
        }
    }
    settings->setLanguage(AppLang::en);
    EXPECT_TRUE(qml.noWarnings());
}

// At the width AgentPanel::peekWidth asks for, the peek shows its lines uncut: the headline
// stands still, and neither the project nor the title ends in an ellipsis.
TEST_F(AgentViews, PeekAtItsWidthShowsItsLinesWhole) {
    window.show();
    const struct {
        const char* title;
        const char* project;
    } cases[] = {
        {"Claude needs your permission to use Bash", "demo-project"},
        {"", "demo-project"},
        {"Claude is waiting for your input", ""},
        {"", ""},
    };
    for (const AppLang lang : {AppLang::en, AppLang::de, AppLang::ko}) {
        settings->setLanguage(lang);
        for (const auto& c : cases) {
            const QString title = QString::fromUtf8(c.title);
            const QString project = QString::fromUtf8(c.project);
            SCOPED_TRACE(lang.rawValue().toStdString() + ": " + c.title + " / " + c.project);
            const AgentPanel::Peek lines = AgentPanel::peek(AgentState::waiting, title, project);
            // Measured anew for each case, since the translated headline, the title and the
            // project all go into the width. The application font is passed in, so the result
            // follows the machine's fonts.
            const double width = AgentPanel::peekWidth(lines, L(lines.headlineKey), title, project,
                                                       QGuiApplication::font());
            QQuickItem* peek = make(
                "AgentPeekView.qml",
                {{"agentState", "waiting"}, {"title", title}, {"project", project}}, {width, 70});
            ASSERT_TRUE(peek);
            auto* headline = peek->findChild<QQuickItem*>("headline");
            ASSERT_TRUE(headline);
            ASSERT_TRUE(QTest::qWaitFor([&] { return headline->width() > 0; }, 60000));
            auto* marquee = headline->property("model").value<QObject*>();
            ASSERT_TRUE(marquee);
            EXPECT_FALSE(marquee->property("scrolling").toBool())
                << "text " << marquee->property("textWidth").toDouble() << " in "
                << headline->width();
            for (const char* name : {"project", "title"}) {
                auto* text = peek->findChild<QQuickItem*>(name);
                ASSERT_TRUE(text) << name;
                // Both items must exist even when their text is empty; the ellipsis check applies
                // only to those on show.
                if (text->isVisible())
                    EXPECT_FALSE(text->property("truncated").toBool()) << name;
            }
            peek->setVisible(false);
        }
    }
    settings->setLanguage(AppLang::en);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(AgentViews, PanelListsRowsAndTheRest) {
    window.show();
    std::vector<AgentSession> seven;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g"})
        seven.push_back(session(id, AgentState::working, id));
    AgentSessionList list(std::move(seven));
    QQuickItem* panel = make(
        "AgentMonitorView.qml",
        {{"settings", object(settings.get())}, {"previewSessions", object(&list)}}, {360, 220});
    ASSERT_TRUE(panel);
    // Seven sessions against five rows leave two for the "more" line. The rows are counted by
    // walking the item tree, since findChild may not reach repeated items.
    EXPECT_EQ(shown(*panel, "name"), 5);
    EXPECT_EQ(shown(*panel, "more"), 1);
    EXPECT_EQ(panel->findChild<QQuickItem*>("more")->property("text").toString(), "+2 more");
    EXPECT_EQ(shown(*panel, "empty"), 0);
    // One chip stands for the state, not for each session: seven working sessions still give one.
    EXPECT_EQ(shown(*panel, "chip_working"), 1);
    EXPECT_EQ(shown(*panel, "elapsed"), 5) << "times in state, from the panel's own timer";

    AgentSessionList none;
    QQuickItem* empty = make(
        "AgentMonitorView.qml",
        {{"settings", object(settings.get())}, {"previewSessions", object(&none)}}, {360, 220});
    ASSERT_TRUE(empty);
    // The count starts at the new panel, so the first one, still visible in the same window, does
    // not disturb it.
    EXPECT_EQ(shown(*empty, "empty"), 1);
    EXPECT_EQ(shown(*empty, "list"), 0);
    EXPECT_TRUE(qml.noWarnings());
}

// The header's state chips come and go with the sessions, and the panel may be resized
// before its header is laid out again (the island's nook sizes its widgets while the
// window prepares a frame): the layouts must never measure a chip that is gone.
TEST_F(AgentViews, HeaderChipsComeAndGoWhileThePanelIsResized) {
    window.show();
    // The window must be exposed before it prepares frames, and the resizing below has to meet
    // real ones.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    AgentSessionList one({session("a", AgentState::working, "a")});
    AgentSessionList three({session("a", AgentState::done, "a"),
                            session("b", AgentState::waiting, "b"),
                            session("c", AgentState::working, "c")});
    QQuickItem* panel =
        make("AgentMonitorView.qml",
             {{"settings", object(settings.get())}, {"previewSessions", object(&one)}}, {360, 220});
    ASSERT_TRUE(panel);
    QTest::qWait(50);
    // Sessions and width change together: even steps give three sessions at 340, odd steps one at
    // 360. Step 6, the last, is even.
    for (int i = 0; i < 7; ++i) { // ends on the three sessions
        panel->setProperty("previewSessions", object(i % 2 ? &one : &three));
        // The chips the model dropped are deleted before anything lays the header out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The resize comes after the deletions and before events run again, so the next layout
        // meets both changes at once.
        panel->setWidth(i % 2 ? 360 : 340);
        QTest::qWait(20);
    }
    EXPECT_EQ(shown(*panel, "chip_working"), 1);
    EXPECT_EQ(shown(*panel, "chip_waiting"), 1);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(AgentViews, CompactSummaryShrinksBeforeItIsCut) {
    window.show();
    // Two waiting and one working: the summary speaks for the waiting ones, hence "2 need input".
    AgentSessionList waiting({session("a", AgentState::waiting, "a"),
                              session("b", AgentState::waiting, "b"),
                              session("c", AgentState::working, "c")});
    // Uses EXPECT because ASSERT cannot return from a lambda that yields a value. A missing
    // summary gives 0, which the lower bound of 6 then rejects.
    const auto summarySize = [&](double width) {
        QQuickItem* view =
            make("AgentCompactView.qml", {{"previewSessions", object(&waiting)}}, {width, 32});
        EXPECT_TRUE(view);
        auto* summary = view ? view->findChild<QQuickItem*>("summary") : nullptr;
        EXPECT_TRUE(summary);
        if (!summary)
            return 0;
        EXPECT_EQ(summary->property("text").toString(), "2 need input");
        EXPECT_EQ(summary->property("lineCount").toInt(), 1);
        view->setVisible(false);
        // fontInfo reports the size in use after fitting, whereas the font property keeps the size
        // asked for.
        const QVariant info = summary->property("fontInfo");
        return info.toMap().value("pixelSize").toInt();
    };
    EXPECT_EQ(summarySize(220), 11);
    const int squeezed = summarySize(100);
    EXPECT_LT(squeezed, 11);
    // Half of 11 is 5.5, so the smallest whole size allowed is 6.
    EXPECT_GE(squeezed, 6) << "no smaller than half its size";
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(AgentViews, CompactPanelDimsZeroWhenNothingIsBusy) {
    window.show();
    AgentSessionList registered({session("r", AgentState::registered, "x")});
    QQuickItem* compact =
        make("AgentMonitorView.qml", {{"compact", true}, {"previewSessions", object(&registered)}},
             {80, 80});
    ASSERT_TRUE(compact);
    auto* count = compact->findChild<QQuickItem*>("compactCount");
    ASSERT_TRUE(count);
    // With no name given this returns all descendants, so a new visible item without a text would
    // fail the loop below.
    const auto texts = count->findChildren<QQuickItem*>();
    bool sawZero = false;
    for (QQuickItem* item : texts) {
        // An item without a text property returns an invalid variant; that tells the number from
        // the decoration, which must be hidden here.
        if (item->property("text").isValid()) {
            EXPECT_EQ(item->property("text").toString(), "0");
            sawZero = true;
        } else {
            EXPECT_FALSE(item->isVisible()) << "no dot";
        }
    }
    // Without this the test would pass on an empty count, as the loop would check nothing.
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
