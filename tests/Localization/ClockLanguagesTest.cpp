// Every clock of the program at one moment: the nook's clock widget, the focus room, the lock
// clock and the status corner write their dates and day periods in the interface language and
// follow the one 24-hour setting.
#include "app/Focus/FocusRoomModel.h"
#include "app/Island/Status/StatusCornerFormat.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/LockScreen/LockScreenClock.h"
#include "app/Weather/Clock/ClockFormat.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/Localization/TestHelpers.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(ClockLanguages, EveryClockWritesTheInterfaceLanguageWithTheOneHourSetting) {
    // Thursday 17 December, 21:05 local time.
    const QDateTime moment(QDate(2026, 12, 17), QTime(21, 5), Qt::LocalTime);
    ManualClock clock;
    clock.setWall(moment.toUTC());
    ManualScheduler scheduler{clock};
    bool clock24Hour = true;
    FocusRoomModel room(clock, scheduler, [&] { return clock24Hour; });

    const struct {
        AppLang lang;
        bool h24;
        const char16_t* time;
        const char16_t* nookDate;
        const char16_t* weekday; // a word every date of the language holds
    } rows[] = {
        {AppLang::vi, true, u"21:05", u"Thứ Năm, 17 Thg 12", u"Th"},
        {AppLang::en, false, u"9:05 PM", u"Thursday, Dec 17", u"Thu"},
        {AppLang::de, true, u"21:05", u"Donnerstag, 17. Dez.", u"Do"},
        {AppLang::ko, false, u"9:05 오후", u"12월 17일 목요일", u"목"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang.rawValue().toStdString());
        test::ScopedAppLang lang(row.lang);
        clock24Hour = row.h24;
        EXPECT_EQ(ClockFormat::digitalTime(moment, row.h24, false), QString::fromUtf16(row.time));
        EXPECT_EQ(ClockFormat::dateLine(moment), QString::fromUtf16(row.nookDate));
        EXPECT_EQ(room.timeText(), QString::fromUtf16(row.time));
        EXPECT_EQ(LockScreenClock::timeString(moment, row.h24, false, row.lang),
                  QString::fromUtf16(row.time));
        EXPECT_EQ(StatusCornerFormat::clockText(moment, StatusCornerFormat::localeFor(row.lang),
                                                row.h24, false),
                  QString::fromUtf16(row.time));
        const QString weekday = QString::fromUtf16(row.weekday);
        EXPECT_TRUE(room.dateText().contains(weekday)) << room.dateText().toStdString();
        EXPECT_TRUE(LockScreenClock::dateString(moment, row.lang).contains(weekday));
        EXPECT_TRUE(StatusCornerFormat::dateText(moment, row.lang).contains(weekday));
    }
}

} // namespace
} // namespace nimbrel
