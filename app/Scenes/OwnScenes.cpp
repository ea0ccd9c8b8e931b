#include "app/Scenes/OwnScenes.h"

#include "app/Weather/Sky/SeasonSky.h"
#include "app/Weather/Sky/ZorodidEda.h"
#include "app/Weather/WeatherData.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace nimbrel::OwnScenes {

namespace {

// What a scene draws: the weather sky of a code by day or night, or a season's sky; then
// three rows of hills in its colours, far to near.
struct Recipe {
    const char* slug;
    const char* name;
    double anchorY;
    std::optional<int> weatherCode;
    bool day;
    Season season;
    std::array<QRgb, 3> hills;
};

// Never rename a slug: it is the clip's file name and a stored selection.
const Recipe kRecipes[] = {
    {"nimbrel-night-rain",
     "Night Rain",
     0.4,
     63,
     false,
     Season::spring,
     {0x2b3445, 0x1e2533, 0x121722}},
    {"nimbrel-snowy-night",
     "Snowy Night",
     0.4,
     73,
     false,
     Season::winter,
     {0x6d7a96, 0x515c78, 0x363e56}},
    {"nimbrel-starlit-hills",
     "Starlit Hills",
     0.35,
     0,
     false,
     Season::summer,
     {0x2a2550, 0x1c1a3c, 0x100f26}},
    {"nimbrel-drifting-clouds",
     "Drifting Clouds",
     0.4,
     2,
     true,
     Season::summer,
     {0x7fae8a, 0x5a9070, 0x3b6e55}},
    {"nimbrel-spring-petals",
     "Spring Petals",
     0.45,
     std::nullopt,
     true,
     Season::spring,
     {0x9cc48f, 0x74a877, 0x4f8a62}},
    {"nimbrel-autumn-leaves",
     "Autumn Leaves",
     0.45,
     std::nullopt,
     true,
     Season::autumn,
     {0xc08a4a, 0x96633a, 0x6a4430}},
};

// The sky is drawn on a canvas this many points wide, scaled to the frame, so rain, snow and
// petals keep the size they have in the island whatever the clip's resolution.
constexpr double kSkyWidth = 480;
// Where on the skies' own clock the loop starts.
constexpr double kSkyEpoch = 1000;

const Recipe* recipeOf(const QString& slug) {
    for (const Recipe& r : kRecipes)
        if (slug == QLatin1String(r.slug))
            return &r;
    return nullptr;
}

void paintGradient(QPainter& p, QSizeF size, const QList<QColor>& stops) {
    QLinearGradient g(0, 0, 0, size.height());
    for (qsizetype i = 0; i < stops.size(); ++i)
        g.setColorAt(stops.size() > 1 ? double(i) / double(stops.size() - 1) : 0, stops[i]);
    p.fillRect(QRectF(QPointF(0, 0), size), g);
}

// The sky at `t` on its own clock, over the whole of `size` (in sky points).
void paintSky(QPainter& p, QSizeF size, const Recipe& r, double t) {
    if (r.weatherCode) {
        paintGradient(p, size, WeatherCode::gradient(*r.weatherCode, r.day));
        WeatherSkyInputs inputs;
        inputs.code = *r.weatherCode;
        inputs.isDay = r.day;
        ZorodidEda::render(p, size, t, inputs);
    } else {
        paintGradient(p, size, SeasonLook::gradient(r.season));
        SeasonSkyInputs inputs;
        inputs.season = r.season;
        SeasonSky::render(p, size, t, inputs);
    }
}

// Three rows of soft hills, the same in every frame.
void paintHills(QPainter& p, QSizeF size, const Recipe& r) {
    const double w = size.width();
    const double h = size.height();
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        const double base = h * (0.7 + 0.09 * row);
        const double amplitude = h * (0.06 - 0.012 * row);
        const double waves = 1.3 + 0.6 * row;
        const double phase = 1.7 * row + 0.4;
        QPainterPath hills(QPointF(0, h));
        constexpr int kSteps = 48;
        for (int i = 0; i <= kSteps; ++i) {
            const double x = w * i / kSteps;
            const double a = 2 * std::numbers::pi * waves * i / kSteps + phase;
            hills.lineTo(x, base - amplitude * (std::sin(a) + 0.35 * std::sin(2.3 * a + 1.1)));
        }
        hills.lineTo(w, h);
        hills.closeSubpath();
        p.setBrush(QColor::fromRgb(r.hills[std::size_t(row)]));
        p.drawPath(hills);
    }
}

} // namespace

const QList<OwnScene>& all() {
    static const QList<OwnScene> scenes = [] {
        QList<OwnScene> out;
        for (const Recipe& r : kRecipes)
            out.append({QString::fromLatin1(r.slug), QString::fromUtf8(r.name), r.anchorY});
        return out;
    }();
    return scenes;
}

std::optional<OwnScene> find(const QString& slug) {
    for (const OwnScene& scene : all())
        if (scene.slug == slug)
            return scene;
    return std::nullopt;
}

bool isOwn(const QString& slug) {
    return recipeOf(slug) != nullptr;
}

QHash<QString, QString> bundledClips() {
    QHash<QString, QString> clips;
    for (const OwnScene& scene : all()) {
        const QString path =
            QStringLiteral(":/nimbrel/scenes/vid-") + scene.slug + QStringLiteral(".mp4");
        if (QFileInfo(path).isFile())
            clips.insert(scene.slug, path);
    }
    return clips;
}

void paintFrame(QPainter& painter, const QRectF& rect, const QString& slug, double t) {
    const Recipe* recipe = recipeOf(slug);
    if (!recipe || rect.isEmpty())
        return;
    t = std::fmod(std::isfinite(t) ? t : 0.0, kLoopSeconds);
    if (t < 0)
        t += kLoopSeconds;
    const double scale = rect.width() / kSkyWidth;
    const QSizeF sky(kSkyWidth, rect.height() / scale);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    // Over the first seconds of the loop the sky one loop later fades into the sky now, so
    // the last frame runs on into the first.
    const double blend = std::clamp(t / kBlendSeconds, 0.0, 1.0);
    if (blend >= 1) {
        paintSky(painter, sky, *recipe, kSkyEpoch + t);
    } else if (blend <= 0) {
        paintSky(painter, sky, *recipe, kSkyEpoch + t + kLoopSeconds);
    } else {
        const QSize pixels = rect.size().toSize().boundedTo(QSize(4096, 4096)).expandedTo({1, 1});
        QImage now(pixels, QImage::Format_ARGB32_Premultiplied);
        QImage later(pixels, QImage::Format_ARGB32_Premultiplied);
        for (auto [image, at] : {std::pair{&now, t}, std::pair{&later, t + kLoopSeconds}}) {
            image->fill(Qt::black);
            QPainter p(image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(double(pixels.width()) / sky.width(), double(pixels.height()) / sky.height());
            paintSky(p, sky, *recipe, kSkyEpoch + at);
        }
        const QRectF whole(QPointF(0, 0), sky);
        painter.drawImage(whole, now);
        painter.setOpacity(1 - blend);
        painter.drawImage(whole, later);
        painter.setOpacity(1);
    }
    paintHills(painter, sky, *recipe);
    painter.restore();
}

} // namespace nimbrel::OwnScenes
