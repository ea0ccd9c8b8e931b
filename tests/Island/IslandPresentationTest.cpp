// The island's precedence and layout rules: what is open, what the closed island shows,
// which pane the open island shows under which key, how large it is, and the tab header.
#include "app/Island/IslandPresentation.h"
#include "app/Island/PaneSlots.h"
#include "platform/Icons/IslandTips.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace nimbrel::island {

// googletest calls this to print a value in a failure message. The names are indexed by the
// enumerator's number, so they must keep the order of CompactContent, and a new enumerator needs a
// name here.
void PrintTo(CompactContent c, std::ostream* os) {
    static const char* names[] = {"none", "charge", "music", "slots", "agent"};
    *os << names[int(c)];
}
void PrintTo(Pane pane, std::ostream* os) {
    *os << "pane " << int(pane);
}

namespace {

// The starting point of the tables: a closed, idle island. Inputs not set here keep their
// defaults, and the tables lean on some of them: music and the file tray are on, translate is off.
Inputs base() {
    Inputs in;
    in.expandedSize = QSizeF(600, 216);
    in.collapsedWidth = 200;
    in.collapsedHeight = 32;
    // What a closed island gains when it has something to show: 200 + 130 = 330 wide.
    in.compactExtend = 130;
    return in;
}

// Sets only the peek and its kind. Details such as a music title or a capture's data stay unset,
// and those change which pane appears.
Inputs peek(PeekKind kind) {
    Inputs in = base();
    in.peeking = true;
    in.peekKind = kind;
    return in;
}

// One row of the table: a change made to a fresh base() and whether the island should then be
// open.
struct OpenCase {
    const char* name;
    std::function<void(Inputs&)> set;
    bool open;
};

TEST(IslandOpen, EveryReasonOpensTheIslandButTheChargePeek) {
    // Each row sets one reason on its own, so a reason that stops working cannot hide behind
    // another. The charge peek is the exception because it is drawn in the closed island.
    const OpenCase cases[] = {
        {"nothing", [](Inputs&) {}, false},
        {"hovering", [](Inputs& in) { in.hovering = true; }, true},
        {"water peek", [](Inputs& in) { in.peeking = true, in.peekKind = PeekKind::water; }, true},
        {"charge peek", [](Inputs& in) { in.peeking = true, in.peekKind = PeekKind::charge; },
         false},
        {"file drag", [](Inputs& in) { in.dragOver = true; }, true},
        {"preview", [](Inputs& in) { in.forcePreviewOpen = true; }, true},
        {"hot key", [](Inputs& in) { in.manualOpen = true; }, true},
        {"translate flash", [](Inputs& in) { in.translateFlash = true; }, true},
        {"screenshot flash", [](Inputs& in) { in.screenshotFlash = true; }, true},
        {"dragging out of the tray", [](Inputs& in) { in.trayDraggingOut = true; }, true},
        {"quick upload", [](Inputs& in) { in.quickUploadCount = 1; }, true},
        {"welcome", [](Inputs& in) { in.welcomeActive = true; }, true},
    };
    for (const auto& c : cases) {
        // Built anew for each row; otherwise a reason set by one row would still hold in the next.
        Inputs in = base();
        c.set(in);
        EXPECT_EQ(present(in).open, c.open) << c.name;
    }
}

struct SizeCase {
    const char* name;
    std::function<void(Inputs&)> set;
    QSizeF size;
};

TEST(IslandSize, FirstRowThatAppliesWins) {
    // Makes a change that hovers the island on the given tab with all the sized tools switched on.
    // Without the switches a tool that is off would fall back to the nook size, and its own size
    // would go untested.
    auto open = [](PanelTab tab) {
        return [tab](Inputs& in) {
            in.hovering = true;
            in.tab = tab;
            in.calculatorEnabled = in.translateEnabled = in.mirrorEnabled = true;
            in.focusToolEnabled = in.clipboardEnabled = in.eqEnabled = in.pokemonEnabled = true;
        };
    };
    const SizeCase cases[] = {
        {"plainly closed", [](Inputs&) {}, {200, 32}},
        {"welcome beats a peek",
         [](Inputs& in) {
             // Both are active: the water peek alone would give 360 × 216, so 480 × 240 shows that
             // the welcome is looked at first.
             in.welcomeActive = true, in.peeking = true, in.peekKind = PeekKind::water;
         },
         {480, 240}},
        {"one upload", [](Inputs& in) { in.quickUploadCount = 1; }, {360, 164}},
        {"five uploads", [](Inputs& in) { in.quickUploadCount = 5; }, {360, 264}},
        {"music peek",
         [](Inputs& in) {
             // The title is needed for this row to apply; the case at the end of the table leaves
             // it out and gets another size.
             in.peeking = true, in.peekKind = PeekKind::music, in.musicTitle = "Song";
         },
         {420, 216}},
        {"water peek beats the open tab",
         [](Inputs& in) {
             // The Pokemon tab would take 720 × 520. Without hovering the chosen tab has no say,
             // and the peek decides the size.
             in.peeking = true, in.peekKind = PeekKind::water, in.tab = PanelTab::pokemon;
         },
         {360, 216}},
        {"agent peek as wide as its lines need",
         [](Inputs& in) {
             // Lines of 399.2 lead to a width of 498: room beside the text is added, and the
             // result is a whole number.
             in.peeking = true, in.peekKind = PeekKind::agent, in.agentPeekContentWidth = 399.2;
         },
         {498, 216}},
        {"agent peek with short lines",
         [](Inputs& in) {
             // Lines of 150 would need far less, but 360 is the narrowest an agent peek gets.
             in.peeking = true, in.peekKind = PeekKind::agent, in.agentPeekContentWidth = 150;
         },
         {360, 216}},
        {"agent peek with long lines is at most as wide as the open island",
         [](Inputs& in) {
             // Lines of 900 would outgrow the island, so the width stops at the 600 of
             // expandedSize.
             in.peeking = true, in.peekKind = PeekKind::agent, in.agentPeekContentWidth = 900;
         },
         {600, 216}},
        {"calculator", open(PanelTab::calculator), {400, 500}},
        {"translate", open(PanelTab::translate), {480, 320}},
        {"mirror", open(PanelTab::mirror), {480, 360}},
        {"focus", open(PanelTab::focus), {380, 200}},
        {"clipboard", open(PanelTab::clipboard), {440, 320}},
        {"equaliser", open(PanelTab::equalizer), {560, 380}},
        {"pokemon", open(PanelTab::pokemon), {720, 520}},
        {"calculator switched off takes the nook size",
         [&](Inputs& in) { open(PanelTab::calculator)(in), in.calculatorEnabled = false; },
         {600, 216}},
        {"nook", open(PanelTab::nook), {600, 216}},
        {"aquarium", open(PanelTab::aquarium), {600, 216}},
        {"with a built-in notch the tabs grow",
         [&](Inputs& in) { open(PanelTab::calculator)(in), in.deviceNotch = QSizeF(185, 32); },
         {565, 500}},
        {"closed and wide with music", [](Inputs& in) { in.musicTitle = "Song"; }, {330, 32}},
        {"music peek without a title neither opens the peek nor widens",
         [](Inputs& in) {
             // Without a title the 420 wide music size does not apply. The peek still opens the
             // island, so the size falls through to the 600 × 216 of the nook.
             in.peeking = true, in.peekKind = PeekKind::music, in.musicEnabled = true;
         },
         {600, 216}},
    };
    for (const auto& c : cases) {
        Inputs in = base();
        c.set(in);
        EXPECT_EQ(present(in).size, c.size) << c.name;
    }
}

TEST(IslandSize, OutlineFollowsOpen) {
    // Opening changes the first two numbers, from 11 to 30 and from 20 to 44, while the third
    // stays at 16. Hovering is enough to bring this about.
    Inputs in = base();
    EXPECT_EQ(present(in).outline, (Outline{11, 20, 16}));
    in.hovering = true;
    EXPECT_EQ(present(in).outline, (Outline{30, 44, 16}));
}

// Content and width are expected separately, because a pet widens the closed island without being
// compact content.
struct CompactCase {
    const char* name;
    std::function<void(Inputs&)> set;
    CompactContent content;
    bool wide;
};

TEST(CompactIsland, ChargeBeatsMusicBeatsSlotsBeatsAgent) {
    // Taken together the rows put an agent on either side of music: one that waits displaces it,
    // one that is merely active yields to it but still hides the slots.
    const CompactCase cases[] = {
        {"nothing", [](Inputs&) {}, CompactContent::none, false},
        {"charge while music plays",
         [](Inputs& in) {
             // A charge peek does not open the island, so it has to show in the closed one, where
             // it goes before the music that is playing.
             in.peeking = true, in.peekKind = PeekKind::charge, in.musicTitle = "Song";
         },
         CompactContent::charge, true},
        {"music", [](Inputs& in) { in.musicTitle = "Song"; }, CompactContent::music, true},
        {"music switched off", [](Inputs& in) { in.musicTitle = "Song", in.musicEnabled = false; },
         CompactContent::none, false},
        {"a waiting agent displaces music",
         [](Inputs& in) {
             // The waiting count makes the difference: the next row has an active agent but none
             // waiting, and there music wins.
             in.musicTitle = "Song", in.agentWaitingCount = 1, in.agentHasActive = true;
         },
         CompactContent::agent, true},
        {"an active agent yields to music",
         [](Inputs& in) { in.musicTitle = "Song", in.agentHasActive = true; },
         CompactContent::music, true},
        {"slots on a quiet island", [](Inputs& in) { in.compactSlotLeft = CompactSlot::clock; },
         CompactContent::slotRow, true},
        {"an active agent hides the slots",
         [](Inputs& in) { in.compactSlotLeft = CompactSlot::clock, in.agentHasActive = true; },
         CompactContent::agent, true},
        {"slots without the compact island",
         [](Inputs& in) {
             // The slots depend on the compact island's switch, so a chosen clock alone does not
             // widen the island.
             in.compactSlotLeft = CompactSlot::clock, in.compactIslandEnabled = false;
         },
         CompactContent::none, false},
        {"agent monitor switched off",
         [](Inputs& in) { in.agentWaitingCount = 2, in.agentMonitorEnabled = false; },
         CompactContent::none, false},
        {"open island shows no compact content",
         [](Inputs& in) { in.musicTitle = "Song", in.hovering = true; }, CompactContent::none,
         false},
        {"a battery slot without a battery draws nothing",
         [](Inputs& in) { in.compactSlotRight = CompactSlot::battery, in.hasBattery = false; },
         CompactContent::none, false},
        {"beside another slot it is only left empty",
         [](Inputs& in) {
             // The row is drawn as soon as one of its slots has something to show. The clock
             // provides that here, while in the case before a battery slot without a battery stood
             // alone and gave no row.
             in.compactSlotLeft = CompactSlot::clock, in.compactSlotRight = CompactSlot::battery,
             in.hasBattery = false;
         },
         CompactContent::slotRow, true},
        {"a battery slot with a battery",
         [](Inputs& in) { in.compactSlotRight = CompactSlot::battery; }, CompactContent::slotRow,
         true},
        {"a pet without a selected pack does not widen", [](Inputs& in) { in.petEnabled = true; },
         CompactContent::none, false},
        {"a pet alone widens", [](Inputs& in) { in.petEnabled = true, in.petPackSelected = true; },
         CompactContent::none, true},
    };
    for (const auto& c : cases) {
        Inputs in = base();
        c.set(in);
        const Presentation p = present(in);
        EXPECT_EQ(p.compact, c.content) << c.name;
        EXPECT_EQ(p.wide, c.wide) << c.name;
    }
}

// Pane and key are expected separately, as they can differ: with the file tray off the pane is the
// nook, but the key stays "khay" after the chosen tab.
struct PaneCase {
    const char* name;
    std::function<void(Inputs&)> set;
    Pane pane;
    const char* key;
};

TEST(IslandPane, PrecedenceAndKeys) {
    // Unlike the helper in the size test this leaves the tool switches at their defaults. That is
    // why translate falls back to the nook here unless a row enables it.
    auto hover = [](PanelTab tab) {
        return [tab](Inputs& in) {
            in.hovering = true, in.tab = tab;
        };
    };
    const PaneCase cases[] = {
        {"welcome first", [](Inputs& in) { in.welcomeActive = true, in.quickUploadCount = 2; },
         Pane::welcome, "welcome"},
        {"quick upload", [](Inputs& in) { in.quickUploadCount = 2, in.peeking = true; },
         Pane::quickUpload, "quick-upload"},
        {"capture peek",
         [](Inputs& in) {
             // The flag says that the capture's details are there. Without it the next case gets
             // the music pane under the same "peek-pokemon" key, so the details can later replace
             // the content without a change of key.
             in.peeking = true, in.peekKind = PeekKind::pokemon, in.hasPokemonPeek = true;
         },
         Pane::pokemonPeek, "peek-pokemon"},
        {"capture peek without its payload shows the player",
         [](Inputs& in) { in.peeking = true, in.peekKind = PeekKind::pokemon; }, Pane::musicPeek,
         "peek-pokemon"},
        {"water peek", [](Inputs& in) { in.peeking = true, in.peekKind = PeekKind::water; },
         Pane::waterPeek, "peek-water"},
        {"agent peek", [](Inputs& in) { in.peeking = true, in.peekKind = PeekKind::agent; },
         Pane::agentPeek, "peek-agent"},
        {"music peek",
         [](Inputs& in) {
             in.peeking = true, in.peekKind = PeekKind::music, in.musicTitle = "Song";
         },
         Pane::musicPeek, "peek-music"},
        {"hovering during a water peek shows the tab",
         [](Inputs& in) {
             // Hovering outranks a running peek when the pane is chosen, so the pointer's arrival
             // brings up the selected tab.
             in.peeking = true, in.peekKind = PeekKind::water, in.hovering = true;
             in.tab = PanelTab::bluetooth;
         },
         Pane::bluetooth, "bluetooth"},
        {"nook", hover(PanelTab::nook), Pane::nook, "nook"},
        {"tray", hover(PanelTab::khay), Pane::khay, "khay"},
        {"tray switched off falls back to the nook",
         [&](Inputs& in) { hover(PanelTab::khay)(in), in.fileTrayEnabled = false; }, Pane::nook,
         "khay"},
        {"aquarium is always the nook", hover(PanelTab::aquarium), Pane::nook, "aquarium"},
        {"translate switched off", hover(PanelTab::translate), Pane::nook, "translate"},
        {"translate",
         [&](Inputs& in) { hover(PanelTab::translate)(in), in.translateEnabled = true; },
         Pane::translate, "translate"},
        {"pokemon", hover(PanelTab::pokemon), Pane::pokemon, "pokemon"},
    };
    for (const auto& c : cases) {
        Inputs in = base();
        c.set(in);
        const Presentation p = present(in);
        EXPECT_EQ(p.pane, c.pane) << c.name;
        EXPECT_EQ(p.paneKey, QString::fromLatin1(c.key)) << c.name;
    }
}

TEST(IslandPane, FileDragRemovesThePaneAndHoverControlsBelongToTheHoveredIsland) {
    Inputs in = base();
    // A drag opens the island but takes its pane away, so open and paneShown must not be taken for
    // the same thing.
    in.dragOver = true;
    Presentation p = present(in);
    EXPECT_TRUE(p.open);
    EXPECT_FALSE(p.paneShown);
    EXPECT_FALSE(p.hoverControls);

    in = peek(PeekKind::water);
    // A peek is open and has a pane, yet everything meant for the pointer stays off because nobody
    // hovers.
    p = present(in);
    EXPECT_TRUE(p.paneShown);
    EXPECT_FALSE(p.hoverControls) << "no header, buttons or dial during a peek";
    EXPECT_FALSE(p.dialShown);
    EXPECT_FALSE(p.statusLive);

    in = base();
    in.hovering = true;
    p = present(in);
    EXPECT_TRUE(p.hoverControls);
    EXPECT_TRUE(p.dialShown);
    EXPECT_TRUE(p.statusLive);
    // Hovering stays on and only the tab changes, so the dial and the live status depend on the
    // pane as well as on the pointer.
    in.tab = PanelTab::calculator;
    p = present(in);
    EXPECT_FALSE(p.dialShown) << "the dial is for the nook and Bluetooth panes";
    EXPECT_FALSE(p.statusLive);
    in.tab = PanelTab::bluetooth;
    EXPECT_TRUE(present(in).dialShown);

    // Still hovering on the Bluetooth tab, where the dial was just shown; the welcome overrides
    // both and takes the controls away.
    in.welcomeActive = true;
    p = present(in);
    EXPECT_FALSE(p.hoverControls);
    EXPECT_FALSE(p.clusterLive);
    EXPECT_FALSE(p.dialShown);
}

TEST(IslandBackgroundFlags, IdleIslandDrawsNothingAndCompactFxFollowsTheSetting) {
    Inputs in = base();
    Presentation p = present(in);
    EXPECT_TRUE(p.plainlyClosed);
    EXPECT_FALSE(p.backgroundPlaying);
    EXPECT_TRUE(p.backgroundFx);
    // A title alone widens the island, so it is no longer plainly closed, and the two background
    // flags change places: playing goes on and fx goes off.
    in.musicTitle = "Song";
    p = present(in);
    EXPECT_FALSE(p.plainlyClosed);
    EXPECT_FALSE(p.backgroundFx) << "a wide closed island runs fx only when asked (view adds it)";
    EXPECT_TRUE(p.backgroundPlaying);
}

TEST(TabHeader, EntriesFollowOrderSwitchesAndTheOpenPane) {
    // The order handed in is the user's. Entries keep it behind the nook button, and tools that
    // are not enabled drop out without leaving a gap.
    const ToolTabList order{ToolTab::translate, ToolTab::fileTray, ToolTab::calculator,
                            ToolTab::aquarium};
    auto only = [](std::initializer_list<ToolTab> on) {
        // The list is copied into a set the predicate owns, as an initializer_list does not keep
        // its elements alive after the call.
        return [set = QList<ToolTab>(on)](ToolTab tab) {
            return set.contains(tab);
        };
    };
    // Reduces the entries to their panes for comparison. Tool tabs and panes are different enums:
    // the file tray tool appears as the khay pane.
    auto panes = [](const QList<HeaderEntry>& entries) {
        QList<PanelTab> out;
        for (const auto& e : entries)
            out << e.pane;
        return out;
    };

    EXPECT_TRUE(headerEntries(order, PanelTab::nook, false, only({})).isEmpty())
        << "no enabled tool tab: no header at all";

    const auto nook =
        headerEntries(order, PanelTab::nook, false, only({ToolTab::translate, ToolTab::fileTray}));
    // Translate comes before the tray, as in the given order. With the tray open, in the next
    // check, translate disappears although it is still enabled.
    EXPECT_EQ(panes(nook), (QList<PanelTab>{PanelTab::nook, PanelTab::translate, PanelTab::khay}));
    EXPECT_EQ(panes(headerEntries(order, PanelTab::khay, false,
                                  only({ToolTab::translate, ToolTab::fileTray}))),
              (QList<PanelTab>{PanelTab::nook, PanelTab::khay}));

    // Asking for icons affects the tool entries only. Their tooltip then repeats the title, while
    // the same tool without icons gets no tooltip.
    const auto icons = headerEntries(order, PanelTab::nook, true, only({ToolTab::fileTray}));
    ASSERT_EQ(icons.size(), 2);
    EXPECT_FALSE(icons[0].iconable) << "the nook button keeps its title";
    EXPECT_TRUE(icons[0].tooltip.isEmpty());
    EXPECT_TRUE(icons[1].iconable);
    EXPECT_EQ(icons[1].icon, "tray.fill");
    EXPECT_EQ(icons[1].tooltip, icons[1].title);
    EXPECT_TRUE(headerEntries(order, PanelTab::nook, false, only({ToolTab::fileTray}))[1]
                    .tooltip.isEmpty());
}

// The header (47 in from the leading side with the open radius of 30) and the cluster (43
// in from the trailing side) show once the growing island holds both with 8 between, or
// once it has reached its width.
TEST(TabHeader, HeaderAndClusterWaitForRoomWhileTheIslandGrows) {
    struct Case {
        const char* name;
        double width;
        double target;
        double header;
        double cluster;
        bool fit;
    };
    // The limit follows from 47 + 150 + 8 + 180 + 43 = 428, so a growing island fails at 427 and
    // passes at 428. Once the width has reached its target the sum no longer counts: 300 of 300
    // passes although 428 would be needed. A header of 0 means there is none, and the cluster then
    // fits into 300 on the way to 600.
    const Case cases[] = {
        {"a closed island just opening", 200, 600, 150, 180, false},
        {"one point short", 427, 600, 150, 180, false},
        {"exactly room", 428, 600, 150, 180, true},
        {"grown to its width", 600, 600, 150, 180, true},
        {"overshooting its width", 620, 600, 150, 180, true},
        {"a full-width island too narrow for both keeps them", 300, 300, 150, 180, true},
        {"no header: the cluster alone", 300, 600, 0, 180, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerAndClusterFit(c.width, c.target, 30, c.header, c.cluster), c.fit) << c.name;
}

// The pane slots through an island's life: a new pane while open cross-fades, but a pane
// that opens shows its own content at once and one that closes keeps what it showed, so
// the nook never shows during a peek's or the welcome's arrival or departure.
TEST(IslandPane, SlotsCrossFadeOnlyWhileTheIslandStaysOpen) {
    // The first three values go into update(); the last two are the keys expected in the slots
    // afterwards.
    struct Step {
        const char* name;
        bool shown;
        const char* key;
        Pane pane;
        const char* front; // key of the front slot afterwards
        const char* back;  // key of the other slot afterwards
    };
    // The rows form one story and cannot be reordered, since each starts from the slots the row
    // before left behind. From welcome to nook while open, the nook moves to the front and the
    // welcome to the back, ready to fade. When the pointer leaves the tray, both slots stay as
    // they are.
    const Step steps[] = {
        {"closed on the nook", false, "nook", Pane::nook, "", ""},
        {"a music peek opens", true, "peek-music", Pane::musicPeek, "peek-music", ""},
        {"the peek ends, the island closes", false, "nook", Pane::nook, "peek-music", ""},
        {"the welcome opens", true, "welcome", Pane::welcome, "welcome", ""},
        {"started with the pointer on it: the nook", true, "nook", Pane::nook, "nook", "welcome"},
        {"a tab", true, "khay", Pane::khay, "khay", "nook"},
        {"the pointer leaves", false, "khay", Pane::khay, "khay", "nook"},
        {"a capture peek before its details", true, "peek-pokemon", Pane::musicPeek, "peek-pokemon",
         ""},
        {"its details arrive", true, "peek-pokemon", Pane::pokemonPeek, "peek-pokemon", ""},
        {"closing, the tab returns to the nook", false, "nook", Pane::nook, "peek-pokemon", ""},
        {"hovered again: the nook", true, "nook", Pane::nook, "nook", ""},
    };
    // Created once outside the loop, because the state carried from step to step is what is being
    // tested.
    PaneSlots panes;
    for (const Step& s : steps) {
        panes.update(s.shown, QString::fromLatin1(s.key), s.pane);
        EXPECT_EQ(panes.frontSlot().key, QString::fromLatin1(s.front)) << s.name;
        EXPECT_EQ(panes.backSlot().key, QString::fromLatin1(s.back)) << s.name;
        // The pane is compared only while shown. On closing, the step already names the next pane,
        // usually the nook, while the front slot deliberately keeps the old one. While open, a
        // pane that changes under the same key, as when the capture's details arrive, must still
        // reach the front slot.
        if (s.shown) {
            EXPECT_EQ(panes.frontSlot().pane, s.pane) << s.name;
        }
    }
}

// A help text goes centred under its control, inside the walls (30 in from each side of
// a 600 × 216 island, and 6 more), above the control where it would leave the bottom, and
// narrowed to the room between the walls.
TEST(HelpTexts, StayBetweenTheWalls) {
    // The walls stand at 30 + 6 = 36 from each side, so a help text may reach from 36 to 564, a
    // room of 528.
    const QRectF island(0, 0, 600, 216);
    struct Case {
        const char* name;
        QRectF anchor;
        QSizeF tip;
        QRectF expected;
    };
    // The first control has its centre at 300, so a text 100 wide starts at 250, and 3 below the
    // control's bottom edge of 30 gives 33. The drop's centre of 535 would carry a 260 wide text
    // to 665, so it is pushed back to 564 - 260 = 304. Near the bottom 206 + 3 + 20 = 229 would
    // pass 216, so the text goes above, at 180 - 3 - 20 = 157.
    const Case cases[] = {
        {"centred under a control in the middle", {280, 10, 40, 20}, {100, 20}, {250, 33, 100, 20}},
        {"the water drop at the right end", {520, 10, 30, 20}, {260, 20}, {304, 33, 260, 20}},
        {"a tab at the left end", {50, 6, 24, 24}, {120, 20}, {36, 33, 120, 20}},
        {"a control near the bottom: above it", {280, 180, 26, 26}, {100, 20}, {243, 157, 100, 20}},
        {"wider than the room: narrowed", {280, 10, 40, 20}, {700, 20}, {36, 33, 528, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooltipRect(c.anchor, c.tip, island, 30), c.expected) << c.name;
}

} // namespace
} // namespace nimbrel::island
