/*
 * Runs a pocket calculator on a typed entry, a stored left operand and a pending operator. Grid
 * keys arrive through press(), keyboard keys through eventFilter() and handleKey(), and both end
 * in the same input methods. These edit m_entry in its plain form and publish through
 * setDisplay(), setExpr() and setActiveOp(), which signal only when something changed. While
 * m_typingNew is set, the next digit or point replaces the entry. m_evaluated marks a finished
 * result or an error, which the next digit or point clears together with the expression line.
 */
#include "app/Tools/Calculator/CalculatorModel.h"

#include "app/Localization/L10n.h"
#include "app/Localization/NumberText.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QVariantMap>
#include <QWindow>

#include <cmath>
#include <cstdio>

namespace nimbrel {

namespace {

CalcKey digitKey(char d) {
    return {CalcKey::Kind::digit, QString(QLatin1Char(d))};
}
CalcKey opKey(const QString& glyph) {
    return {CalcKey::Kind::op, glyph};
}
CalcKey plainKey(CalcKey::Kind kind) {
    return {kind, {}};
}

// Counts digits alone, so that the sign and the point use up none of kMaxDigits: "-1234.5" counts
// as 5.
int digitCount(const QString& entry) {
    int n = 0;
    for (const QChar c : entry)
        n += c.isDigit() ? 1 : 0;
    return n;
}

} // namespace

QString CalcKey::id() const {
    switch (kind) {
    case Kind::digit:
        return QStringLiteral("d") + payload;
    case Kind::op:
        return QStringLiteral("o") + payload;
    case Kind::dot:
        return QStringLiteral("dot");
    case Kind::equal:
        return QStringLiteral("eq");
    case Kind::clear:
        return QStringLiteral("clr");
    case Kind::sign:
        return QStringLiteral("sgn");
    case Kind::percent:
        return QStringLiteral("pct");
    case Kind::back:
        return QStringLiteral("bk");
    }
    return {};
}

QString CalcKey::label() const {
    switch (kind) {
    case Kind::digit:
    case Kind::op:
        return payload;
    case Kind::dot:
        return NumberText::decimalPoint();
    case Kind::equal:
        return QStringLiteral("=");
    case Kind::clear:
        return QStringLiteral("C");
    case Kind::sign:
        return QStringLiteral("±");
    case Kind::percent:
        return QStringLiteral("%");
    case Kind::back:
        return QString(QChar(0x232B));
    }
    return {};
}

CalculatorModel::CalculatorModel(QObject* parent) : QObject(parent) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &CalculatorModel::relabel);
}

void CalculatorModel::relabel() {
    // The decimal key's label depends on the language, so the grid has to be read again too.
    emit rowsChanged();
    writeExpr();
    // During an error m_entry is "0", so the flag has to decide here, or a language change would
    // put 0 in place of the message.
    setDisplay(m_error ? L(QStringLiteral("calc.error")) : grouped(m_entry), m_error);
}

CalculatorModel::~CalculatorModel() {
    setMonitorKeys(false);
}

// press() searches this table by id and takes the first match, so a key added here needs an id of
// its own.
QList<QList<CalcKey>> CalculatorModel::grid() {
    using K = CalcKey::Kind;
    return {
        {plainKey(K::back), plainKey(K::clear), plainKey(K::percent), opKey(CalcOp::divide)},
        {digitKey('7'), digitKey('8'), digitKey('9'), opKey(CalcOp::times)},
        {digitKey('4'), digitKey('5'), digitKey('6'), opKey(CalcOp::minus)},
        {digitKey('1'), digitKey('2'), digitKey('3'), opKey(CalcOp::plus)},
        {plainKey(K::sign), digitKey('0'), plainKey(K::dot), plainKey(K::equal)},
    };
}

QVariantList CalculatorModel::rows() const {
    QVariantList rows;
    for (const auto& row : grid()) {
        QVariantList keys;
        for (const CalcKey& key : row)
            keys.append(QVariantMap{{QStringLiteral("id"), key.id()},
                                    {QStringLiteral("label"), key.label()},
                                    {QStringLiteral("kind"), int(key.kind)},
                                    {QStringLiteral("payload"), key.payload}});
        rows.append(QVariant(keys));
    }
    return rows;
}

double CalculatorModel::value(const QString& entry) {
    bool ok = false;
    // The entry has "." as its point in every language, hence the C locale and not the user's.
    const double v = QLocale::c().toDouble(entry, &ok);
    return ok ? v : 0.0;
}

double CalculatorModel::compute(const QString& op, double a, double b) {
    if (op == CalcOp::plus)
        return a + b;
    if (op == CalcOp::minus)
        return a - b;
    if (op == CalcOp::times)
        return a * b;
    // Every zero divisor gives NaN, for 5 ÷ 0 as for 0 ÷ 0, so callers catch division by zero and
    // overflow with one isfinite() test.
    if (op == CalcOp::divide)
        return b == 0.0 ? std::nan("") : a / b;
    // An operator other than the four yields the right operand.
    return b;
}

QString CalculatorModel::trim(double x) {
    if (!std::isfinite(x))
        return QStringLiteral("0");
    // Below 1e15 a double holds whole numbers exactly and the cast fits in qint64. The cast also
    // turns a negative zero into a plain "0".
    if (x == std::round(x) && std::fabs(x) < 1e15)
        return QString::number(static_cast<qint64>(x));
    // Eight decimals, then the trailing zeros and a bare point go. snprintf, not QString,
    // so a huge number is written out in full instead of in exponent form.
    const int size = std::snprintf(nullptr, 0, "%.8f", x);
    QByteArray text(size + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.8f", x);
    text.truncate(size);
    // snprintf follows LC_NUMERIC, which Qt sets from the user's locale.
    text.replace(',', '.');
    // The text still has its point here, so the loop cannot eat zeros of the whole part:
    // "2.50000000" becomes "2.5", while 1e15 stops at "1000000000000000." and then loses the
    // point.
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return QString::fromLatin1(text);
}

QString CalculatorModel::grouped(const QString& entry, AppLang lang) {
    return NumberText::regroup(entry, lang);
}

// Starts a new calculation after a result or an error. Without it a digit would replace the number
// but leave the old expression line standing.
void CalculatorModel::resetIfEvaluated() {
    if (!m_evaluated)
        return;
    m_entry = QStringLiteral("0");
    setExpr();
    m_evaluated = false;
    m_typingNew = true;
}

void CalculatorModel::showEntry() {
    setDisplay(grouped(m_entry), false);
}

void CalculatorModel::setDisplay(const QString& display, bool error) {
    // The text and the error flag share one signal, so both are compared before it is held back.
    if (display == m_display && error == m_error)
        return;
    m_display = display;
    m_error = error;
    emit displayChanged();
}

void CalculatorModel::setExpr(std::optional<double> left, const QString& op,
                              std::optional<double> right) {
    m_exprLeft = left;
    m_exprOp = op;
    m_exprRight = right;
    writeExpr();
}

void CalculatorModel::writeExpr() {
    QString expr;
    // Without a left operand the line is empty, which is how setExpr() with no arguments clears
    // it.
    if (m_exprLeft) {
        expr = grouped(trim(*m_exprLeft)) + u' ' + m_exprOp;
        if (m_exprRight)
            expr += u' ' + grouped(trim(*m_exprRight));
    }
    if (expr == m_expr)
        return;
    m_expr = expr;
    emit exprChanged();
}

void CalculatorModel::setActiveOp(std::optional<QString> op) {
    if (op == m_activeOp)
        return;
    m_activeOp = std::move(op);
    emit activeOpChanged();
}

// Leaves the expression line as the caller set it, so "5 ÷ 0" stays readable beside the error.
// m_evaluated then makes the next digit or point clear both.
void CalculatorModel::fail() {
    m_entry = QStringLiteral("0");
    m_stored.reset();
    m_pending.reset();
    m_typingNew = true;
    m_evaluated = true;
    setActiveOp(std::nullopt);
    setDisplay(L(QStringLiteral("calc.error")), true);
}

void CalculatorModel::inputDigit(const QString& digit) {
    resetIfEvaluated();
    if (m_typingNew) {
        m_entry = digit;
        m_typingNew = false;
    } else if (m_entry == QStringLiteral("0")) {
        m_entry = digit;
    } else if (digitCount(m_entry) < kMaxDigits) {
        m_entry += digit;
    }
    setActiveOp(std::nullopt);
    showEntry();
}

void CalculatorModel::inputDot() {
    resetIfEvaluated();
    if (m_typingNew) {
        m_entry = QStringLiteral("0.");
        m_typingNew = false;
    } else if (!m_entry.contains(u'.')) {
        m_entry += u'.';
    }
    setActiveOp(std::nullopt);
    showEntry();
}

void CalculatorModel::setOp(const QString& op) {
    // With nothing to compute yet, the entry becomes the left operand. This also covers an
    // operator pressed straight after another: in 5 + × 3 the × only replaces the +, and equals
    // gives 15.
    if (!m_stored || !m_pending || m_typingNew) {
        m_stored = value(m_entry);
    } else {
        // A second operator first works out the one before it, left to right: in 2 + 3 × 4 the ×
        // stores 5, and equals gives 20.
        const double r = compute(*m_pending, *m_stored, value(m_entry));
        if (!std::isfinite(r)) {
            // This has to come before fail(), which clears the operand and the operator that it
            // reads.
            setExpr(*m_stored, *m_pending, value(m_entry));
            fail();
            return;
        }
        // The operand keeps full precision while the entry is cut to eight decimals: 1 ÷ 3 × 3
        // gives 1, but 1 ÷ 3 = × 3 starts from the shown text and gives 0.99999999.
        m_stored = r;
        m_entry = trim(r);
    }
    m_pending = op;
    m_typingNew = true;
    m_evaluated = false;
    setActiveOp(op);
    setExpr(*m_stored, op);
    showEntry();
}

void CalculatorModel::equalsPressed() {
    if (!m_stored || !m_pending)
        return;
    // Straight after an operator the entry still holds the left operand, so 5 + = gives 10.
    const double b = value(m_entry);
    setExpr(*m_stored, *m_pending, b);
    const double r = compute(*m_pending, *m_stored, b);
    if (!std::isfinite(r)) {
        fail();
        return;
    }
    m_entry = trim(r);
    // With both cleared, a second equals does nothing, and a following operator takes the result
    // as its left operand: 2 + 3 = × 4 gives 20.
    m_stored.reset();
    m_pending.reset();
    m_typingNew = true;
    m_evaluated = true;
    setActiveOp(std::nullopt);
    showEntry();
}

void CalculatorModel::clearAll() {
    m_entry = QStringLiteral("0");
    m_stored.reset();
    m_pending.reset();
    m_typingNew = true;
    m_evaluated = false;
    setActiveOp(std::nullopt);
    setExpr();
    setDisplay(QStringLiteral("0"), false);
}

// Edits the text and not the number, so a half-typed "1." becomes "-1." and keeps its point. A
// bare 0 gets no sign.
void CalculatorModel::toggleSign() {
    if (m_entry.startsWith(u'-'))
        m_entry.remove(0, 1);
    else if (m_entry != QStringLiteral("0"))
        m_entry.prepend(u'-');
    setActiveOp(std::nullopt);
    showEntry();
}

void CalculatorModel::percent() {
    const double x = value(m_entry);
    double r = x / 100.0;
    // After + or - the percentage is taken of the left operand: 200 + 10 % turns the entry into
    // 20, and equals gives 220. After × or ÷ it is a plain hundredth, so 200 × 10 % multiplies by
    // 0.1.
    if (m_stored && m_pending && (*m_pending == CalcOp::plus || *m_pending == CalcOp::minus))
        r = *m_stored * x / 100.0;
    if (!std::isfinite(r)) {
        fail();
        return;
    }
    m_entry = trim(r);
    m_evaluated = false;
    // Makes the result count as a typed operand. Were the flag set, the next operator after 200 +
    // 10 % would drop the 200 and go on from 20.
    m_typingNew = false;
    setActiveOp(std::nullopt);
    showEntry();
}

void CalculatorModel::backspace() {
    // A result, an error or the number left standing after an operator is not edited digit by
    // digit.
    if (m_evaluated || m_typingNew)
        return;
    m_entry.chop(1);
    // A sign alone is no number, so "-5" falls back to "0" just as "5" does.
    if (m_entry.isEmpty() || m_entry == QStringLiteral("-")) {
        m_entry = QStringLiteral("0");
        m_typingNew = true;
    }
    showEntry();
}

// An id that is not in the grid does nothing.
void CalculatorModel::press(const QString& keyId) {
    for (const auto& row : grid()) {
        for (const CalcKey& key : row) {
            if (key.id() != keyId)
                continue;
            switch (key.kind) {
            case CalcKey::Kind::digit:
                inputDigit(key.payload);
                return;
            case CalcKey::Kind::op:
                setOp(key.payload);
                return;
            case CalcKey::Kind::dot:
                inputDot();
                return;
            case CalcKey::Kind::equal:
                equalsPressed();
                return;
            case CalcKey::Kind::clear:
                clearAll();
                return;
            case CalcKey::Kind::sign:
                toggleSign();
                return;
            case CalcKey::Kind::percent:
                percent();
                return;
            case CalcKey::Kind::back:
                backspace();
                return;
            }
        }
    }
}

bool CalculatorModel::handleKey(const QString& text, int key) {
    // These keys go by their code because their text is a control character or empty. Other keys
    // go by their text, which follows the keyboard layout.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        equalsPressed();
        return true;
    case Qt::Key_Backspace:
        backspace();
        return true;
    case Qt::Key_Escape:
        clearAll();
        return true;
    default:
        break;
    }
    const QString lower = text.toLower();
    // Keys without text, such as Shift alone, are left to the rest of the application.
    if (lower.isEmpty())
        return false;
    const QChar c = lower.at(0);
    if (c >= u'0' && c <= u'9') {
        inputDigit(QString(c));
        return true;
    }
    switch (c.unicode()) {
    // Both marks enter the point whatever the interface language, as the entry knows only ".".
    case u'.':
    case u',':
        inputDot();
        return true;
    case u'+':
        setOp(CalcOp::plus);
        return true;
    case u'-':
        setOp(CalcOp::minus);
        return true;
    case u'*':
    case u'x':
        setOp(CalcOp::times);
        return true;
    case u'/':
        setOp(CalcOp::divide);
        return true;
    case u'=':
        equalsPressed();
        return true;
    case u'%':
        percent();
        return true;
    case u'c':
        clearAll();
        return true;
    default:
        return false;
    }
}

void CalculatorModel::setMonitorKeys(bool on) {
    if (on == m_monitorKeys)
        return;
    m_monitorKeys = on;
    // There may be no application object any more when the destructor calls this.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (on)
            app->installEventFilter(this);
        else
            app->removeEventFilter(this);
    }
    emit monitorKeysChanged();
}

bool CalculatorModel::eventFilter(QObject* watched, QEvent* event) {
    // Only the press as it reaches a window: Qt Quick hands the same event on to its items,
    // which would pass through here a second time.
    if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow*>(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // True stops the event here. With two models monitoring, the filter installed last runs first,
    // and the other model gets only the keys that one leaves.
    return handleKey(key->text(), key->key());
}

} // namespace nimbrel
