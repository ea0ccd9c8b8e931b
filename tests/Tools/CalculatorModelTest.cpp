// The calculator's state machine driven by key sequences as the user types them: what the
// number and the expression line show after each sequence, the left-to-right chaining and
// the rounding it keeps on purpose, the error of a result that is no number, and the keys
// it takes from the keyboard.
#include "app/Tools/Calculator/CalculatorModel.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQuickWindow>
#include <QSignalSpy>

namespace nimbrel {
namespace {

// Types `keys` on a fresh model through handleKey, one character a key; "⏎" is Return,
// "⌫" Backspace, "⎋" Escape, "±" the sign key (no keyboard equivalent).
void type(CalculatorModel& calc, const QString& keys) {
    for (const QChar c : keys) {
        if (c == QChar(0x23CE))
            calc.handleKey({}, Qt::Key_Return);
        else if (c == QChar(0x232B))
            calc.handleKey({}, Qt::Key_Backspace);
        else if (c == QChar(0x238B))
            calc.handleKey({}, Qt::Key_Escape);
        else if (c == u'±')
            calc.toggleSign();
        else
            EXPECT_TRUE(calc.handleKey(QString(c), 0)) << QString(c).toStdString();
    }
}

struct Sequence {
    const char* keys;
    const char* display;
    const char* expr;
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.keys;
}

class CalculatorSequences : public ::testing::TestWithParam<Sequence> {};

// In Vietnamese, whose numbers the table writes ("1.234,5"); "Error" stands for the error text.
TEST_P(CalculatorSequences, ShowWhatTheKeysAskFor) {
    setCurrentAppLang(AppLang::vi);
    CalculatorModel calc;
    type(calc, QString::fromUtf8(GetParam().keys));
    const QString display = QString::fromUtf8(GetParam().display);
    EXPECT_EQ(calc.display(),
              display == QLatin1String("Error") ? L(QStringLiteral("calc.error")) : display);
    EXPECT_EQ(calc.expr(), QString::fromUtf8(GetParam().expr));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorSequences,
    ::testing::Values(
        // Strictly left to right: no precedence of × over +.
        Sequence{"12+3x", "15", "15 ×"}, Sequence{"12+3x4=", "60", "15 × 4"},
        Sequence{"1+2*3=", "9", "3 × 3"},
        // A second operator before a new digit replaces the first.
        Sequence{"5+x", "5", "5 ×"}, Sequence{"5+x2=", "10", "5 × 2"},
        // A result carries on into the next operator; a digit starts afresh.
        Sequence{"2+3=x2=", "10", "5 × 2"}, Sequence{"2+3=7", "7", ""},
        // Equals with nothing pending, and again after a result: nothing.
        Sequence{"7=", "7", ""}, Sequence{"2+3==", "5", "2 + 3"}, Sequence{"12+7=", "19", "12 + 7"},
        Sequence{"12+7⏎", "19", "12 + 7"},
        // Percent of the left operand for + and −, a hundredth otherwise.
        Sequence{"200+10%", "20", "200 +"}, Sequence{"200+10%=", "220", "200 + 20"},
        Sequence{"200-10%=", "180", "200 − 20"}, Sequence{"50x10%", "0,1", "50 ×"},
        Sequence{"50x10%=", "5", "50 × 0,1"}, Sequence{"50+%", "25", "50 +"},
        Sequence{"50+%=", "75", "50 + 25"}, Sequence{"5%", "0,05", ""},
        // The decimal point, typed as "." or ",".
        Sequence{".", "0,", ""}, Sequence{"..", "0,", ""}, Sequence{",5", "0,5", ""},
        Sequence{"1234.5", "1.234,5", ""}, Sequence{"1000000", "1.000.000", ""},
        Sequence{"12.", "12,", ""},
        // Twelve digits at most; leading zeros do not pile up.
        Sequence{"999999999999", "999.999.999.999", ""},
        Sequence{"9999999999998", "999.999.999.999", ""},
        Sequence{"1.23456789012", "1,23456789012", ""}, Sequence{"00", "0", ""},
        Sequence{"07", "7", ""},
        // The sign.
        Sequence{"±", "0", ""}, Sequence{".±", "-0,", ""}, Sequence{"5±", "-5", ""},
        Sequence{"5±±", "5", ""},
        // Backspace: the last character, never a result or an entry not yet begun.
        Sequence{"123⌫", "12", ""}, Sequence{"5±⌫", "0", ""}, Sequence{"5±⌫7", "7", ""},
        Sequence{"5+⌫", "5", "5 +"}, Sequence{"2+3=⌫", "5", "2 + 3"},
        // Eight decimals at most; whole results in full.
        Sequence{"2/3=", "0,66666667", "2 ÷ 3"}, Sequence{".1+.2=", "0,3", "0,1 + 0,2"},
        Sequence{"100000000000x100000=", "10.000.000.000.000.000", "100.000.000.000 × 100.000"},
        Sequence{"1-3=", "-2", "1 − 3"},
        // Kept as they are: a result under half of the eighth decimal reads 0 or -0.
        Sequence{".00001x.0001=", "0", "0,00001 × 0,0001"},
        Sequence{".00001x.0001±=", "-0", "0,00001 × -0,0001"},
        // A result that is no number shows the error, with the operation above it.
        Sequence{"9/0=", "Error", "9 ÷ 0"}, Sequence{"9/0+", "Error", "9 ÷ 0"},
        Sequence{"9/0=4", "4", ""}, Sequence{"9/0=+2=", "2", "0 + 2"},
        // Clearing, by "c", "C" and Escape.
        Sequence{"12+3c", "0", ""}, Sequence{"12+3C", "0", ""}, Sequence{"12+3⎋", "0", ""}));

// Each interface language writes the numbers its own way; the decimal key shows its mark,
// and "." and "," both type it.
TEST(Calculator, NumbersAndTheDecimalKeyFollowTheInterfaceLanguage) {
    const struct {
        AppLang lang;
        const char16_t* result; // 1234.5 × 2
        const char16_t* expr;
        const char16_t* half; // ",5" typed
        const char16_t* point;
    } rows[] = {
        {AppLang::vi, u"2.469", u"1.234,5 × 2", u"0,5", u","},
        {AppLang::en, u"2,469", u"1,234.5 × 2", u"0.5", u"."},
        {AppLang::zhHans, u"2,469", u"1,234.5 × 2", u"0.5", u"."},
        {AppLang::ja, u"2,469", u"1,234.5 × 2", u"0.5", u"."},
        {AppLang::ko, u"2,469", u"1,234.5 × 2", u"0.5", u"."},
        {AppLang::es, u"2.469", u"1.234,5 × 2", u"0,5", u","},
        {AppLang::fr, u"2\u202F469", u"1\u202F234,5 × 2", u"0,5", u","},
        {AppLang::de, u"2.469", u"1.234,5 × 2", u"0,5", u","},
        {AppLang::ptBR, u"2.469", u"1.234,5 × 2", u"0,5", u","},
        {AppLang::ru, u"2\u00A0469", u"1\u00A0234,5 × 2", u"0,5", u","},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang.rawValue().toStdString());
        setCurrentAppLang(row.lang);
        CalculatorModel calc;
        type(calc, QStringLiteral("1234.5*2="));
        EXPECT_EQ(calc.display(), QString::fromUtf16(row.result));
        EXPECT_EQ(calc.expr(), QString::fromUtf16(row.expr));
        CalculatorModel typed;
        type(typed, QStringLiteral(",5"));
        EXPECT_EQ(typed.display(), QString::fromUtf16(row.half));
        type(typed, QStringLiteral(".7"));
        EXPECT_EQ(typed.entry(), QStringLiteral("0.57")) << "one point, whichever key";
        const CalcKey dot{CalcKey::Kind::dot, {}};
        EXPECT_EQ(dot.label(), QString::fromUtf16(row.point));
    }
    setCurrentAppLang(AppLang::vi);
}

// A language change writes the shown numbers, the expression and the decimal key anew.
TEST(Calculator, ALanguageChangeRewritesWhatIsShown) {
    setCurrentAppLang(AppLang::en);
    CalculatorModel calc;
    type(calc, QStringLiteral("1234.5+"));
    EXPECT_EQ(calc.expr(), QStringLiteral("1,234.5 +"));
    type(calc, QStringLiteral("1000.25"));
    QSignalSpy rows(&calc, &CalculatorModel::rowsChanged);
    setCurrentAppLang(AppLang::de);
    EXPECT_EQ(calc.display(), QStringLiteral("1.000,25"));
    EXPECT_EQ(calc.expr(), QStringLiteral("1.234,5 +"));
    EXPECT_EQ(rows.count(), 1);
    const QVariantList lastRow = calc.rows().last().toList();
    const QString dotLabel = lastRow.at(2).toMap().value(QStringLiteral("label")).toString();
    EXPECT_EQ(dotLabel, QStringLiteral(","));
    type(calc, QStringLiteral("="));
    EXPECT_EQ(calc.display(), QStringLiteral("2.234,75"));
    setCurrentAppLang(AppLang::vi);
}

TEST(Calculator, OverflowShowsTheError) {
    setCurrentAppLang(AppLang::vi);
    CalculatorModel calc;
    type(calc, QStringLiteral("999999999999"));
    // Squaring again and again runs past the largest double well before 30 rounds.
    for (int i = 0; i < 30 && !calc.error(); ++i)
        type(calc, QStringLiteral("x="));
    EXPECT_TRUE(calc.error());
    EXPECT_EQ(calc.display(), QStringLiteral("Lỗi"));
}

TEST(Calculator, ActiveOperatorLastsUntilTheNextKey) {
    CalculatorModel calc;
    QSignalSpy spy(&calc, &CalculatorModel::activeOpChanged);
    type(calc, QStringLiteral("3x"));
    EXPECT_EQ(calc.activeOp(), CalcOp::times);
    type(calc, QStringLiteral("5"));
    EXPECT_EQ(calc.activeOp(), QString());
    EXPECT_EQ(spy.count(), 2);
}

TEST(Calculator, KeysItDoesNotUsePassOn) {
    CalculatorModel calc;
    type(calc, QStringLiteral("42"));
    struct Key {
        const char* text;
        int key;
        bool used;
    } keys[] = {{"q", Qt::Key_Q, false},    {"", Qt::Key_Left, false},
                {"\x03", Qt::Key_C, false}, {"", Qt::Key_Enter, true},
                {"X", Qt::Key_X, true},     {"/", Qt::Key_Slash, true},
                {"-", Qt::Key_Minus, true}, {"", Qt::Key_Backspace, true}};
    for (const Key& k : keys)
        EXPECT_EQ(calc.handleKey(QString::fromLatin1(k.text), k.key), k.used) << k.text << k.key;
}

TEST(Calculator, GridHasTwentyKeysWithDistinctIds) {
    QSet<QString> ids;
    int count = 0;
    for (const auto& row : CalculatorModel::grid()) {
        EXPECT_EQ(row.size(), 4);
        for (const CalcKey& key : row) {
            ids.insert(key.id());
            ++count;
        }
    }
    EXPECT_EQ(count, 20);
    EXPECT_EQ(ids.size(), 20);
    CalculatorModel calc;
    for (const char* id : {"d1", "d2", "o+", "d7", "eq"})
        calc.press(QString::fromLatin1(id));
    EXPECT_EQ(calc.display(), QStringLiteral("19"));
}

// While monitoring, a key pressed in any window of the application reaches the calculator
// and is taken when used; otherwise the window gets it.
TEST(Calculator, MonitorTakesKeysFromEveryWindowWhileOn) {
    CalculatorModel calc;
    QQuickWindow window;
    auto press = [&](int key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        return QCoreApplication::sendEvent(&window, &event) && event.isAccepted();
    };
    press(Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(calc.display(), QStringLiteral("0"));
    calc.setMonitorKeys(true);
    press(Qt::Key_7, QStringLiteral("7"));
    press(Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(calc.display(), QStringLiteral("7"));
    calc.setMonitorKeys(false);
    press(Qt::Key_8, QStringLiteral("8"));
    EXPECT_EQ(calc.display(), QStringLiteral("7"));
}

} // namespace
} // namespace nimbrel
