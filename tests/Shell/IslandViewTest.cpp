/*
 * Builds the island's QML root without a window and checks that its view model and loaded panes
 * follow the state the tests set. A change enters through the controller, settings or tray, or as
 * a service value announced by events.changed(); the view model then gives open, size and pane,
 * and the root's front slot holds the item loaded for it. The long test is one walk through many
 * states, so each step starts from what the earlier ones left. The last test needs no island: it
 * compiles the files behind the panes and nook widgets and checks the lookup by name.
 */
#include "app/Application/IslandQmlPlugins.h"
#include "tests/Shell/IslandViewFixture.h"

#include "app/Island/PaneFiles.h"
#include "tests/support/QmlLoadTest.h"

#include <QQmlComponent>

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

namespace nimbrel::test {
namespace {

class IslandViewTest : public IslandViewFixture {
protected:
    // The pane the front slot of the open island shows; null when none is loaded.
    static QQuickItem* frontPane(QObject* root) {
        // Which slot is in front is told by its z alone: the first of the two above 0 wins. If
        // that slot has no item yet, the result is null as well, and the other slot is not tried.
        for (const char* name : {"paneSlotA", "paneSlotB"}) {
            auto* slot = root->findChild<QQuickItem*>(QString::fromLatin1(name));
            if (slot && slot->z() > 0)
                return slot->property("item").value<QQuickItem*>();
        }
        return nullptr;
    }
};

// The island's view loads without a warning and follows the island's state.
TEST_F(IslandViewTest, RootFollowsTheIslandState) {
    QmlLoadTest qml;
    QObject* root = createRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    auto* box = root->findChild<QQuickItem*>(QStringLiteral("island"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(view().open());
    island().setHovering(true);
    EXPECT_TRUE(view().open());
    EXPECT_EQ(view().size(), settings->islandExpandedSize());
    EXPECT_EQ(view().pane(), "nook");
    // Hovering has to end first: while the pointer is on the island the nook is the pane even
    // during a peek, so waterPeek would not be seen below.
    island().setHovering(false);
    island().setPeeking(true, IslandSpring::Kind::liquid);
    island().setPeekKind(SettingsValues::PeekKind::water);
    EXPECT_TRUE(view().open());
    EXPECT_EQ(view().pane(), "waterPeek");
    EXPECT_TRUE(qml.noWarnings());
}

// Every pane, compact content and overlay of the island builds without a QML warning.
TEST_F(IslandViewTest, EveryStateLoadsWithoutWarnings) {
    QmlLoadTest qml;
    QString title;
    int waiting = 0;
    // Replaces the fixture's music title with a local one, before createRoot() hands the services
    // to the view model. The lambdas hold references, so a step only assigns the variable and
    // emits events.changed().
    services.musicTitle = [&title] {
        return title;
    };
    services.agentWaitingCount = [&waiting] {
        return waiting;
    };
    QObject* root = createRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    // Switched on once the root exists, so the loaded view meets these changes live; a warning
    // from any of them shows up at the first step's check.
    settings->setCalculatorEnabled(true);
    settings->setTranslateEnabled(true);
    settings->setMirrorEnabled(true);
    settings->setFocusToolEnabled(true);
    settings->setClipboardEnabled(true);
    settings->setEqEnabled(true);

    struct Step {
        const char* name;
        std::function<void()> apply;
        // Empty for the compact states, which skips the pane checks; the warning check still runs.
        const char* pane;
    };
    const Step steps[] = {
        {"music compact", [&] { title = QStringLiteral("Song"), emit events.changed(); }, ""},
        {"agent compact", [&] { waiting = 1, emit events.changed(); }, ""},
        {"charge compact",
         [&] {
             // Peeking stays on from here through the capture peek; the steps between change only
             // the kind.
             island().setPeekKind(PeekKind::charge);
             island().setPeeking(true, IslandSpring::Kind::chargePop);
         },
         ""},
        {"music peek", [&] { island().setPeekKind(PeekKind::music); }, "musicPeek"},
        {"water peek", [&] { island().setPeekKind(PeekKind::water); }, "waterPeek"},
        {"agent peek", [&] { island().setPeekKind(PeekKind::agent); }, "agentPeek"},
        {"capture peek",
         [&] {
             island().setPokemonPeek(PeekPokemon{25, true}, false);
             island().setPeekKind(PeekKind::pokemon);
         },
         "pokemonPeek"},
        {"nook",
         [&] {
             // The peek ends and hovering begins; hovering then lasts to the end of the table, so
             // the later steps find the island open.
             island().setPeeking(false, IslandSpring::Kind::liquidClose);
             island().setHovering(true, IslandSpring::Kind::liquid);
         },
         "nook"},
        {"nook pages", [&] { settings->setNookPerPage(1); }, "nook"},
        {"grid", [&] { settings->setIslandUsesGrid(true); }, "nook"},
        {"tray", [&] { island().setTab(PanelTab::khay); }, "khay"},
        {"tray with files", [&] { tray.add({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))}); },
         "khay"},
        {"bluetooth", [&] { island().setTab(PanelTab::bluetooth); }, "bluetooth"},
        {"calculator", [&] { island().setTab(PanelTab::calculator); }, "calculator"},
        {"translate", [&] { island().setTab(PanelTab::translate); }, "translate"},
        {"mirror", [&] { island().setTab(PanelTab::mirror); }, "mirror"},
        {"focus", [&] { island().setTab(PanelTab::focus); }, "focus"},
        {"clipboard", [&] { island().setTab(PanelTab::clipboard); }, "clipboard"},
        {"equaliser", [&] { island().setTab(PanelTab::equalizer); }, "equalizer"},
        {"pokemon", [&] { island().setTab(PanelTab::pokemon); }, "pokemon"},
        {"icon header", [&] { settings->setToolTabIconMode(true); }, "pokemon"},
        {"quick upload", [&] { island().setQuickUploadCount(2); }, "quickUpload"},
        {"file drag",
         [&] {
             // A count of 2 put quickUpload in front of the chosen tab. Back at 0, the pokemon tab
             // set three steps earlier returns, and dragging over the island leaves that pane in
             // place.
             island().setQuickUploadCount(0);
             island().setDragOver(true);
         },
         "pokemon"},
    };
    for (const Step& step : steps) {
        step.apply();
        // Lets work queued by the step run before the front slot and the warnings are looked at.
        QCoreApplication::processEvents();
        if (*step.pane) {
            EXPECT_EQ(view().pane(), QString::fromLatin1(step.pane)) << step.name;
            // The pane came from its own file.
            EXPECT_TRUE(frontPane(root)) << step.name;
        }
        EXPECT_TRUE(qml.noWarnings()) << step.name;
    }
}

// Each pane and nook widget is loaded by its file the first time it shows: every file the
// table names compiles, the unknown name gives none.
TEST(IslandPaneFiles, EveryPaneAndWidgetFileCompiles) {
    QmlLoadTest qml;
    QList<QUrl> files;
    // Walks the enum by number up to and including pokemon, so a pane added after it is not
    // covered until this bound moves. The widget loop depends on systemMonitor in the same way.
    for (int pane = 0; pane <= int(island::Pane::pokemon); ++pane)
        files.append(island::paneFile(island::Pane(pane)));
    for (int widget = 0; widget <= int(NookWidget::systemMonitor); ++widget) {
        // The flag can select a different file for the same widget, so both values are tried.
        files.append(island::nookWidgetFile(NookWidget(widget), false));
        files.append(island::nookWidgetFile(NookWidget(widget), true));
    }
    files.append(island::nookGridFile());
    for (const QUrl& file : files) {
        // Compiles the file without creating its item. Only a ready component passes, so an empty
        // address from the table fails too.
        QQmlComponent component(&qml.engine(), file);
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    }
    PaneFiles* names = PaneFiles::create(nullptr, nullptr);
    EXPECT_EQ(names->pane(QStringLiteral("equalizer")), island::paneFile(island::Pane::equalizer));
    EXPECT_EQ(names->widget(QStringLiteral("music"), true),
              island::nookWidgetFile(NookWidget::music, true));
    // An unknown name must give an empty address, not some default pane or widget.
    EXPECT_TRUE(names->pane(QStringLiteral("unknown")).isEmpty());
    EXPECT_TRUE(names->widget(QStringLiteral("unknown"), false).isEmpty());
}

} // namespace
} // namespace nimbrel::test
