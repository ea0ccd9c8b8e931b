// Numbers and short dates as the interface language writes them, and the pickers' rows that
// keep their values while their labels follow the language.
#include "app/Localization/NumberText.h"
#include "app/Localization/ChoiceList.h"
#include "app/Localization/DateTimeText.h"
#include "app/Localization/L10n.h"
#include "tests/Localization/TestHelpers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// French groups digits with U+202F and Russian with U+00A0. The rows write both as escapes because
// they look like a plain space, which would not compare equal.
TEST(NumberText, EveryLanguageWritesItsOwnMarks) {
    const struct {
        AppLang lang;
        const char16_t* fixed;   // 1234567.891 with two decimals
        const char16_t* upTo;    // 578.40 with at most two
        // The entry always has a point as its decimal mark and no grouping, whatever the language:
        // "-1234.5" becomes "-1.234,5" in German.
        const char16_t* regroup; // the plain entry "-1234.5"
        const char16_t* percent; // 2.345 % with two decimals
    } rows[] = {
        {AppLang::vi, u"1.234.567,89", u"578,4", u"-1.234,5", u"2,35%"},
        {AppLang::en, u"1,234,567.89", u"578.4", u"-1,234.5", u"2.35%"},
        {AppLang::zhHans, u"1,234,567.89", u"578.4", u"-1,234.5", u"2.35%"},
        {AppLang::ja, u"1,234,567.89", u"578.4", u"-1,234.5", u"2.35%"},
        {AppLang::ko, u"1,234,567.89", u"578.4", u"-1,234.5", u"2.35%"},
        {AppLang::es, u"1.234.567,89", u"578,4", u"-1.234,5", u"2,35%"},
        {AppLang::fr, u"1\u202F234\u202F567,89", u"578,4", u"-1\u202F234,5", u"2,35%"},
        {AppLang::de, u"1.234.567,89", u"578,4", u"-1.234,5", u"2,35%"},
        {AppLang::ptBR, u"1.234.567,89", u"578,4", u"-1.234,5", u"2,35%"},
        {AppLang::ru, u"1\u00A0234\u00A0567,89", u"578,4", u"-1\u00A0234,5", u"2,35%"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang.rawValue().toStdString());
        EXPECT_EQ(NumberText::fixed(1234567.891, 2, row.lang), QString::fromUtf16(row.fixed));
        EXPECT_EQ(NumberText::upTo(578.40, 2, row.lang), QString::fromUtf16(row.upTo));
        EXPECT_EQ(NumberText::regroup(QStringLiteral("-1234.5"), row.lang),
                  QString::fromUtf16(row.regroup));
        // The value is already in percent, not a fraction: 2.345 gives 2.35%, not 234.5%.
        EXPECT_EQ(NumberText::percent(2.345, 2, row.lang), QString::fromUtf16(row.percent));
    }
}

TEST(NumberText, RoundingTrailingZerosAndOddValues) {
    const AppLang en = AppLang::en;
    // A double holds 0.125 exactly, so this is a true half; rounding halves to even would give
    // 0.12.
    EXPECT_EQ(NumberText::fixed(0.125, 2, en), QStringLiteral("0.13"));  // halves away from 0
    EXPECT_EQ(NumberText::fixed(-0.001, 2, en), QStringLiteral("0.00")); // never "-0.00"
    EXPECT_EQ(NumberText::upTo(2.0, 2, en), QStringLiteral("2"));
    EXPECT_EQ(NumberText::upTo(-0.001, 2, en), QStringLiteral("0"));
    // Leaves out the grouping only; the decimal mark is still the language's own.
    EXPECT_EQ(NumberText::ungrouped(67250.4, 1, AppLang::de), QStringLiteral("67250,4"));
    EXPECT_EQ(NumberText::integer(1234567, AppLang::de), QStringLiteral("1.234.567"));
    // A value that is not a number shows as a dash instead of digits.
    EXPECT_EQ(NumberText::fixed(std::nan(""), 1, en), QStringLiteral("–"));
    // The calculator's entries: a point at the end, an empty whole part, many digits.
    EXPECT_EQ(NumberText::regroup(QStringLiteral("12."), en), QStringLiteral("12."));
    EXPECT_EQ(NumberText::regroup(QStringLiteral(".5"), AppLang::vi), QStringLiteral("0,5"));
    // This is above 2^53, from where a double can no longer hold every whole number; the entry is
    // passed as text and all 17 digits have to come back.
    EXPECT_EQ(NumberText::regroup(QStringLiteral("10000000000000000"), AppLang::vi),
              QStringLiteral("10.000.000.000.000.000"));
    // From here on the calls name no language, so they have to take the current one: 72.34 with
    // one decimal gives "72,3" in German.
    test::ScopedAppLang german(AppLang::de);
    EXPECT_EQ(NumberText::decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(NumberText::fixed(72.34, 1), QStringLiteral("72,3"));
}

// Day 19 cannot be a month, so swapped day and month would show. The numeric form writes the year
// with two digits in English, Korean, Spanish and German, and with four in the other languages.
TEST(DateTimeText, ShortDatesInTheOrderAndMarksOfEachLanguage) {
    const QDateTime day(QDate(2026, 12, 19), QTime(9, 0)); // a Saturday
    const struct {
        AppLang lang;
        const char16_t* shortDate;
        const char16_t* numeric;
    } rows[] = {
        {AppLang::vi, u"Th 7 19/12", u"19/12/2026"},
        {AppLang::en, u"Sat, Dec 19", u"12/19/26"},
        {AppLang::zhHans, u"12/19 周六", u"2026/12/19"},
        {AppLang::ja, u"12/19 (土)", u"2026/12/19"},
        {AppLang::ko, u"12. 19. (토)", u"26. 12. 19."},
        {AppLang::es, u"Sáb 19/12", u"19/12/26"},
        {AppLang::fr, u"Sam. 19/12", u"19/12/2026"},
        {AppLang::de, u"Sa. 19.12.", u"19.12.26"},
        {AppLang::ptBR, u"Sáb. 19/12", u"19/12/2026"},
        {AppLang::ru, u"Сб, 19.12", u"19.12.2026"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang.rawValue().toStdString());
        EXPECT_EQ(DateTimeText::shortDateText(day, row.lang), QString::fromUtf16(row.shortDate));
        EXPECT_EQ(DateTimeText::numericDateText(day.date(), row.lang),
                  QString::fromUtf16(row.numeric));
    }
}

TEST(ChoiceList, RowsKeepTheirValuesWhileTheLabelsFollowTheLanguage) {
    // Declared before the list, so it is destroyed after it. Its destructor also undoes the direct
    // change to Korean further down.
    test::ScopedAppLang german(AppLang::de);
    // The unique_ptr takes ownership of the list that keyed() returns. The rows are given text
    // keys rather than finished texts, which lets their labels change with the language.
    std::unique_ptr<ChoiceList> choices(ChoiceList::keyed({
        {0, QStringLiteral("config.slot.none")},
        {1, QStringLiteral("config.slot.clock")},
        {2, QStringLiteral("config.slot.battery")},
    }));
    EXPECT_EQ(choices->count(), 3);
    // A JavaScript number, a C++ int and an enumeration's value find the same row.
    EXPECT_EQ(choices->indexOf(QVariant(2)), 2);
    EXPECT_EQ(choices->indexOf(QVariant(2.0)), 2);
    EXPECT_EQ(choices->indexOf(QVariant::fromValue(Qt::Tuesday)), 2); // 2 in Qt::DayOfWeek
    // Text that merely starts with a row's number is no match, and -1 stands for no row.
    EXPECT_EQ(choices->indexOf(QVariant(QStringLiteral("2x"))), -1);
    EXPECT_EQ(choices->valueAt(1).toInt(), 1);
    // Rows count from 0, so 3 is one past the end and gives an invalid QVariant.
    EXPECT_FALSE(choices->valueAt(3).isValid());
    const QString germanClock = choices->labelAt(1);
    EXPECT_EQ(germanClock, L(QStringLiteral("config.slot.clock")));

    // The spies are attached before the language changes. The change has to arrive as a single
    // dataChanged for all three rows and no reset, since a reset makes views discard their rows
    // and current index.
    QSignalSpy reset(choices.get(), &QAbstractItemModel::modelReset);
    QSignalSpy relabelled(choices.get(), &QAbstractItemModel::dataChanged);
    setCurrentAppLang(AppLang::ko);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(relabelled.count(), 1);
    EXPECT_NE(choices->labelAt(1), germanClock);
    // Reads the label through the model's role, as a view does; L() now answers in Korean.
    EXPECT_EQ(choices->data(choices->index(1), ChoiceList::LabelRole).toString(),
              L(QStringLiteral("config.slot.clock")));

    // Rows computed anew with the same values relabel; other values reset the list.
    RowChoices rows;
    rows.setRows(
        {QVariantMap{{"value", 0}, {"label", "A"}}, QVariantMap{{"value", 1}, {"label", "B"}}});
    // Created after the first setRows(), so filling the empty list is not counted.
    QSignalSpy rowsReset(&rows, &QAbstractItemModel::modelReset);
    // The values 0 and 1 stay in place and only the labels differ, so "B" becomes "b" without a
    // reset.
    rows.setRows(
        {QVariantMap{{"value", 0}, {"label", "a"}}, QVariantMap{{"value", 1}, {"label", "b"}}});
    EXPECT_EQ(rowsReset.count(), 0);
    EXPECT_EQ(rows.labelAt(1), QStringLiteral("b"));
    // The value 5 replaces 0 and 1, so the rows are no longer the same choices and the list resets
    // once.
    rows.setRows({QVariantMap{{"value", 5}, {"label", "x"}}});
    EXPECT_EQ(rowsReset.count(), 1);
    EXPECT_EQ(rows.indexOf(5), 0);
}

} // namespace
} // namespace nimbrel
