#pragma once

#include "app/SystemControls/QuickControls/SystemControlsCenter.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// The numbers and symbols the dial and the HUD draw from; the views only lay them out.
namespace qclook {

// Dial geometry, in its 130 × 100 box (y down).
inline constexpr double kInnerRadius = 38;
inline constexpr double kOuterRadius = 52;
inline constexpr double kScrimRadius = 72;
inline constexpr double kHoverRadius = 60;
inline constexpr double kUnitDeg = 135;
inline constexpr double kStepPct = 0.025;
inline constexpr QPointF kDialCentre{56, 72};

enum class HudStyle { pill, bars, slim };
// "bars", "slim"; anything else is the pill.
HudStyle hudStyle(const QString& stored);

// The HUD's symbol for a level (pill and bars).
QString hudIcon(QCMode mode, double value);
// The dial's trigger and mode-button symbol.
QString modeIcon(QCMode mode);
// Lit segments of the bars style (of 10), from the bottom.
int litSegments(double value);
// Height of the slim style's level for an available height: at least a round dot while the
// level is above 0.001, nothing at 0.
double slimFillHeight(double value, double available);
// The pill's symbol turns dark once the fill lies under it.
bool pillIconDark(double value);
// "45%".
QString percentText(double value);

struct Tick {
    double level = 0;
    double angleDeg = 0;
    bool major = false;
};
// The ticks inside the visible quarter for a level: the current level sits at 45°, lower
// levels counter-clockwise, 3.375° apart; every fourth (10 %) is major.
QList<Tick> ticks(double value);
// The angle of a touch around the dial's centre, counter-clockwise positive, radians, for a
// point in the control area's own coordinates (its centre is the dial's).
double touchAngle(QPointF p);
// The level change for a drag from angle `last` to `now` (radians): 135° is the whole range,
// counter-clockwise raises it; no change when they are equal or a quarter turn or more
// apart (a touch crossing the centre).
std::optional<double> dragDelta(double last, double now);

} // namespace qclook

// The same for QML.
class QcLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int volumeMode READ volumeMode CONSTANT)
    Q_PROPERTY(int brightnessMode READ brightnessMode CONSTANT)
public:
    using QObject::QObject;
    static int volumeMode() { return int(QCMode::volume); }
    static int brightnessMode() { return int(QCMode::brightness); }
    Q_INVOKABLE static int hudStyle(const QString& stored) { return int(qclook::hudStyle(stored)); }
    Q_INVOKABLE static QString hudIcon(int mode, double value) {
        return qclook::hudIcon(QCMode(mode), value);
    }
    Q_INVOKABLE static QString modeIcon(int mode) { return qclook::modeIcon(QCMode(mode)); }
    Q_INVOKABLE static int litSegments(double value) { return qclook::litSegments(value); }
    Q_INVOKABLE static double slimFillHeight(double value, double available) {
        return qclook::slimFillHeight(value, available);
    }
    Q_INVOKABLE static bool pillIconDark(double value) { return qclook::pillIconDark(value); }
    Q_INVOKABLE static QString percentText(double value) { return qclook::percentText(value); }
};

} // namespace nimbrel
