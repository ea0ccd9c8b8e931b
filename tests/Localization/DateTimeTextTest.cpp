// Dates and times as the interface language writes them.
#include "app/Localization/DateTimeText.h"
#include "tests/Localization/TestHelpers.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// The 24-hour rows carry no day period; the 12-hour rows put it after the time, in Korean and
// Japanese as well.
TEST(DateTimeText, TimesTakeTheLanguagesDayPeriodsAndTheHourSetting) {
    // An evening hour with one-digit minutes and seconds: on the 12-hour clock the rows expect 21
    // - 12 = 9 without a leading zero, while 05 and 07 keep theirs.
    const QDateTime evening(QDate(2026, 12, 17), QTime(21, 5, 7));
    const struct {
        AppLang lang;
        bool h24;
        bool seconds;
        const char16_t* text;
    } rows[] = {
        {AppLang::en, true, false, u"21:05"},        {AppLang::de, true, true, u"21:05:07"},
        {AppLang::en, false, false, u"9:05 PM"},     {AppLang::vi, false, false, u"9:05 CH"},
        {AppLang::ko, false, true, u"9:05:07 오후"}, {AppLang::ja, false, false, u"9:05 午後"},
    };
    for (const auto& row : rows) {
        // A failed EXPECT lets the loop go on, so the trace tells which language's row it belongs
        // to.
        SCOPED_TRACE(row.lang.rawValue().toStdString());
        EXPECT_EQ(DateTimeText::timeText(evening, row.h24, row.seconds, row.lang),
                  QString::fromUtf16(row.text));
    }
}

TEST(DateTimeText, EveryLanguageHasItsOwnLocaleAndLongDate) {
    const QDateTime day(QDate(2026, 12, 17), QTime(9, 0)); // a Thursday
    const struct {
        AppLang lang;
        const char16_t* date;
    } rows[] = {
        {AppLang::vi, u"Thứ Năm, 17 tháng 12"},
        {AppLang::en, u"Thursday, December 17"},
        {AppLang::zhHans, u"12月17日星期四"},
        {AppLang::ja, u"12月17日 木曜日"},
        {AppLang::ko, u"12월 17일 목요일"},
        {AppLang::es, u"jueves, 17 de diciembre"},
        {AppLang::fr, u"jeudi 17 décembre"},
        {AppLang::de, u"Donnerstag, 17. Dezember"},
        {AppLang::ptBR, u"quinta-feira, 17 de dezembro"},
        {AppLang::ru, u"четверг, 17 декабря"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang.rawValue().toStdString());
        EXPECT_EQ(DateTimeText::longDateText(day, row.lang), QString::fromUtf16(row.date));
    }
    // The calls above name their language; currentLocale() takes none and has to follow the
    // interface language, which this guard sets until the test ends.
    test::ScopedAppLang korean(AppLang::ko);
    EXPECT_EQ(DateTimeText::currentLocale().language(), QLocale::Korean);
}

} // namespace
} // namespace nimbrel
