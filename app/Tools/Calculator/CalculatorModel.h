#pragma once

#include "app/Localization/CurrentLanguage.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// One key of the calculator's grid.
struct CalcKey {
    enum class Kind { digit, op, dot, equal, clear, sign, percent, back };

    Kind kind = Kind::digit;
    // The digit ("0" to "9") or the operator glyph; empty for the other kinds.
    QString payload;

    // Stable identity of the key in the grid: "d7", "o+", "dot", "eq", …
    QString id() const;
    // What the key shows; the decimal key shows the interface language's decimal mark.
    QString label() const;

    friend bool operator==(const CalcKey&, const CalcKey&) = default;
};

// The four operator glyphs the calculator shows and computes with.
namespace CalcOp {
inline const QString plus = QStringLiteral("+");
inline const QString minus = QString(QChar(0x2212));
inline const QString times = QString(QChar(0x00D7));
inline const QString divide = QString(QChar(0x00F7));
} // namespace CalcOp

// The pocket calculator's state machine: the number being typed (`entry`, plain form with
// "." as the point), the left operand and the pending operator, evaluated strictly left to
// right. `display` and `expr` write the numbers as the interface language does (Vietnamese
// "1.234.567,89", English "1,234,567.89"), whatever the system locale, and are written anew
// when the language changes. A result that is not a finite number (division by zero,
// overflow) shows the error text instead of a number until the next key starts afresh.
//
// Each panel owns one model; main thread only.
class CalculatorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString display READ display NOTIFY displayChanged)
    Q_PROPERTY(QString expr READ expr NOTIFY exprChanged)
    // The operator glyph whose key is highlighted; empty when none.
    Q_PROPERTY(QString activeOp READ activeOp NOTIFY activeOpChanged)
    Q_PROPERTY(bool error READ error NOTIFY displayChanged)
    // The key grid, five rows of four: {id, label, kind, payload} per key.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // While true, every key pressed in any of the application's windows reaches
    // handleKey() first, and the keys it uses are taken.
    Q_PROPERTY(bool monitorKeys READ monitorKeys WRITE setMonitorKeys NOTIFY monitorKeysChanged)

public:
    static constexpr int kMaxDigits = 12;

    explicit CalculatorModel(QObject* parent = nullptr);
    ~CalculatorModel() override;

    QString display() const { return m_display; }
    QString expr() const { return m_expr; }
    QString activeOp() const { return m_activeOp.value_or(QString()); }
    bool error() const { return m_error; }
    QString entry() const { return m_entry; }
    QVariantList rows() const;

    Q_INVOKABLE void inputDigit(const QString& digit);
    Q_INVOKABLE void inputDot();
    Q_INVOKABLE void setOp(const QString& op);
    Q_INVOKABLE void equalsPressed();
    Q_INVOKABLE void clearAll();
    Q_INVOKABLE void toggleSign();
    Q_INVOKABLE void percent();
    Q_INVOKABLE void backspace();
    // Runs the operation of a key of the grid, by its id.
    Q_INVOKABLE void press(const QString& keyId);

    // One key press: its text (as typed, Shift applied) and its Qt::Key. True when the
    // calculator used it (the caller then swallows the event).
    Q_INVOKABLE bool handleKey(const QString& text, int key);

    bool monitorKeys() const { return m_monitorKeys; }
    void setMonitorKeys(bool on);

    static QList<QList<CalcKey>> grid();
    // The helpers of the arithmetic and the display, public for their tests.
    static double compute(const QString& op, double a, double b);
    // The entry text of a finite number: whole numbers below 1e15 exactly, others with at
    // most eight decimals.
    static QString trim(double x);
    // `entry` in the language's grouping and decimal mark: "1234.5" → "1.234,5" (vi),
    // "1,234.5" (en).
    static QString grouped(const QString& entry, AppLang lang = currentAppLang());
    static double value(const QString& entry);

signals:
    void displayChanged();
    void exprChanged();
    void activeOpChanged();
    void monitorKeysChanged();
    void rowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetIfEvaluated();
    void showEntry();
    // The expression line: the left operand and the operator, and the right operand once
    // evaluated, kept as entries so that a language change writes them anew.
    void setExpr(std::optional<double> left = std::nullopt, const QString& op = {},
                 std::optional<double> right = std::nullopt);
    void writeExpr();
    // The interface language changed: the numbers and the decimal key are written anew.
    void relabel();
    void setActiveOp(std::optional<QString> op);
    void setDisplay(const QString& display, bool error);
    // A non-finite result: the error shows, and the next key starts afresh.
    void fail();

    QString m_display = QStringLiteral("0");
    QString m_expr;
    std::optional<double> m_exprLeft;
    QString m_exprOp;
    std::optional<double> m_exprRight;
    std::optional<QString> m_activeOp;
    QString m_entry = QStringLiteral("0");
    std::optional<double> m_stored;
    std::optional<QString> m_pending;
    bool m_typingNew = true;
    bool m_evaluated = false;
    bool m_error = false;
    bool m_monitorKeys = false;
};

} // namespace nimbrel
