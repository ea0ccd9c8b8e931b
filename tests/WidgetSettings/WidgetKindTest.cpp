// The widget kinds, their groups and the Widgets page's rules.
#include "app/WidgetSettings/WidgetKind.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "app/WidgetSettings/WidgetsPageModel.h"
#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using K = WidgetKind;

TEST(WidgetKind, RawValuesAreTheIdentity) {
    const QList<K> kinds = allCases<K>();
    // Pins the number of kinds, so adding or removing one fails here until the count is changed
    // too.
    ASSERT_EQ(kinds.size(), 22);
    for (K kind : kinds) {
        // A round trip from kind to text and back. A text that no kind has gives an empty result,
        // which never equals a kind.
        EXPECT_EQ(fromRawValue<K>(rawValue(kind)), kind) << rawValue(kind).toStdString();
        EXPECT_FALSE(WidgetKindInfo::icon(kind).isEmpty());
        EXPECT_FALSE(WidgetKindInfo::nameKey(kind).isEmpty());
    }
    // Literal texts are pinned as well, because the round trip would still pass if a raw value
    // were changed.
    EXPECT_EQ(rawValue(K::clipboard), QStringLiteral("Lịch sử Clipboard"));
    EXPECT_EQ(rawValue(K::equalizer), QStringLiteral("EQ"));
    // The English name is no raw value.
    EXPECT_FALSE(fromRawValue<K>(QStringLiteral("Music")));
    EXPECT_EQ(fromRawValue<K>(QStringLiteral("Nhạc")), K::music);
}

TEST(WidgetKind, GroupsInPageOrder) {
    const auto& groups = widgetGroups();
    // The order is part of the contract: the page addresses groups by their index, 0 to 2.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].labelKey, QStringLiteral("widgets.group.onisland"));
    EXPECT_EQ(groups[0].items.first(), K::music);
    EXPECT_EQ(groups[0].items.last(), K::pokemon);
    EXPECT_EQ(groups[1].items, QList<K>{K::charge});
    EXPECT_EQ(groups[2].items.first(), K::fileTray);
    EXPECT_EQ(groups[2].items.last(), K::aquarium);
    // Every kind but the status corner stands in a group; Pokémon in two.
    for (K kind : allCases<K>()) {
        // Counts entries over all groups, so a kind listed twice inside one group is caught just
        // like one listed in two.
        int in = 0;
        for (const WidgetGroup& group : groups)
            in += group.items.count(kind);
        EXPECT_EQ(in, kind == K::statusCorner ? 0
                      : kind == K::pokemon    ? 2
                                              : 1)
            << rawValue(kind).toStdString();
    }
}

TEST(WidgetKind, AvailabilityFollowsTheEqualiserBackendAndNeverTheAquarium) {
    bool pipewire = false;
    // Captures the flag by reference. Flipping it between two calls shows that the answer is asked
    // for each time and not remembered.
    const std::function<bool()> backend = [&] {
        return pipewire;
    };
    EXPECT_FALSE(WidgetKindInfo::available(K::equalizer, backend));
    pipewire = true;
    EXPECT_TRUE(WidgetKindInfo::available(K::equalizer, backend));
    // With no backend function to ask, the equaliser counts as unavailable, whereas the mirror
    // does not depend on one.
    EXPECT_FALSE(WidgetKindInfo::available(K::equalizer, {}));
    EXPECT_FALSE(WidgetKindInfo::available(K::aquarium, backend));
    EXPECT_TRUE(WidgetKindInfo::available(K::mirror, {}));
}

// Puts a page model on top of live settings and an empty registry. The page is declared last and
// so destroyed first, before the two objects it was given. Tests drive it through its public calls
// and read the result from its rows, its signals and the settings.
class WidgetsPageTest : public test::SettingsFixture {
protected:
    WidgetsPageTest() {
        page.setSettings(settings.get());
        page.setRegistry(&registry);
    }
    // The page hands its rows out as variant maps with the kind as an int; this turns them back
    // into kinds in the order shown.
    QList<K> rowKinds() const {
        QList<K> kinds;
        for (const QVariant& row : page.rows())
            kinds.append(K(row.toMap().value("kind").toInt()));
        return kinds;
    }
    // Looks only through the rows of the current group, so select the right group first. Without a
    // match the map is empty, and its values then read as false or 0.
    QVariantMap rowOf(K kind) const {
        for (const QVariant& row : page.rows())
            if (row.toMap().value("kind").toInt() == int(kind))
                return row.toMap();
        return {};
    }

    std::unique_ptr<Settings> settings = live();
    WidgetPaneRegistry registry;
    WidgetsPageModel page;
};

TEST_F(WidgetsPageTest, GroupSwitchingKeepsOrReplacesTheSelection) {
    EXPECT_EQ(page.group(), 0);
    EXPECT_EQ(page.selected(), K::music);
    EXPECT_TRUE(rowOf(K::music).value("selected").toBool());
    // Counts pane changes, to tell a selection that was replaced from one that was kept.
    QSignalSpy pane(&page, &WidgetsPageModel::paneChanged);

    // Each row starts from where the one before left off. Music is not in group 1, so the first
    // member, charge, takes over; asking for group 2 a second time changes nothing and must not
    // signal.
    const struct {
        int group;
        K selected;
        bool newPane;
    } rows[] = {
        {1, K::charge, true},   // Notifications: its only member
        {2, K::fileTray, true}, // Tools after that
        {2, K::fileTray, false},
        {0, K::music, true},
    };
    for (const auto& row : rows) {
        const int before = pane.count();
        page.selectGroup(row.group);
        EXPECT_EQ(page.group(), row.group);
        EXPECT_EQ(page.selected(), row.selected);
        // Compares the counts before and after, so it does not matter how many signals one switch
        // sends.
        EXPECT_EQ(pane.count() > before, row.newPane) << row.group;
        EXPECT_EQ(rowKinds(), widgetGroups()[row.group].items);
    }
    // Pokémon stands in both groups: switching keeps it.
    page.select(int(K::pokemon));
    // The page is back in group 0 here, and selecting Pokémon has already sent its signal, so only
    // the group switch is measured.
    const int before = pane.count();
    page.selectGroup(2);
    EXPECT_EQ(page.selected(), K::pokemon);
    EXPECT_EQ(pane.count(), before);
    page.selectGroup(9); // no such group
    EXPECT_EQ(page.group(), 2);
}

TEST_F(WidgetsPageTest, ThePokemonSwitchMeansTheTileOnTheIslandAndTheGameAmongTheTools) {
    // The same call writes a different flag depending on the group shown. In group 0 it clears
    // pokemonWidgetEnabled; after selectGroup(2) it clears pokemonEnabled.
    page.setKindEnabled(int(K::pokemon), false);
    EXPECT_FALSE(settings->pokemonWidgetEnabled());
    EXPECT_TRUE(settings->pokemonEnabled());
    page.selectGroup(2);
    // Still on, because the first call left the flag behind this row alone.
    EXPECT_TRUE(rowOf(K::pokemon).value("on").toBool());
    page.setKindEnabled(int(K::pokemon), false);
    EXPECT_FALSE(settings->pokemonEnabled());
}

TEST_F(WidgetsPageTest, SwitchesWriteTheirOwnFlagOnly) {
    page.setKindEnabled(int(K::water), true);
    EXPECT_TRUE(settings->waterWidgetEnabled());
    // Showing the water widget and being reminded are separate flags; the switch must not turn on
    // the second.
    EXPECT_FALSE(settings->waterReminderEnabled());
    page.setKindEnabled(int(K::charge), false);
    EXPECT_FALSE(settings->chargeNotifyEnabled());
    page.setKindEnabled(int(K::equalizer), true);
    EXPECT_TRUE(settings->eqEnabled());
    EXPECT_TRUE(page.kindEnabled(int(K::equalizer)));
}

TEST_F(WidgetsPageTest, UnavailableKindsCanBeNeitherSwitchedNorSelected) {
    // Takes the equaliser's backend away through the fixture, while the aquarium is unavailable
    // without any help.
    equalizerAvailable = false;
    page.selectGroup(2);
    for (K kind : {K::aquarium, K::equalizer}) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        EXPECT_FALSE(rowOf(kind).value("available").toBool());
        page.select(int(kind));
        // The file tray was selected by the switch to group 2; a refused select leaves that choice
        // in place.
        EXPECT_EQ(page.selected(), K::fileTray);
        page.setKindEnabled(int(kind), true);
    }
    EXPECT_FALSE(settings->aquariumEnabled());
    EXPECT_FALSE(settings->eqEnabled());
    // A feature may answer for its kind itself.
    registry.registerAvailability(K::equalizer, [] { return true; });
    // The backend is still off, so the true can only come from the registered function, which
    // takes precedence over the built-in answer.
    EXPECT_TRUE(rowOf(K::equalizer).value("available").toBool());
}

TEST_F(WidgetsPageTest, PanesComeFromTheRegistryElseTheComingSoonPlaceholder) {
    // Nothing is registered yet, so even the initially selected kind falls back to the
    // placeholder, which is still given its kind and the settings.
    EXPECT_EQ(page.paneUrl(), WidgetPaneRegistry::comingSoonUrl());
    EXPECT_EQ(page.paneProperties().value("kind").toInt(), int(K::music));
    EXPECT_EQ(page.paneProperties().value("settings").value<QObject*>(), settings.get());

    QSignalSpy pane(&page, &WidgetsPageModel::paneChanged);
    int made = 0;
    registry.registerPane(K::music, {QUrl(QStringLiteral("qrc:/x/MusicPane.qml")), [&] {
                                         ++made;
                                         return QVariantMap{{"store", 7}};
                                     }});
    // Registering a pane for the selected kind has to signal by itself, since the selection does
    // not change.
    EXPECT_GE(pane.count(), 1);
    EXPECT_EQ(page.paneUrl(), QUrl(QStringLiteral("qrc:/x/MusicPane.qml")));
    // Read once into a local: the count of 1 below then shows that neither registering the pane
    // nor reading its URL ran the callable.
    const QVariantMap properties = page.paneProperties();
    EXPECT_EQ(properties.value("store").toInt(), 7);
    // The callable's map adds to the standard properties and does not replace them.
    EXPECT_EQ(properties.value("settings").value<QObject*>(), settings.get());
    EXPECT_EQ(made, 1) << "the further properties are made when the pane is built";

    // Charge has no pane registered, so the placeholder returns although music now has one.
    page.selectGroup(1);
    EXPECT_EQ(page.paneUrl(), WidgetPaneRegistry::comingSoonUrl());
}

} // namespace
} // namespace nimbrel
