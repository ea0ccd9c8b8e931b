// One island's view model: it follows the island, the settings and the neighbours, and its
// actions change the island the way the views' buttons and drop zones ask.
#include "tests/Shell/ShellFixture.h"

#include "app/Island/State/NotchViewModel.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel::test {
namespace {

class NotchViewModelTest : public ShellFixture {
protected:
    // Built on the first call, for the island of that moment. A test that expects the model to
    // react to a change must call this before making the change.
    NotchViewModel& view() {
        if (!m_view) {
            m_view = std::make_unique<NotchViewModel>(NotchViewModel::Deps{
                island(), *settings, services, events, [] { return std::nullopt; },
                [this](const QList<QUrl>& urls) { trayFiles += urls; },
                [this] {
                    return draggingOut;
                }});
        }
        return *m_view;
    }

    ShellEvents events;
    QList<QUrl> trayFiles;
    bool draggingOut = false;
    // Declared last so that it is destroyed first: its callbacks use the tray list and the
    // dragging flag above.
    std::unique_ptr<NotchViewModel> m_view;
};

QUrl file(const char* path) {
    return QUrl::fromLocalFile(QString::fromLatin1(path));
}

TEST_F(NotchViewModelTest, FollowsTheNeighboursWhenTheyAnnounceAChange) {
    QString title;
    services.musicTitle = [&title] {
        return title;
    };
    EXPECT_EQ(view().compact(), "slots") << "a quiet island shows the compact slots";
    title = QStringLiteral("Song");
    QSignalSpy changed(&view(), &NotchViewModel::changed);
    // Changing the title tells the model nothing; it reads the neighbours again when they announce
    // a change.
    emit events.changed();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(view().compact(), "music");
    EXPECT_EQ(view().size(), QSizeF(settings->collapsedWidth() + settings->compactExtend(),
                                    settings->collapsedHeight()));

    changed.clear();
    emit events.changed();
    // The model compares what it shows before and after, so views are not refreshed for nothing.
    EXPECT_EQ(changed.count(), 0) << "an announcement that changes nothing shown is quiet";

    draggingOut = true;
    emit events.changed();
    EXPECT_TRUE(view().open()) << "dragging files out of the tray keeps the island open";
}

TEST_F(NotchViewModelTest, TabButtonsKeepTheIslandOpenForAMoment) {
    moveTo(kTopCentre);
    ASSERT_TRUE(island().hovering());
    view().selectTab(int(PanelTab::khay));
    EXPECT_EQ(island().tab(), PanelTab::khay);
    EXPECT_EQ(view().pane(), "khay");
    // The pointer leaves at once; the island stays open through the grace.
    pointer = kFarAway;
    // Choosing a tab starts a grace of about two seconds: at 1.9 the island is still open, and at
    // 2.1 the check has found the pointer away and closed it.
    advance(1.9);
    EXPECT_TRUE(island().hovering());
    advance(0.2);
    EXPECT_FALSE(island().hovering());
}

// From any other tab the button goes to Bluetooth, and from Bluetooth it goes to the nook, not
// back to the tab before. Unlike selectTab it leaves the grace time untouched.
TEST_F(NotchViewModelTest, BluetoothButtonTogglesWithoutGrace) {
    const SteadyTime before = island().hoverGraceUntil();
    view().toggleBluetooth();
    EXPECT_EQ(island().tab(), PanelTab::bluetooth);
    view().toggleBluetooth();
    EXPECT_EQ(island().tab(), PanelTab::nook);
    island().setTab(PanelTab::calculator);
    view().toggleBluetooth();
    EXPECT_EQ(island().tab(), PanelTab::bluetooth);
    EXPECT_EQ(island().hoverGraceUntil(), before);
}

TEST_F(NotchViewModelTest, LockAndPokemonTile) {
    view().toggleLock();
    EXPECT_TRUE(island().locked());
    view().toggleLock();
    EXPECT_FALSE(island().locked());

    view().openPokemon(true);
    EXPECT_EQ(island().tab(), PanelTab::pokemon);
    EXPECT_TRUE(island().hovering());
    // The tile opens the island wherever the pointer is, so it needs a grace that ends in the
    // future to stay open.
    EXPECT_GT(island().hoverGraceUntil(), clock.steadyNow());
}

TEST_F(NotchViewModelTest, SwitchingThePokemonFeatureOffLeavesItsTab) {
    island().setTab(PanelTab::calculator);
    // Called only to build the model, because it is the model that listens for the setting and
    // moves the island off the Pokémon tab.
    view();
    settings->setPokemonEnabled(false);
    EXPECT_EQ(island().tab(), PanelTab::calculator) << "other tabs are left alone";
    settings->setPokemonEnabled(true);
    island().setTab(PanelTab::pokemon);
    settings->setPokemonEnabled(false);
    EXPECT_EQ(island().tab(), PanelTab::nook);
}

TEST_F(NotchViewModelTest, DropsOnTheTrayAddLocalFilesAndOpenTheTray) {
    // The web address is left out, since the tray takes only local files; the other two keep their
    // order.
    view().dropOnTray(
        {file("/tmp/a.txt"), QUrl(QStringLiteral("https://example.org/x")), file("/tmp/b.png")});
    EXPECT_EQ(trayFiles, (QList<QUrl>{file("/tmp/a.txt"), file("/tmp/b.png")}));
    EXPECT_EQ(island().tab(), PanelTab::khay);
}

TEST_F(NotchViewModelTest, DropsOnTheUploadZoneSendOnlyImagesInOrder) {
    EXPECT_TRUE(view().uploadZone());
    // The kind is told by the file's ending, whatever its case, so b.JPG counts as an image. It
    // also stays ahead of a.png, as the files are not sorted.
    view().dropOnUpload({file("/tmp/b.JPG"), file("/tmp/notes.txt"), file("/tmp/a.png")});
    EXPECT_EQ(uploader.paths(), (QStringList{"/tmp/b.JPG", "/tmp/a.png"}));
    EXPECT_EQ(island().quickUploadCount(), 2);
    view().dropOnUpload({file("/tmp/notes.txt")});
    // The count of the earlier drop stays: a drop with no image must not reset a list that is
    // being shown.
    EXPECT_EQ(island().quickUploadCount(), 2) << "a drop without images changes nothing";
    settings->setUploadLinkEnabled(false);
    EXPECT_FALSE(view().uploadZone());
}

TEST_F(NotchViewModelTest, TheWindowFollowsTheWidestPanel) {
    // The model passes width changes on to the island, so it must exist before the settings
    // change.
    view();
    QSignalSpy resized(&island(), &ScreenNotch::containerSizeChanged);
    settings->setOpacity(0.5);
    EXPECT_EQ(resized.count(), 0) << "other settings leave the window alone";
    const double before = settings->islandMaxExpandedWidth();
    settings->setIslandUsesGrid(!settings->islandUsesGrid());
    // Guards the next check: if the grid left the widest panel as it was, there would be no resize
    // to count.
    ASSERT_NE(settings->islandMaxExpandedWidth(), before);
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(NotchViewModelTest, HeaderEntriesCarryWhatTheButtonsShow) {
    settings->setToolTabOrder({ToolTab::calculator, ToolTab::fileTray});
    settings->setCalculatorEnabled(true);
    settings->setFileTrayEnabled(true);
    settings->setToolTabIconMode(true);
    const QVariantList entries = view().headerEntries();
    // Two tools give three entries, because one entry that is not in the tool order comes first.
    // The calculator is therefore at index 1.
    ASSERT_EQ(entries.size(), 3);
    const QVariantMap calc = entries[1].toMap();
    EXPECT_EQ(calc.value("pane").toInt(), int(PanelTab::calculator));
    EXPECT_EQ(calc.value("icon").toString(), "plusminus.circle.fill");
    EXPECT_TRUE(calc.value("iconable").toBool());
    // In icon mode the tooltip carries the title.
    EXPECT_EQ(calc.value("tooltip").toString(), calc.value("title").toString());
}

} // namespace
} // namespace nimbrel::test

namespace nimbrel::test {
namespace {

// The model reports the spring of the last change, so a view can pick the matching animation. Tab
// changes set their own kind, while hovering and peeking take the kind they are given.
TEST_F(NotchViewModelTest, SpringFollowsTheLatestKindOfChange) {
    view();
    island().setHovering(true, IslandSpring::Kind::liquid);
    EXPECT_EQ(view().spring(), "liquid");
    view().selectTab(int(PanelTab::khay));
    EXPECT_EQ(view().spring(), "tab");
    view().toggleBluetooth();
    EXPECT_EQ(view().spring(), "tab");
    island().setHovering(false, IslandSpring::Kind::liquidClose);
    EXPECT_EQ(view().spring(), "liquidClose");
    island().setPeekKind(PeekKind::charge);
    // Only this call names a spring; the peek kind is set before it so that it is known when the
    // peek begins.
    island().setPeeking(true, IslandSpring::Kind::chargePop);
    EXPECT_EQ(view().spring(), "chargePop");
}

} // namespace
} // namespace nimbrel::test
