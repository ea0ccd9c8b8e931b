/*
 * Works out where each fish is at a given time and draws it with a tinted glow over the water.
 * Position, direction, tail frame and size are computed afresh from the time and the fish's stored
 * values, so no movement state is kept between frames. Painting all fish turns each into a sprite
 * and draws it at once, fetching its glow from a cache shared by all tanks. A glow is made once by
 * drawing the fish, blurring its alpha and colouring the result. The still water is a separate
 * path that yields an image for the caller to keep.
 */
#include "app/Aquarium/SwimmingTank.h"

#include "app/Aquarium/AquariumWater.h"
#include "app/Aquarium/PixelFish.h"

#include <QFont>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::SwimmingTank {

namespace {

constexpr qint64 kReferenceMs = 978307200000; // 2001-01-01 00:00:00 UTC
constexpr double kGlowRadius = 3;             // points
constexpr double kGlowScale = 2;              // glow pixels a point
constexpr int kGlowCacheLimit = 96;

// One box-blur pass over the alpha of a premultiplied image, along rows or columns.
void boxBlur(QImage& image, int radius, bool horizontal) {
    // Pixels outside the image count as transparent and the divisor stays 2 * radius + 1, so the
    // blur fades out at the borders. With radius 3 a single pixel of alpha 255 becomes seven of
    // 255 / 7 = 36.
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    std::vector<int> alpha(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> QRgb& {
            const int x = horizontal ? i : line, y = horizontal ? line : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        // The window still needs the old alpha of pixels already overwritten, so each line is
        // copied out first.
        for (int i = 0; i < length; ++i)
            alpha[std::size_t(i)] = qAlpha(at(i));
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? alpha[std::size_t(i)] : 0;
        const int span = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            const int a = sum / span;
            // Black with any alpha is a valid premultiplied pixel; the colour is added after the
            // blur.
            at(i) = qRgba(0, 0, 0, a);
            // Sliding the window drops one value and adds one, so the cost does not grow with the
            // radius.
            const int out = i - radius, in = i + radius + 1;
            sum -= (out >= 0) ? alpha[std::size_t(out)] : 0;
            sum += (in < length) ? alpha[std::size_t(in)] : 0;
        }
    }
}

// The soft glow around a fish of this species, frame and pixel size, tinted and at half
// opacity; the image's origin lies `margin` points up and left of the fish's picture.
const QImage& glowImage(FishSpecies species, int frame, int px, QSize picture) {
    static QHash<quint64, QImage> cache;
    // Species, frame parity and cell size occupy separate bits. The picture size is not in the key
    // because the caller derives it from these three, and a caller that did otherwise would get a
    // glow of the wrong size.
    const quint64 key = (quint64(species) << 40) | (quint64(frame & 1) << 32) | quint64(px);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // The whole cache goes at the limit, so a returned reference must be used before the next
    // call.
    if (cache.size() >= kGlowCacheLimit)
        cache.clear();
    const double margin = kGlowRadius * 2;
    // A picture of 32 × 20 points gets 6 points on each side, 44 × 32, and so 88 × 64 pixels.
    const QSize side((QSizeF(picture) + QSizeF(2 * margin, 2 * margin)).toSize() * kGlowScale);
    QImage image(side.boundedTo(QSize(kMaxImageSide, kMaxImageSide)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(kGlowScale, kGlowScale);
        PixelFish::paint(p, species, frame, QRectF(QPointF(margin, margin), QSizeF(picture)));
    }
    // This gives 3 pixels; two passes spread the alpha by 6 pixels, which is 3 points and stays
    // inside the 6-point margin.
    const int radius = int(kGlowRadius * kGlowScale / 2);
    for (int pass = 0; pass < 2; ++pass) {
        boxBlur(image, radius, true);
        boxBlur(image, radius, false);
    }
    {
        QPainter p(&image);
        // SourceIn keeps the blurred alpha as a mask, so the tint shows only where the glow is, at
        // half its strength.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor tint = PixelFish::colors(species).value(0);
        tint.setAlphaF(0.5f);
        p.fillRect(image.rect(), tint);
    }
    // Set after painting, since a painter opened on an image with this ratio would scale by it a
    // second time.
    image.setDevicePixelRatio(kGlowScale);
    return *cache.insert(key, image);
}

} // namespace

double sizeFactor(FishSpecies species) {
    switch (species) {
    case FishSpecies::guppy:
        return 0.85;
    case FishSpecies::goldfish:
        return 1.0;
    case FishSpecies::koi:
        return 1.18;
    case FishSpecies::angel:
        return 1.32;
    case FishSpecies::arowana:
        return 1.52;
    case FishSpecies::dragon:
        return 1.78;
    }
    return 1.0;
}

double referenceSeconds(const QDateTime& moment) {
    return double(moment.toMSecsSinceEpoch() - kReferenceMs) / 1000.0;
}

Sprite sprite(const Fish& fish, double t, QSizeF tank, bool interactive, const QDateTime& now) {
    const double s = sizeFactor(fish.species), g = fish.growth, e = fish.seed;
    // The rate falls with size: a guppy (0.85) turns 0.1375 radians a second and crosses back and
    // forth in about 46 seconds, a dragon (1.78) 0.091 in about 69.
    const double u = (0.18 - 0.05 * s) * t;
    const double phi = 2 * std::numbers::pi * e;
    // The sine keeps the centre between 0.1 and 0.9 of the width; the seed shifts the phase so
    // that fish do not move in step.
    const double xf = 0.5 + 0.4 * std::sin(u + phi);
    const double yf = std::clamp(0.24 + 0.54 * e + 0.05 * std::sin(2 * phi + 0.8 * u), 0.16, 0.86);
    Sprite out;
    // The cosine is the slope of the sine above, so a negative one means x is decreasing. Both
    // must use the same angle or the fish would swim backwards.
    out.mirrored = std::cos(u + phi) < 0;
    const auto beat = static_cast<long long>(7 * e + 4 * t);
    // The remainder of a negative beat can be -1, before 2001 for instance; adding 2 first turns
    // it into 1.
    out.frame = int(((beat % 2) + 2) % 2);
    // A goldfish is 14.88 points high at growth 0 and 24 at growth 1.
    const double h = 24 * s * (0.62 + 0.38 * g);
    out.size = QSizeF(1.6 * h, h);
    out.centre = QPointF(xf * tank.width(), yf * tank.height());
    out.hungry =
        interactive && double(fish.fed.msecsTo(now)) / 1000.0 > AquariumRules::kHungerSeconds;
    out.opacity = out.hungry ? 0.45 : 1.0;
    return out;
}

void paintFish(QPainter& painter, const Fish& fish, const Sprite& sprite) {
    painter.save();
    painter.translate(sprite.centre);
    // Multiplied, so an opacity the caller has set still counts; the sleep mark is dimmed by it
    // too.
    painter.setOpacity(painter.opacity() * sprite.opacity);
    const QRectF frame(-sprite.size.width() / 2, -sprite.size.height() / 2, sprite.size.width(),
                       sprite.size.height());
    // This inner state holds only the mirroring, so that the sleep mark below is not drawn
    // reversed.
    painter.save();
    if (sprite.mirrored)
        painter.scale(-1, 1);
    const QSize cells = PixelFish::gridSize(fish.species, sprite.frame);
    const PixelFish::Layout layout = PixelFish::layout(frame.size(), cells);
    if (layout.px >= 1) {
        const QSize picture(cells.width() * layout.px, cells.height() * layout.px);
        const QImage& glow = glowImage(fish.species, sprite.frame, layout.px, picture);
        const double margin = kGlowRadius * 2;
        // Steps back by the margin to put the blurred shape exactly behind the picture.
        painter.drawImage(frame.topLeft() + layout.origin - QPointF(margin, margin), glow);
    }
    PixelFish::paint(painter, fish.species, sprite.frame, frame);
    painter.restore();
    if (sprite.hungry) {
        QFont font = painter.font();
        // Qt needs a pixel size above zero, hence the lower bound for tiny fish.
        font.setPixelSize(std::max(1, int(std::round(0.5 * sprite.size.height()))));
        painter.setFont(font);
        const QString mark = QStringLiteral("💤");
        const double side = 0.6 * sprite.size.height();
        const QRectF box(frame.right() + 5 - side, frame.top() - 0.4 * sprite.size.height(), side,
                         side);
        painter.drawText(box, Qt::AlignRight | Qt::AlignTop, mark);
    }
    painter.restore();
}

void paintFishes(QPainter& painter, const QList<Fish>& fish, double t, QSizeF tank,
                 bool interactive, const QDateTime& now) {
    for (const Fish& f : fish)
        paintFish(painter, f, sprite(f, t, tank, interactive, now));
}

QImage stillWater(QSizeF tank, double scale) {
    const QSize pixels = (tank * scale).toSize().boundedTo(QSize(kMaxImageSide, kMaxImageSide));
    // Also keeps the divisions below from meeting a zero width or height.
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Rounding and the size limit make the real factors differ from `scale`: 3000 points at scale
    // 2 are cut from 6000 to 4096 pixels, a factor of about 1.365. The whole tank still fits, and
    // the caller stretches the image to the tank.
    const double sx = double(pixels.width()) / tank.width();
    const double sy = double(pixels.height()) / tank.height();
    QPainter p(&image);
    p.scale(sx, sy);
    AquariumWater::paintGradient(p, tank);
    AquariumWater::paintStatic(p, tank);
    p.end();
    image.setDevicePixelRatio(scale);
    return image;
}

void paint(QPainter& painter, QSizeF tank, const QList<Fish>& fish, double t, bool interactive,
           const QDateTime& now) {
    AquariumWater::paint(painter, tank, t);
    paintFishes(painter, fish, t, tank, interactive, now);
}

} // namespace nimbrel::SwimmingTank
