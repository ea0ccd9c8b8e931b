/*
 * Turns a moment into the texts and the dial of the clock and picks the colours for both.
 * digitalTime and dateLine follow the current app language. Colours are settled by rank: syncColor
 * yields an optional colour, and textColor and glowColor put a sync colour before a custom one and
 * that before the theme's own. paintAnalog gets its look, hand angles and end points from
 * analogTheme, handAngles and pointAt and draws with them. The functions here keep no state
 * between calls.
 */
#include "app/Weather/Clock/ClockFormat.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/DateTimeText.h"
#include "app/Weather/WeatherData.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::ClockFormat {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Each run of characters between white space starts with a capital, the rest small.
QString capitalizeWords(const QString& text, const QLocale& locale) {
    QString result;
    result.reserve(text.size());
    bool start = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            start = true;
            result.append(c);
            continue;
        }
        // A character outside the basic plane takes two UTF-16 units, and half of one has no case,
        // so both are converted together.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, length);
        // Appended piece by piece because a change of case can alter the length, as with ß, whose
        // capital form is SS. Example: "thứ hai, 5 thg 3" becomes "Thứ Hai, 5 Thg 3".
        result.append(start ? locale.toUpper(piece) : locale.toLower(piece));
        start = false;
        i += length - 1;
    }
    return result;
}

} // namespace

QLocale locale() {
    return DateTimeText::currentLocale();
}

QString digitalPattern(bool clock24Hour, bool showSeconds) {
    return DateTimeText::timePattern(clock24Hour, showSeconds);
}

QString digitalTime(const QDateTime& moment, bool clock24Hour, bool showSeconds) {
    return DateTimeText::timeText(moment, clock24Hour, showSeconds, currentAppLang());
}

// Letters inside single quotes are plain text; without the quotes Qt would read the h in thg or
// the d in de as a time or date field.
QString datePattern(AppLang lang) {
    switch (lang) {
    case AppLang::vi:
        return QStringLiteral("dddd, d 'thg' M");
    case AppLang::en:
        return QStringLiteral("dddd, MMM d");
    case AppLang::zhHans:
        return QStringLiteral("M月d日 dddd");
    case AppLang::ja:
        return QStringLiteral("M月d日 dddd");
    case AppLang::ko:
        return QStringLiteral("M월 d일 dddd");
    case AppLang::es:
        return QStringLiteral("dddd, d MMM");
    case AppLang::fr:
        return QStringLiteral("dddd d MMM");
    case AppLang::de:
        return QStringLiteral("dddd, d. MMM");
    case AppLang::ptBR:
        return QStringLiteral("dddd, d 'de' MMM");
    case AppLang::ru:
        break;
    }
    return QStringLiteral("dddd, d MMM");
}

QString dateLine(const QDateTime& moment) {
    // Read once, so that the locale and the pattern belong to the same language.
    const AppLang lang = currentAppLang();
    const QLocale locale = DateTimeText::locale(lang);
    const QString text = locale.toString(moment, datePattern(lang));
    if (lang == AppLang::vi)
        return capitalizeWords(text, locale);
    // Other languages keep their own capitals (German nouns, lower-case French months).
    return text.isEmpty() ? text : locale.toUpper(text.left(1)) + text.mid(1);
}

QString miniTime(const QDateTime& moment, bool clock24Hour, bool showSeconds) {
    const QTime t = moment.time();
    if (clock24Hour)
        return locale().toString(moment, showSeconds ? QStringLiteral("HH:mm:ss")
                                                     : QStringLiteral("HH:mm"));
    // Qt's "h" counts to 23 unless a day-period text follows, so the hour is ours.
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // The 12-hour form has no AM or PM: 0:07 gives 12:07 and 13:05 gives 1:05. Its digits are
    // plain 0 to 9, whereas the 24-hour form follows the locale.
    QString text = QString::number(hour) + u':' +
                   QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
    if (showSeconds)
        text += u':' + QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
    return text;
}

DigitalThemeLook digitalTheme(DigitalTheme theme) {
    const QColor white(Qt::white);
    switch (theme) {
    case DigitalTheme::classic:
        return {QFont::DemiBold, FontDesign::rounded, white, std::nullopt};
    case DigitalTheme::led: {
        const QColor green = QColor::fromRgbF(0.4f, 1.0f, 0.5f);
        return {QFont::Bold, FontDesign::rounded, green, green};
    }
    case DigitalTheme::serif:
        return {QFont::Medium, FontDesign::serif, white, std::nullopt};
    case DigitalTheme::minimal:
        return {QFont::Thin, FontDesign::plain, white, std::nullopt};
    case DigitalTheme::neon:
        break;
    }
    return {QFont::DemiBold, FontDesign::rounded, QColor::fromRgbF(1.0f, 0.45f, 0.95f),
            QColor::fromRgbF(1.0f, 0.3f, 0.9f)};
}

std::optional<QColor> syncColor(bool syncMusic, bool hasMusic, const QString& title,
                                const QColor& artworkColor,
                                const std::optional<QColor>& previewColor) {
    // The order of the tests decides: without syncing there is no colour at all, without music the
    // preview colour is used (it may be none), and music with an empty title gives none.
    if (!syncMusic)
        return std::nullopt;
    if (!hasMusic)
        return previewColor;
    if (title.isEmpty())
        return std::nullopt;
    return artworkColor;
}

QColor textColor(DigitalTheme theme, const std::optional<QColor>& sync,
                 const std::optional<QColor>& custom) {
    if (sync)
        return *sync;
    if (custom)
        return *custom;
    return digitalTheme(theme).text;
}

std::optional<QColor> glowColor(DigitalTheme theme, const std::optional<QColor>& sync,
                                const std::optional<QColor>& custom) {
    // Only led and neon glow, whatever colours are set. For these two the order is that of
    // textColor, so with a sync or custom colour text and glow match.
    if (theme != DigitalTheme::led && theme != DigitalTheme::neon)
        return std::nullopt;
    if (sync)
        return sync;
    if (custom)
        return custom;
    return digitalTheme(theme).glow;
}

AnalogThemeLook analogTheme(AnalogTheme theme) {
    const QList<int> hours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const QColor red = SystemColor::red();
    switch (theme) {
    case AnalogTheme::classic:
        return {2.0, 0.85, hours, 1.5, 0.55, 1.0, 2.5, red};
    case AnalogTheme::minimal:
        return {2.0, 0.85, {}, 0, 0, 1.0, 2.5, red};
    case AnalogTheme::modern:
        return {2.5, 0.85, {0, 3, 6, 9}, 2.5, 0.55, 1.4, 2.5, red};
    case AnalogTheme::bold:
        break;
    }
    return {3.0, 1.0, hours, 2.5, 0.8, 1.4, 3.5, SystemColor::yellow()};
}

Hands handAngles(const QTime& time) {
    const double h = time.hour() % 12;
    const double m = time.minute();
    const double s = time.second();
    // The hour hand moves on with the minutes and the minute hand with the seconds. At 15:30:00
    // the hour hand is at (0.5 + 3) / 12 of a turn, 105 degrees, and the minute hand at half a
    // turn.
    return Hands{(m / 60 + h) / 12 * kTwoPi, (m + s / 60) / 60 * kTwoPi, s / 60 * kTwoPi};
}

QPointF pointAt(QPointF centre, double angle, double distance) {
    // Angle 0 points to 12 and grows clockwise: y runs downwards, so the cosine is subtracted. A
    // quarter turn lands at centre.x() + distance, where the 3 is.
    return QPointF(centre.x() + distance * std::sin(angle),
                   centre.y() - distance * std::cos(angle));
}

void paintAnalog(QPainter& p, QSizeF size, const QTime& time, bool showSeconds, AnalogTheme theme,
                 const std::optional<QColor>& tint) {
    const double r = std::min(size.width(), size.height()) / 2;
    // Written as a negation so that an r of NaN is turned away too, which r <= 0 would let
    // through.
    if (!(r > 0))
        return;
    const QPointF c(size.width() / 2, size.height() / 2);
    const AnalogThemeLook look = analogTheme(theme);
    const QColor main = tint.value_or(QColor(Qt::white));
    const QColor second = tint.value_or(look.secondHand);
    const auto faded = [](QColor color, double opacity) {
        // Multiplies, so a tint that is already translucent stays so: 0.5 at opacity 0.85 becomes
        // 0.425.
        color.setAlphaF(float(color.alphaF() * opacity));
        return color;
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(faded(main, look.ringOpacity), look.ringWidth));
    p.drawEllipse(c, r, r);
    for (const int i : look.ticks) {
        const double angle = i / 12.0 * kTwoPi;
        p.setPen(QPen(faded(main, look.tickOpacity), look.tickWidth));
        p.drawLine(pointAt(c, angle, 0.8 * r), pointAt(c, angle, 0.92 * r));
    }
    const Hands hands = handAngles(time);
    const auto hand = [&](double angle, double length, double width, const QColor& color) {
        QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.setPen(pen);
        p.drawLine(c, pointAt(c, angle, length));
    };
    // Hand widths are multiples of the theme's unit while lengths grow with r, so a larger dial
    // has longer but not thicker hands.
    const double w = look.handUnit;
    hand(hands.hour, 0.5 * r, 3 * w, main);
    hand(hands.minute, 0.72 * r, 2 * w, main);
    if (showSeconds)
        hand(hands.second, 0.82 * r, w, second);
    p.setPen(Qt::NoPen);
    p.setBrush(main);
    // Last, so the hub covers the point where the hands meet.
    p.drawEllipse(c, look.dotRadius, look.dotRadius);
    p.restore();
}

} // namespace nimbrel::ClockFormat
