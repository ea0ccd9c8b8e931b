// The status corner's texts and rules as plain functions: battery symbol thresholds, the
// clock and date in the interface language, which items show, and the day's water.
#include "app/Island/Status/StatusCornerFormat.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace nimbrel {
namespace {

namespace F = StatusCornerFormat;

// Rows come in neighbouring pairs, one on each side of a switch point. The switches lie halfway
// between two quarters, so 12 still gives battery.0 and 13 gives battery.25, and likewise 37 and
// 38, 62 and 63, 87 and 88. Moving a threshold by a single percent breaks a row. Charging outranks
// the level: 5 % and 100 % both give the bolt symbol.
TEST(StatusBattery, SymbolFollowsTheLevelUnlessCharging) {
    struct Case {
        int percent;
        bool charging;
        const char* symbol;
    };
    const Case cases[] = {
        {0, false, "battery.0"},     {12, false, "battery.0"},      {13, false, "battery.25"},
        {37, false, "battery.25"},   {38, false, "battery.50"},     {62, false, "battery.50"},
        {63, false, "battery.75"},   {87, false, "battery.75"},     {88, false, "battery.100"},
        {100, false, "battery.100"}, {5, true, "battery.100.bolt"}, {100, true, "battery.100.bolt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% charging " << c.charging);
        EXPECT_EQ(F::batterySymbol({c.percent, c.charging, c.charging}), QLatin1String(c.symbol));
    }
    // The text carries the exact percentage; only the symbol is rounded to quarters.
    EXPECT_EQ(F::batteryText({85, false, false}), QStringLiteral("85%"));
}

// Tuesday 10 March 2026, 21:05:07 and 09:05:07 in UTC+7.
const QDateTime kEvening(QDate(2026, 3, 10), QTime(21, 5, 7), QTimeZone(7 * 3600));
// The single-digit hour tells padding apart: the 24-hour form must give "09:05", the 12-hour form
// "9:05:07 AM" without a zero. Both moments carry a fixed offset, so the expected texts don't
// depend on the time zone of the machine running the test.
const QDateTime kMorning(QDate(2026, 3, 10), QTime(9, 5, 7), QTimeZone(7 * 3600));

TEST(StatusClock, FourFormatsInTheInterfaceLanguage) {
    struct Case {
        AppLang lang;
        bool h24;
        bool seconds;
        QDateTime moment;
        const char* text;
    };
    // Seconds that aren't shown are dropped, not rounded in. The hour style and the seconds switch
    // are independent, and the English rows cover the four combinations.
    const Case cases[] = {
        {AppLang::en, true, false, kEvening, "21:05"},
        {AppLang::en, true, false, kMorning, "09:05"},
        {AppLang::en, true, true, kEvening, "21:05:07"},
        {AppLang::en, false, false, kEvening, "9:05 PM"},
        {AppLang::en, false, true, kMorning, "9:05:07 AM"},
        // The day-period marker is the language's own.
        {AppLang::vi, false, false, kEvening, "9:05 CH"},
        {AppLang::vi, false, true, kMorning, "9:05:07 SA"},
        {AppLang::ja, false, false, kEvening, "9:05 午後"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lang.rawValue().toStdString() << " 24h " << c.h24
                                        << " seconds " << c.seconds);
        // The locale comes from localeFor rather than the system, which is what makes the
        // day-period marker follow the interface language.
        EXPECT_EQ(F::clockText(c.moment, F::localeFor(c.lang), c.h24, c.seconds),
                  QString::fromUtf8(c.text));
    }
}

// The weekday, day and month in the order and punctuation of each language, each word
// starting with a capital.
TEST(StatusDate, AbbreviatedWeekdayDayMonthAsTheLanguageWritesThem) {
    struct Case {
        AppLang lang;
        const char* text;
    };
    // One moment serves every row, so the differences are purely the language's. "Mar" opens the
    // Spanish and French texts as the weekday (martes, mardi), but in English it is the month. Day
    // and month also swap places: 10/3 in Vietnamese, 3/10 in Japanese.
    const Case cases[] = {
        {AppLang::vi, "Th 3 10/3"}, {AppLang::en, "Tue, Mar 10"}, {AppLang::zhHans, "3/10 周二"},
        {AppLang::ja, "3/10 (火)"}, {AppLang::ko, "3. 10. (화)"}, {AppLang::es, "Mar 10/3"},
        {AppLang::fr, "Mar. 10/3"}, {AppLang::de, "Di. 10.3."},   {AppLang::ptBR, "Ter. 10/3"},
        {AppLang::ru, "Вт, 10.03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.rawValue().toStdString());
        // Several expected texts hold non-Latin letters, so they are decoded as UTF-8; the Latin-1
        // wrapper used for the battery symbols would garble them.
        EXPECT_EQ(F::dateText(kEvening, c.lang), QString::fromUtf8(c.text));
    }
}

TEST(StatusDate, CapitalisingMakesTheRestOfEachWordSmall) {
    const QLocale english = F::localeFor(AppLang::en);
    struct Case {
        const char* in;
        const char* out;
    };
    // "MAR." must become "Mar.", so the tail of a word is lowered and not merely left alone.
    // Leading, doubled and trailing spaces survive, which rules out splitting and rejoining with
    // single spaces. Digits pass through, an empty text stays empty, and "été" needs a capital
    // outside ASCII.
    const Case cases[] = {
        {"th 3 10/3", "Th 3 10/3"},
        {"MAR. 10/3", "Mar. 10/3"},
        {"  two  spaces ", "  Two  Spaces "},
        {"", ""},
        {"été", "Été"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F::capitalizeWords(QString::fromUtf8(c.in), english), QString::fromUtf8(c.out))
            << c.in;
}

TEST(StatusItems, OrderIsTheUsersAndHiddenItemsLeaveNoGap) {
    using enum IslandValues::StatusItem;
    const StatusItemList all{date, clock, battery, bluetooth, water};
    // A default ItemSwitches has everything on, as the rows with {} show, so each variant here
    // turns off exactly one item.
    F::ItemSwitches noClock;
    noClock.clock = false;
    F::ItemSwitches noBattery;
    noBattery.battery = false;
    struct Case {
        const char* what;
        StatusItemList order;
        F::ItemSwitches switches;
        bool hasBattery;
        StatusItemList visible;
    };
    // The result keeps the order of the list, and an item missing from the list stays hidden even
    // though its switch is on. The battery needs both its switch and a real battery. A repeated
    // item keeps its first place: {clock, water, clock} becomes {clock, water}. An empty list
    // stays empty and isn't replaced by a default order.
    const Case cases[] = {
        {"the user's order", {water, clock}, {}, true, {water, clock}},
        {"a switched-off item", all, noClock, true, {date, battery, bluetooth, water}},
        {"battery switched off", all, noBattery, true, {date, clock, bluetooth, water}},
        {"no internal battery", all, {}, false, {date, clock, bluetooth, water}},
        {"listed twice", {clock, water, clock}, {}, true, {clock, water}},
        {"nothing listed", {}, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(F::visibleItems(c.order, c.switches, c.hasBattery), c.visible);
    }
}

TEST(StatusWater, CountsOnlyTheCurrentDayOfTheUsersTimeZone) {
    const QTimeZone plus7(7 * 3600);
    // 00:30 on 11 March in UTC+7.
    const QDateTime now(QDate(2026, 3, 10), QTime(17, 30), QTimeZone::utc());
    struct Case {
        const char* what;
        QDateTime stored;
        qint64 expected;
    };
    // What counts is the calendar day in the given zone, not the time elapsed. 23:59 on the 10th
    // is only 31 minutes before now, yet yields 0, while 17:05 UTC is 00:05 on the 11th for the
    // user and keeps the whole 750. An invalid date, meaning nothing was logged, also yields 0.
    const Case cases[] = {
        {"logged a minute ago", now.addSecs(-60), 750},
        {"logged just before midnight", QDateTime(QDate(2026, 3, 10), QTime(23, 59), plus7), 0},
        // Still the 10th in UTC, already the 11th for the user.
        {"logged after midnight, earlier in UTC",
         QDateTime(QDate(2026, 3, 10), QTime(17, 5), QTimeZone::utc()), 750},
        {"never logged", QDateTime(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(F::waterConsumedToday(750, c.stored, now, plus7), c.expected);
    }
}

TEST(StatusWater, FractionIsNotCappedAndAGoalOfZeroGivesNone) {
    // 2500 of 2000 stays 1.25, so whoever draws the fraction has to limit it. A goal of zero would
    // divide by zero, and a goal of -100 would give -5; both return 0 instead.
    EXPECT_DOUBLE_EQ(F::waterFraction(500, 2000), 0.25);
    EXPECT_DOUBLE_EQ(F::waterFraction(2500, 2000), 1.25);
    EXPECT_DOUBLE_EQ(F::waterFraction(500, 0), 0.0);
    EXPECT_DOUBLE_EQ(F::waterFraction(500, -100), 0.0);
    EXPECT_EQ(F::waterText(0), QStringLiteral("0ml"));
    // The amount is written without a thousands separator.
    EXPECT_EQ(F::waterText(1250), QStringLiteral("1250ml"));
}

} // namespace
} // namespace nimbrel
