/*
 * Converts wall-clock time to the skies' time, chooses the drawing size and blends colours, all
 * without state.
 */
#include "app/Weather/Sky/SkyMath.h"

namespace nimbrel::SkyMath {

double secondsSinceReference(qint64 msecsSinceEpoch) {
    // 2001-01-01 00:00:00 UTC in milliseconds since 1970.
    constexpr qint64 kReference = 978307200000;
    return double(msecsSinceEpoch - kReference) / 1000.0;
}

// Width and height are chosen separately: a field of 200 by 0 on a canvas of 300 by 150 gives 200
// by 150.
QSizeF drawingSize(QSizeF canvas, QSizeF field) {
    return QSizeF(field.width() > 1 ? field.width() : canvas.width(),
                  field.height() > 1 ? field.height() : canvas.height());
}

QColor mix(const QColor& a, const QColor& b, double k) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * k),
                            float(a.greenF() + (b.greenF() - a.greenF()) * k),
                            float(a.blueF() + (b.blueF() - a.blueF()) * k),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * k));
}

} // namespace nimbrel::SkyMath
