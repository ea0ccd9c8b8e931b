// The lock-screen clock's sizes from the canvas, its time patterns and its date line in
// every interface language.
#include "app/LockScreen/LockScreenClock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(LockScreenClock, SizesFollowTheCanvas) {
    // The font is the smaller of 0.16 of the width and 0.34 of the height: 2000 by 300 gives 320
    // against 102, so 102. The dial is 0.52 of the shorter side: 0.52 × 900 = 468, and 0.52 × 170
    // = 88.4.
    const struct {
        QSizeF canvas;
        double font;
        double dial;
    } rows[] = {
        {{1440, 900}, 230.4, 468}, // the width term wins: min(230.4, 306)
        {{400, 1600}, 64, 208},    // tall and narrow: width again
        {{2000, 300}, 102, 156},   // wide and short: the height term
        {{300, 170}, 48, 88.4},    // the settings pane's preview
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.canvas.width());
        EXPECT_DOUBLE_EQ(LockScreenClock::digitalFontSize(row.canvas), row.font);
        EXPECT_DOUBLE_EQ(LockScreenClock::analogDialSize(row.canvas), row.dial);
    }
    // Floors for small canvases.
    EXPECT_DOUBLE_EQ(LockScreenClock::digitalSpacing(48), 4);
    // Above the floor the spacing is a twentieth of the font size: 230.4 / 20 = 11.52. For 48 that
    // would be 2.4, so the floor of 4 holds.
    EXPECT_DOUBLE_EQ(LockScreenClock::digitalSpacing(230.4), 11.52);
    EXPECT_DOUBLE_EQ(LockScreenClock::digitalDateSize(48), 12);
    // The same factor on a font of 48 would give 5.52, which is why the line above expects the
    // floor of 12.
    EXPECT_DOUBLE_EQ(LockScreenClock::digitalDateSize(230.4), 0.115 * 230.4);
    EXPECT_DOUBLE_EQ(LockScreenClock::analogSpacing(88.4), 8);
    // 0.075 of the dial: 0.075 × 468 = 35.1.
    EXPECT_DOUBLE_EQ(LockScreenClock::analogDateSize(468), 35.1);
    EXPECT_DOUBLE_EQ(LockScreenClock::digitalGlowRadius(230.4), 0.16 * 230.4);
}

TEST(LockScreenClock, TheTimeFollowsTheHourSettingAndTheLanguagesDayPeriods) {
    const QDateTime morning(QDate(2026, 3, 10), QTime(9, 5, 7));
    const QDateTime evening(QDate(2026, 3, 10), QTime(21, 5, 7));
    // The two times lie exactly twelve hours apart, so in 12-hour form only the day period tells
    // them apart. The 24-hour form pads the hour to two digits and has no day period; the 12-hour
    // form leaves the hour unpadded.
    const struct {
        AppLang lang;
        bool h24;
        bool seconds;
        const char16_t* morning;
        const char16_t* evening;
    } rows[] = {
        {AppLang::en, true, false, u"09:05", u"21:05"},
        {AppLang::ko, true, true, u"09:05:07", u"21:05:07"},
        {AppLang::en, false, false, u"9:05 AM", u"9:05 PM"},
        {AppLang::en, false, true, u"9:05:07 AM", u"9:05:07 PM"},
        {AppLang::vi, false, false, u"9:05 SA", u"9:05 CH"},
        {AppLang::ko, false, false, u"9:05 오전", u"9:05 오후"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.morning).toStdString());
        EXPECT_EQ(LockScreenClock::timeString(morning, row.h24, row.seconds, row.lang),
                  QString::fromUtf16(row.morning));
        EXPECT_EQ(LockScreenClock::timeString(evening, row.h24, row.seconds, row.lang),
                  QString::fromUtf16(row.evening));
    }
}

TEST(LockScreenClock, TheDateLineFollowsTheInterfaceLanguage) {
    const QDateTime day(QDate(2026, 3, 10), QTime(9, 0)); // a Tuesday
    // Word order, punctuation and inflection are fixed per language: English puts the month before
    // the day, Japanese has a space before the weekday where Chinese has none, and Russian uses
    // the inflected "марта".
    const struct {
        AppLang lang;
        const char16_t* text;
    } rows[] = {
        {AppLang::vi, u"Thứ Ba, 10 tháng 3"},
        {AppLang::en, u"Tuesday, March 10"},
        {AppLang::zhHans, u"3月10日星期二"},
        {AppLang::ja, u"3月10日 火曜日"},
        {AppLang::ko, u"3월 10일 화요일"},
        {AppLang::es, u"martes, 10 de marzo"},
        {AppLang::fr, u"mardi 10 mars"},
        {AppLang::de, u"Dienstag, 10. März"},
        {AppLang::ptBR, u"terça-feira, 10 de março"},
        {AppLang::ru, u"вторник, 10 марта"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang.rawValue().toStdString());
        EXPECT_EQ(LockScreenClock::dateString(day, row.lang), QString::fromUtf16(row.text));
    }
}

} // namespace
} // namespace nimbrel
