#pragma once

#include "app/Localization/AppLang.h"
#include "app/Settings/SettingsValues.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>

#include <optional>

class QPainter;

namespace nimbrel::ClockFormat {

// The clocks write times and dates the way the interface language does (its locale, its
// day-period texts), like every other clock of the program.
QLocale locale();

// The digital face's time pattern (Qt notation; "Ap" is the locale's own day-period text).
QString digitalPattern(bool clock24Hour, bool showSeconds);
QString digitalTime(const QDateTime& moment, bool clock24Hour, bool showSeconds);
// Weekday, day and short month in the language's own order: "Thứ Ba, 10 Thg 3" (every word
// starts with a capital, the Vietnamese way), "Tuesday, Mar 10", "Dienstag, 10. März",
// "3月10日 星期二"; the first letter is a capital.
QString dateLine(const QDateTime& moment);
// The pattern dateLine() writes `lang` with (Qt notation).
QString datePattern(AppLang lang);
// The compact clock: the 12-hour forms carry no day-period text.
QString miniTime(const QDateTime& moment, bool clock24Hour, bool showSeconds);

// ---- the digital face ----
enum class FontDesign { rounded, serif, plain };
struct DigitalThemeLook {
    QFont::Weight weight;
    FontDesign design;
    QColor text;
    std::optional<QColor> glow;
};
DigitalThemeLook digitalTheme(DigitalTheme theme);

// The colour the clock takes from the music: none unless synchronising; without a music
// controller (a preview) the preview's colour; with one, none while no track has a title.
std::optional<QColor> syncColor(bool syncMusic, bool hasMusic, const QString& title,
                                const QColor& artworkColor,
                                const std::optional<QColor>& previewColor);
// Text colour: the music colour, else the custom colour when switched on, else the theme's.
QColor textColor(DigitalTheme theme, const std::optional<QColor>& sync,
                 const std::optional<QColor>& custom);
// Glow only for the led and neon themes, with the same precedence.
std::optional<QColor> glowColor(DigitalTheme theme, const std::optional<QColor>& sync,
                                const std::optional<QColor>& custom);

// ---- the analog face ----
struct AnalogThemeLook {
    double ringWidth;
    double ringOpacity;
    QList<int> ticks; // hour indexes with a tick mark
    double tickWidth;
    double tickOpacity;
    double handUnit; // w: the hands are 3w, 2w and w wide
    double dotRadius;
    QColor secondHand; // without a tint
};
AnalogThemeLook analogTheme(AnalogTheme theme);

// Hand angles in radians, clockwise from 12 o'clock.
struct Hands {
    double hour;
    double minute;
    double second;
};
Hands handAngles(const QTime& time);
// The point at `angle` (clockwise from 12) and `distance` from `centre`.
QPointF pointAt(QPointF centre, double angle, double distance);

// The dial with its hands in a canvas of `size`: on the smaller side, centred.
void paintAnalog(QPainter& painter, QSizeF size, const QTime& time, bool showSeconds,
                 AnalogTheme theme, const std::optional<QColor>& tint);

} // namespace nimbrel::ClockFormat
