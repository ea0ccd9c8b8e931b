/*
 * Draws a still picture for a scene from its slug alone. moodOf() picks a mood, paletteOf() gives
 * its colours, and paint() lays down sky, stars, sun or moon and hills from back to front, with
 * random numbers seeded by the slug's hash. One of our own scenes skips all that and gets its
 * clip's frame at second 0. render() and ScenePosterItem both go through paint(), the one into an
 * image, the other on screen.
 */
#include "app/Scenes/ScenePoster.h"

#include "app/Scenes/OwnScenes.h"
#include "platform/Storage/StableHash.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace nimbrel {

namespace ScenePoster {

namespace {

// `top` and `bottom` are the ends of the sky gradient, `light` colours the stars as well as the
// sun or moon, and hills[0] is the farthest row.
struct Palette {
    QColor top, bottom, light;
    std::array<QColor, 3> hills;
    // On for night and water.
    bool stars;
};

Palette paletteOf(Mood mood) {
    switch (mood) {
    case Mood::night:
        return {{12, 16, 42},
                {48, 36, 92},
                {236, 232, 210},
                {{{38, 34, 78}, {26, 24, 58}, {14, 14, 36}}},
                true};
    case Mood::dusk:
        return {{58, 40, 96},
                {246, 146, 92},
                {255, 214, 150},
                {{{150, 84, 102}, {96, 54, 86}, {52, 30, 60}}},
                false};
    case Mood::day:
        return {{96, 168, 232},
                {206, 232, 250},
                {255, 244, 196},
                {{{132, 176, 200}, {92, 140, 170}, {60, 100, 130}}},
                false};
    case Mood::green:
        return {{132, 196, 226},
                {226, 240, 214},
                {255, 248, 210},
                {{{126, 182, 120}, {82, 146, 92}, {46, 104, 70}}},
                false};
    case Mood::water:
        return {{22, 60, 120},
                {70, 150, 196},
                {220, 240, 255},
                {{{44, 96, 150}, {28, 72, 122}, {16, 46, 88}}},
                true};
    case Mood::snow:
        return {{150, 176, 206},
                {232, 238, 246},
                {255, 255, 255},
                {{{214, 224, 236}, {184, 198, 218}, {150, 168, 194}}},
                false};
    }
    // Reached only by a value outside the enum. The call ends at once, since night has its own
    // case.
    return paletteOf(Mood::night);
}

} // namespace

Mood moodOf(const QString& slug) {
    struct Rule {
        const char* word;
        Mood mood;
    };
    // The order is the priority: the first rule that fits any word wins, wherever that word
    // stands. "summer-night" is night because "night" comes before "summer". Words match by their
    // beginning, so "sunset" has to stay above "sun".
    static const Rule rules[] = {
        {"snow", Mood::snow},      {"winter", Mood::snow},     {"sunset", Mood::dusk},
        {"afterglow", Mood::dusk}, {"daylight", Mood::dusk},   {"twilight", Mood::dusk},
        {"orange", Mood::dusk},    {"night", Mood::night},     {"moon", Mood::night},
        {"neon", Mood::night},     {"star", Mood::night},      {"dark", Mood::night},
        {"midnight", Mood::night}, {"fireflies", Mood::night}, {"fireworks", Mood::night},
        {"lake", Mood::water},     {"sea", Mood::water},       {"water", Mood::water},
        {"blue", Mood::water},     {"rain", Mood::water},      {"river", Mood::water},
        {"forest", Mood::green},   {"flower", Mood::green},    {"meadow", Mood::green},
        {"spring", Mood::green},   {"tree", Mood::green},      {"oak", Mood::green},
        {"sky", Mood::day},        {"summer", Mood::day},      {"sun", Mood::day},
    };
    const QStringList words = slug.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (const Rule& rule : rules)
        for (const QString& word : words)
            if (word.startsWith(QLatin1String(rule.word)))
                return rule.mood;
    // 6 is the number of moods, so it must grow with the enum. A hash of 13 gives 13 % 6 = 1,
    // dusk. An empty slug has no words and ends here too.
    return Mood(fnv1a64(slug.toUtf8()) % 6);
}

void paint(QPainter& painter, const QRectF& rect, const QString& slug) {
    if (OwnScenes::isOwn(slug)) {
        // Our clips' first frame.
        OwnScenes::paintFrame(painter, rect, slug, 0);
        return;
    }
    const Palette pal = paletteOf(moodOf(slug));
    // The same picture for a scene at every start.
    QRandomGenerator random(quint32(fnv1a64(slug.toUtf8()) >> 32));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip the caller has set, such as the island outline; replacing it would
    // draw outside.
    painter.setClipRect(rect, Qt::IntersectClip);
    QLinearGradient sky(rect.topLeft(), rect.bottomLeft());
    sky.setColorAt(0, pal.top);
    sky.setColorAt(1, pal.bottom);
    painter.fillRect(rect, sky);

    const double w = rect.width();
    const double h = rect.height();
    if (pal.stars) {
        painter.setPen(Qt::NoPen);
        // Every number drawn moves the generator on, so a change to the count or order of draws
        // here also changes the sun or moon and the hills of these posters.
        for (int i = 0; i < 40; ++i) {
            QColor star = pal.light;
            star.setAlphaF(0.3 + 0.6 * random.generateDouble());
            painter.setBrush(star);
            // At a width of 1000 the radius lies between 1 and 3; the floor of 0.6 keeps stars
            // visible on small posters.
            const double r = std::max(0.6, w / 500.0 * (0.5 + random.generateDouble()));
            painter.drawEllipse(QPointF(rect.left() + random.generateDouble() * w,
                                        rect.top() + random.generateDouble() * h * 0.55),
                                r, r);
        }
    }
    // The sun or moon, with a soft halo.
    const QPointF centre(rect.left() + w * (0.2 + 0.6 * random.generateDouble()),
                         rect.top() + h * (0.18 + 0.2 * random.generateDouble()));
    // Between 7 and 12 percent of the shorter side: 14 to 24 on a 400 by 200 poster, with a halo
    // three times as wide.
    const double radius = std::min(w, h) * (0.07 + 0.05 * random.generateDouble());
    QRadialGradient halo(centre, radius * 3);
    QColor glow = pal.light;
    glow.setAlphaF(0.35);
    halo.setColorAt(0, glow);
    glow.setAlphaF(0);
    halo.setColorAt(1, glow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, radius * 3, radius * 3);
    painter.setBrush(pal.light);
    painter.drawEllipse(centre, radius, radius);

    // Three rows of hills, far to near.
    for (int row = 0; row < 3; ++row) {
        // The base lines lie at 55, 69 and 83 percent of the height, and each later row covers the
        // foot of the one before.
        const double base = rect.top() + h * (0.55 + 0.14 * row);
        QPainterPath hills(QPointF(rect.left(), rect.bottom()));
        const int steps = 6 + row * 2;
        // About one full turn, so each row starts at its own place on the wave.
        double phase = random.generateDouble() * 6.28;
        for (int i = 0; i <= steps; ++i) {
            const double x = rect.left() + w * i / steps;
            // The wave factor runs from 0.2 to 1.0 and the random one from 0.6 to 1.4, so at a
            // height of 100 a ridge point lies about 1 to 11 above the base line, never below it.
            const double y = base - h * 0.08 * (0.6 + 0.4 * std::sin(phase + i * 1.3)) *
                                        (0.6 + 0.8 * random.generateDouble());
            hills.lineTo(x, y);
        }
        hills.lineTo(rect.right(), rect.bottom());
        hills.closeSubpath();
        painter.setBrush(pal.hills[std::size_t(row)]);
        painter.drawPath(hills);
    }
    painter.restore();
}

QImage render(const QString& slug, QSize size) {
    // Each side is limited by itself, so 3000 by 500 becomes 1024 by 500 and the proportions
    // change. The lower bound of 1 avoids a null image, which cannot be painted on.
    size = size.boundedTo(QSize(1024, 1024)).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), slug);
    return image;
}

} // namespace ScenePoster

ScenePosterItem::ScenePosterItem(QQuickItem* parent) : OutlineClippedItem(parent) {}

void ScenePosterItem::setSlug(const QString& slug) {
    if (slug == m_slug)
        return;
    m_slug = slug;
    emit slugChanged();
    update();
}

// Without the check an empty slug would get a poster too, in the mood its hash gives.
void ScenePosterItem::paint(QPainter* painter) {
    if (m_slug.isEmpty())
        return;
    clipPainter(*painter);
    ScenePoster::paint(*painter, QRectF(0, 0, width(), height()), m_slug);
}

} // namespace nimbrel
