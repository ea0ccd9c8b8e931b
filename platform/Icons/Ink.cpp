/*
 * Decides whether white or the dark ink is drawn on a coloured fill, by measured contrast.
 * ink::on() first flattens a translucent fill onto its ground with composed(), because luminance()
 * ignores alpha, then compares contrastRatio() with the wanted minimum. QmlInk passes QML calls
 * through to the same functions, so both sides get the same answer.
 */
#include "platform/Icons/Ink.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace ink {

namespace {

// Undoes the sRGB curve for a channel from 0 to 1, since luminance is a weighted sum of linear
// light.
double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

QColor dark() {
    return QColor(0x1d, 0x1d, 0x1f);
}

double luminance(const QColor& color) {
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Larger over smaller, so argument order does not matter: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composed(const QColor& fill, const QColor& ground) {
    const QColor top = fill.toRgb();
    const QColor under = ground.toRgb();
    const double alpha = std::clamp(top.alphaF(), 0.0f, 1.0f);
    const auto mix = [alpha](double a, double b) {
        return a * alpha + b * (1 - alpha);
    };
    return QColor::fromRgbF(float(mix(top.redF(), under.redF())),
                            float(mix(top.greenF(), under.greenF())),
                            float(mix(top.blueF(), under.blueF())));
}

QColor on(const QColor& fill, double needed, const QColor& ground) {
    const QColor seen = composed(fill, ground);
    const QColor white(Qt::white);
    // A hair of slack: a fill drawn a shade lighter by the renderer still reads.
    if (contrastRatio(white, seen) >= needed + 0.05)
        return white;
    return dark();
}

} // namespace ink

QColor QmlInk::on(const QColor& fill, qreal needed, const QColor& ground) const {
    return ink::on(fill, needed, ground.isValid() ? ground : QColor(Qt::black));
}

qreal QmlInk::contrast(const QColor& a, const QColor& b) const {
    return ink::contrastRatio(a, b);
}

} // namespace nimbrel
