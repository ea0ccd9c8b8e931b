// The forgiving reader of the settings document: kinds, clamps, lists, grid, quick links.

#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace nimbrel::test {
namespace {

using SettingsLoad = SettingsFixture;

// A marker for the expected column, not a value to be stored. The loop below replaces it with what
// the model held before the call, so a row for a refused value need not repeat the default.
const QVariant kUnchanged = QVariant::fromValue(QStringLiteral("<unchanged>"));

// Splits accented letters into a base letter and combining marks: the text looks the same on
// screen but differs code unit by code unit. The rows using it expect the model's own spelling
// back, so names must match across normal forms while a difference in case is still refused.
QString nfd(const char* text) {
    return QString::fromUtf8(text).normalized(QString::NormalizationForm_D);
}

// Applies {key: stored} to a pristine model and compares the key's written form with the
// expected one (or with the default when the value must be refused).
TEST_F(SettingsLoad, EachKindAcceptsAndRefusesExactly) {
    // NaN is neither below nor above a bound, so what a clamp makes of it hangs on the order of
    // its comparisons. The rows pin the upper bound: 12 for eqPreamp, 1 for eqBalance, 2 for an
    // app's volume.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* key;
        // The C++ type of the literal is part of the case: 0LL makes an integer variant, 1.0 a
        // real and "4" a text. For quickLinksPerRow the whole real 4.0 passes, while 4.5, "4" and
        // true are refused.
        QVariant stored;
        // Out of range does not mean the same for each key: nookPerPage 7 is pulled back to 3, but
        // translateKeyCode 65536 is refused, not cut to 65535. An integer given to a real setting
        // must also fit a double exactly; 2^53 + 1 = 9007199254740993 does not, so panelWidth
        // keeps its value.
        QVariant expected;
    } cases[] = {
        {"enabled", false, false},
        {"enabled", 0LL, false},
        {"enabled", 1.0, kUnchanged}, // true is the default: 1.0 reads as true
        {"hoverShake", 0.0, false},
        {"enabled", 2LL, kUnchanged},
        {"hoverShake", "false", kUnchanged},
        {"quickLinksPerRow", 4.0, 4LL},
        {"quickLinksPerRow", 4.5, kUnchanged},
        {"quickLinksPerRow", 9LL, 9LL},
        {"quickLinksPerRow", "4", kUnchanged},
        {"quickLinksPerRow", true, kUnchanged},
        {"agentMaxRows", -3LL, -3LL},
        {"panelWidth", 200LL, 200.0},
        {"panelWidth", 150.5, 150.5},
        {"panelWidth", "200", kUnchanged},
        {"panelWidth", qlonglong((1LL << 53) + 1), kUnchanged},
        // Lengths come back within what a screen shows, the closed island's no smaller than
        // its start-up minimum; the opacity within 0 … 1; the other reals within their
        // controls' ranges.
        {"panelWidth", -1e9, -16384.0},
        {"panelWidth", 550LL, 550.0},
        {"panelWidth", 1e308, 16384.0},
        {"collapsedWidth", 1e308, 16384.0},
        {"collapsedWidth", 400.0, 400.0},
        {"collapsedWidth", -1e308, 21.0},
        {"collapsedHeight", 1000.0, 1000.0},
        {"collapsedHeight", 1e9, 16384.0},
        {"compactExtend", 1e308, 16384.0},
        {"compactExtend", -4.0, 0.0},
        {"opacity", -5LL, 0.0},
        {"opacity", 0.7, 0.7},
        {"opacity", 3.0, 1.0},
        {"vinylSpin", 99.0, 3.0},
        {"gifScale", 0.0, 0.3},
        {"petScale", 0.0, 0.5},
        {"petSpeed", 10.0, 1.75},
        {"petPosX", -1.0, 0.0},
        {"petPosX", 0.25, 0.25},
        {"weatherCity", QString(), QString()},
        {"weatherCity", 5LL, kUnchanged},
        {"translateKeyCode", 65535LL, 65535LL},
        {"translateKeyCode", 65536LL, kUnchanged},
        {"translateKeyCode", -1LL, kUnchanged},
        {"translateModifiers", 0LL, 0LL},
        {"translateModifiers", -1LL, kUnchanged},
        {"language", "pt-BR", "pt-BR"},
        {"language", "pt", kUnchanged},
        {"language", "EN", kUnchanged},
        {"activateMode", nfd("Bấm chuột"), QStringLiteral("Bấm chuột")},
        {"activateMode", QStringLiteral("bấm chuột"), kUnchanged},
        {"activateMode", "Bam chuot", kUnchanged},
        {"clockStyle", QStringLiteral("Kim"), QStringLiteral("Kim")},
        {"digitalTheme", "neon", kUnchanged},
        {"waterTheme", nfd("Hoàng hôn"), QStringLiteral("Hoàng hôn")},
        {"tickerCurrency", "eur", "eur"},
        {"nookPerPage", 0LL, 1LL},
        {"nookPerPage", 7LL, 3LL},
        {"nookPerPage", 2.0, 2LL},
        {"eqPreamp", 15LL, 12.0},
        {"eqPreamp", nan, 12.0},
        {"eqBalance", -3.0, -1.0},
        {"eqBalance", nan, 1.0},
        {"eqWidth", 5.0, 2.0},
        {"eqWidth", -1.0, 0.0},
        {"eqAppVolumes", QVariantMap{{"a", 3.5}, {"b", 1LL}}, QVariantMap{{"a", 2.0}, {"b", 1.0}}},
        {"eqAppVolumes", QVariantMap{{"a", nan}}, QVariantMap{{"a", 2.0}}},
        {"eqAppVolumes", QVariantMap{{"a", 1.0}, {"b", "x"}}, kUnchanged},
        {"eqGains", QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         QVariantList{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0}},
        {"eqGains", QVariantList{20.0, -30LL, 3.0},
         QVariantList{12.0, -12.0, 3.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {"eqGains", QVariantList{1.0, "x"}, kUnchanged},
        {"qcHudStyle", "bars", "bars"},
        {"qcHudStyle", "Pill", kUnchanged},
        {"tickerCoins", QVariantList{}, QVariantList{}},
        {"tickerCoins", QVariantList{"a", 1LL}, kUnchanged},
        {"tickerCoinMeta", QVariantMap{{"a", "A|Alpha"}}, QVariantMap{{"a", "A|Alpha"}}},
        {"tickerCoinMeta", QVariantMap{{"a", 1LL}}, kUnchanged},
        {"islandColor", QVariantList{2LL, -1LL, 0LL, 1LL}, QVariantList{2.0, -1.0, 0.0, 1.0}},
        {"islandColor", QVariantList{0.5, 0.5, 0.5}, kUnchanged},
        {"islandColor", QVariantList{0.5, 0.5, 0.5, 1.0, 1.0}, kUnchanged},
        {"islandColor", QVariantList{"1", "1", "1", "1"}, kUnchanged},
        {"statusOrder", QVariantList{"water", "nope", "date"},
         QVariantList{"water", "date", "clock", "battery", "bluetooth"}},
        {"statusOrder", QVariantList{"water", 3LL}, kUnchanged},
        // A repeated case is kept once: the settings window relies on unique entries.
        {"nookOrder", QVariantList{"Nhạc", "Nhạc"},
         QVariantList{"Nhạc", "Pokémon", "Đồng hồ", "Thời tiết", "Liên kết nhanh", "Nước",
                      "Agent Monitor", "Giá coin", "System Monitor"}},
        {"nookOrder", QVariantList{},
         QVariantList{"Pokémon", "Nhạc", "Đồng hồ", "Thời tiết", "Liên kết nhanh", "Nước",
                      "Agent Monitor", "Giá coin", "System Monitor"}},
        {"toolTabOrder", QVariantList{"pokemon", "fileTray", "pokemon"},
         QVariantList{"pokemon", "fileTray", "clipboard", "calculator", "translate", "focus",
                      "aquarium", "mirror", "equalizer"}},
    };
    // The list rows follow three rules. eqGains always comes back with ten entries: twelve are
    // cut, and 20, -30, 3 become 12, -12, 3 and seven zeros. An order list loses unknown names and
    // gains the missing ones at its end, so "water", "nope", "date" turns into water, date, clock,
    // battery, bluetooth. An element of the wrong kind, such as the 3 in statusOrder, refuses the
    // whole list.
    for (const Case& c : cases) {
        // A new model for each row, since several rows share a key and a value accepted by one
        // would become the "before" of the next.
        auto s = pristine();
        const QVariant before = SettingsStore::document(*s).value(c.key);
        // A one-entry map goes straight to apply, so the stored defaults play no part and the
        // other settings stay as they were made.
        SettingsStore::apply(*s, {{c.key, c.stored}});
        const QVariant after = SettingsStore::document(*s).value(c.key);
        const QVariant expected = c.expected == kUnchanged ? before : c.expected;
        EXPECT_EQ(after, expected) << c.key << " stored " << c.stored.toString().toStdString();
    }
}

// The stored true is of the right kind in both rounds; only the availability differs. The reader
// therefore has to weigh this key against the machine as well as against its kind.
TEST_F(SettingsLoad, EqualiserStaysOffWhereItCannotRun) {
    for (bool available : {false, true}) {
        // Set before the model is made, so that construction and apply both see the same answer.
        equalizerAvailable = available;
        auto s = pristine();
        SettingsStore::apply(*s, {{"eqEnabled", true}});
        EXPECT_EQ(s->eqEnabled(), available);
    }
}

// Listeners of aboutToChange, the debounced save among them, hear about applied keys just as they
// hear about setters. The water date is the exception and changes without the signal.
TEST_F(SettingsLoad, AppliedKeysAnnounceThemselvesButTheWaterDateIsSilent) {
    auto s = pristine();
    QSignalSpy before(s.get(), &Settings::aboutToChange);
    SettingsStore::apply(*s, {{"waterConsumedDate", 0LL}});
    EXPECT_EQ(before.count(), 0);
    // The silent key was still applied: the count of 0 above means no announcement, not a refused
    // value. The stored number counts from the epoch in UTC.
    EXPECT_EQ(s->waterConsumedDate(), QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
    // The model already holds true here, yet the count rises from 0 to 1, because an assignment
    // announces itself even when the value stays the same.
    SettingsStore::apply(*s, {{"enabled", true}});
    EXPECT_EQ(before.count(), 1);
}

TEST_F(SettingsLoad, MissingOrNonMapDocumentChangesNothing) {
    // The invalid variant stands for a missing document and the text for one of the wrong kind.
    // Neither has entries to read, so load must leave the model alone.
    for (const QVariant& stored : {QVariant(), QVariant(QStringLiteral("settings"))}) {
        // Clears the key first, so the round without a document really has none, whatever the
        // store held before.
        defaults.remove(SettingsStore::documentKey);
        if (stored.isValid())
            defaults.setValue(SettingsStore::documentKey, stored);
        // The interface language is global and outlives the model, so each round sets it again to
        // start from the same state.
        setCurrentAppLang(AppLang::vi);
        auto s = pristine();
        const QVariantMap before = SettingsStore::document(*s);
        // Unlike apply, load fetches the document from the store itself, which makes it the place
        // where a missing or non-map document has to be caught.
        SettingsStore::load(*s, defaults);
        EXPECT_EQ(SettingsStore::document(*s), before);
    }
}

// Each entry stands alone: the two good ones take effect although a wrong kind and an unknown key
// sit beside them, and settings without an entry keep their defaults.
TEST_F(SettingsLoad, BadEntriesCostOnlyThemselves) {
    auto s = liveWith({{"panelWidth", 300.0},
                       {"opacity", "very"},                    // wrong kind
                       {"someFutureSetting", QVariantList{1}}, // unknown key
                       {"clockEnabled", false}});              // "language" and the rest missing
    EXPECT_EQ(s->panelWidth(), 300.0);
    EXPECT_EQ(s->opacity(), 1.0);
    EXPECT_FALSE(s->clockEnabled());
    EXPECT_EQ(s->language(), AppLang::de);
    // The unknown key is gone from the next save.
    s->saveNow();
    EXPECT_FALSE(storedDocument().contains("someFutureSetting"));
    // A save writes the full set of stored keys, not just those that were loaded: four entries
    // went in, one of them unknown, and 173 come out.
    EXPECT_EQ(storedDocument().size(), 173);
}

// The position of a key decides when its value is applied relative to the others, so moving a key
// in the table is a change of behaviour and has to be reflected here.
TEST_F(SettingsLoad, KeysApplyInTheLoadersOrder) {
    const QStringList keys = SettingsStore::storedKeys();
    ASSERT_EQ(keys.size(), 173);
    EXPECT_EQ(keys.mid(0, 2), (QStringList{"enabled", "language"}));
    // With 173 keys, index 171 starts the last two. A key appended after them fails this check as
    // well as the count.
    EXPECT_EQ(keys.mid(171), (QStringList{"collapsedWidth", "collapsedHeight"}));
    // indexOf gives -1 for a missing key. The slice would then start at 0 with "enabled" and fail
    // the comparison instead of passing by chance.
    const qsizetype hud = keys.indexOf("qcHudColor");
    EXPECT_EQ(keys.mid(hud + 1, 8),
              (QStringList{"aquariumEnabled", "mirrorEnabled", "pokemonCatchPopupEnabled",
                           "pokemonWidgetEnabled", "pokemonEnabled", "translateEnabled",
                           "focusToolEnabled", "translateFrom"}));
    // This also proves that both keys exist: a missing date would give -1, and a missing amount
    // would ask for the date at 0, where "enabled" sits.
    EXPECT_EQ(keys.indexOf("waterConsumedDate"), keys.indexOf("waterConsumedML") + 1);
}

// Builds one tile in its stored form. The arguments are variants rather than enums and integers so
// that a case can pass an unknown widget name, a size in the wrong case or a place of the wrong
// kind.
QVariantMap tile(const QVariant& w, const QVariant& s, const QVariant& c = {},
                 const QVariant& r = {}) {
    QVariantMap map{{"w", w}, {"s", s}};
    // An argument left out gives a tile without the key, which is a different case from a key
    // holding a bad value, such as the text "x" used as a column below.
    if (c.isValid())
        map.insert("c", c);
    if (r.isValid())
        map.insert("r", r);
    return map;
}

// A tile without its identity. Identities are made anew on load, so expected pages can be written
// down only in terms of widget, size and place.
struct TilePlace {
    NookWidget widget;
    TileSize size;
    qint64 col, row;
    friend bool operator==(const TilePlace&, const TilePlace&) = default;
};
// Keeps the page structure: an empty page becomes an empty inner list, so a page that vanished or
// was added shows up in the comparison.
QList<QList<TilePlace>> places(const GridPages& pages) {
    QList<QList<TilePlace>> out;
    for (const GridPage& page : pages) {
        QList<TilePlace> p;
        for (const IslandTile& t : page)
            p.append({t.widget, t.size, t.col, t.row});
        out.append(p);
    }
    return out;
}

TEST_F(SettingsLoad, GridPagesAreDecodedClampedAndRepaired) {
    using W = NookWidget;
    using S = TileSize;
    struct Case {
        const char* what;
        QVariantList stored;
        // Repair works in steps that the rows trace. Small music grows to square but stays at
        // column 2. A wide clock and a small water tile both start at 0,0, and the water tile
        // moves to column 2, past the clock. Tiles that find no room, such as large beside full,
        // each open a page. A page whose tiles were all dropped remains as an empty page.
        QList<QList<TilePlace>> expected;
    } cases[] = {
        {"unknown widget dropped",
         {QVariantList{tile("Nope", "small", 0LL, 0LL), tile("Pin", "small", 1LL, 0LL),
                       tile("Nhạc", "Small", 1LL, 0LL)}},
         {{}}},
        {"music clamped to square, stored place kept",
         {QVariantList{tile("Nhạc", "small", 2LL, 0LL)}},
         {{{W::music, S::square, 2, 0}}}},
        {"missing places land at 0,0 and a clash is normalised",
         {QVariantList{tile("Đồng hồ", "wide"), tile("Nước", "small", "x", 0.0)}},
         {{{W::clock, S::wide, 0, 0}, {W::water, S::small, 2, 0}}}},
        {"whole reals count as places",
         {QVariantList{tile("Đồng hồ", "small", 5.0, 1.0)}},
         {{{W::clock, S::small, 5, 1}}}},
        {"empty page keeps its place",
         {QVariantList{}, QVariantList{tile("Đồng hồ", "small", 0LL, 0LL)}},
         {{}, {{W::clock, S::small, 0, 0}}}},
        {"tiles that cannot be placed move to a page of their own",
         {QVariantList{tile("Liên kết nhanh", "full"), tile("Liên kết nhanh", "large"),
                       tile("Nhạc", "medium")}},
         {{{W::quickLinks, S::full, 0, 0}},
          {{W::quickLinks, S::large, 0, 0}},
          {{W::music, S::medium, 0, 0}}}},
    };
    for (const Case& c : cases) {
        auto s = pristine();
        // The second key marks the document as one that already knows the game tile. Without it
        // apply may append a page for that tile, and the expected page counts would be off by one.
        SettingsStore::apply(*s, {{"gridPages", c.stored}, {"pokemonWidgetEnabled", true}});
        EXPECT_EQ(places(s->gridPages()), c.expected) << c.what;
        // Checks the layout rules independently of the expected places, so a wrong expectation in
        // the table cannot hide overlapping tiles.
        for (const GridPage& page : s->gridPages())
            EXPECT_TRUE(GridLayout::isValid(page)) << c.what;
    }
}

// Structure is judged more strictly than content. An unknown widget costs one tile, but a page
// that is no list, or a tile that is no map, costs the whole grid, including the good music tile
// in front of it.
TEST_F(SettingsLoad, GridOfTheWrongShapeIsRefusedWhole) {
    for (const QVariantList& stored :
         {QVariantList{QVariantList{tile("Nhạc", "square")}, 3LL},
          QVariantList{QVariantList{tile("Nhạc", "square"), "tile"}}}) {
        auto s = pristine();
        const GridPages before = s->gridPages();
        // The document also lacks pokemonWidgetEnabled, yet the pages must equal the old ones: a
        // refused grid does not get the game page either.
        SettingsStore::apply(*s, {{"gridPages", stored}});
        EXPECT_EQ(s->gridPages(), before);
    }
}

// A document counts as old when it has a grid but no pokemonWidgetEnabled key. Its presence alone
// matters, not its value: false and even "junk" leave the one page at 1, while its absence gives
// 2. A grid that already holds the tile, or has no pages, gains nothing.
TEST_F(SettingsLoad, OldDocumentsGetTheGameTileOnce) {
    const QVariantList onePage{QVariantList{tile("Nhạc", "square", 0LL, 0LL)}};
    struct Case {
        QVariantMap document;
        qsizetype expectedPages;
    } cases[] = {
        {{{"gridPages", onePage}}, 2},
        {{{"gridPages", onePage}, {"pokemonWidgetEnabled", false}}, 1},
        {{{"gridPages", onePage}, {"pokemonWidgetEnabled", "junk"}}, 1},
        {{{"gridPages", QVariantList{QVariantList{tile("Pokémon", "small")}}}}, 1},
        {{{"gridPages", QVariantList{}}}, 0},
    };
    for (const Case& c : cases) {
        auto s = pristine();
        SettingsStore::apply(*s, c.document);
        ASSERT_EQ(s->gridPages().size(), c.expectedPages);
    }
    // The table above counts pages; this part looks at what was added: one square game tile at 0,0
    // on a page after the stored ones.
    auto s = pristine();
    SettingsStore::apply(*s, {{"gridPages", onePage}});
    EXPECT_EQ(places({s->gridPages().last()}),
              (QList<QList<TilePlace>>{{{NookWidget::pokemon, TileSize::square, 0, 0}}}));
}

// A link lacking a needed entry is dropped alone, so three maps give two links. A bad colour is
// milder: three components instead of four make the link fall back to the standard blue.
TEST_F(SettingsLoad, QuickLinksAreDecodedWithFreshIdentities) {
    const QVariantList stored{
        QVariantMap{{"name", "A"},
                    {"url", "https://a"},
                    {"symbol", "star"},
                    {"color", QVariantList{1.0, 0.0, 0.0, 1.0}},
                    {"shortcutName", ""}},
        QVariantMap{{"name", "B"}, {"url", "https://b"}}, // no symbol: dropped
        QVariantMap{{"name", "C"},
                    {"url", "https://c"},
                    {"symbol", "bolt"},
                    {"color", QVariantList{1, 0, 0}}},
    };
    auto s = pristine();
    SettingsStore::apply(*s, {{"quickLinks", stored}});
    // Kept by value, so that it still holds the first identities after the same list is applied
    // again below.
    const QuickLinkList first = s->quickLinks();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].shortcutName, QString(""));
    EXPECT_EQ(first[0].color, QColor::fromRgbF(1, 0, 0, 1));
    // A missing shortcutName reads as no value at all, which the model keeps apart from a name
    // that is present.
    EXPECT_FALSE(first[1].shortcutName.has_value());
    EXPECT_EQ(first[1].color, Settings::standardBlue());

    SettingsStore::apply(*s, {{"quickLinks", stored}});
    EXPECT_NE(s->quickLinks(), first);
    // The same stored list gives new identities each time, so code must not hold on to a link's id
    // across a load.
    EXPECT_NE(s->quickLinks()[0].id, first[0].id);

    // An element that is no map refuses the whole list, and the two links from the previous call
    // stay.
    SettingsStore::apply(*s, {{"quickLinks", QVariantList{"not a map"}}});
    EXPECT_EQ(s->quickLinks().size(), 2);
}

} // namespace
} // namespace nimbrel::test
