// The skies: where particles land, which scene a code draws, and each scene's frame at a
// fixed time against its reference picture (tests/fixtures/weather).
#include "app/Weather/Sky/SeasonSky.h"
#include "app/Weather/Sky/SkyLayer.h"
#include "app/Weather/Sky/SkyMath.h"
#include "app/Weather/Sky/ZorodidEda.h"
#include "tests/support/PngWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

namespace nimbrel {
namespace {

using RainFloor::floorY;
using RainFloor::Shields;

UmbrellaShield parabola() {
    UmbrellaShield s;
    s.cx = 100;
    s.halfW = 20;
    s.apexY = 40;
    s.edgeY = 60;
    return s;
}

UmbrellaShield profile(QList<double> values, double left, double width) {
    UmbrellaShield s;
    s.profile = std::move(values);
    s.profileLeft = left;
    s.profileWidth = width;
    return s;
}

TEST(RainFloor, SurfacesAndShields) {
    const RainSurfaces overlapping{{QRectF(0, 50, 100, 10)}, {QRectF(40, 30, 100, 10)}};
    struct Case {
        const char* name;
        double x;
        RainSurfaces surfaces;
        std::optional<UmbrellaShield> shield;
        Shields shields;
        double want;
    };
    const Case cases[] = {
        {"nothing: the bottom", 10, {}, {}, Shields::parabolaAndProfile, 100},
        {"the higher of two tops", 50, overlapping, {}, Shields::parabolaAndProfile, 30},
        {"only the one under x", 20, overlapping, {}, Shields::parabolaAndProfile, 50},
        {"beside every surface", 150, overlapping, {}, Shields::parabolaAndProfile, 100},
        {"a top within 6 of the island's top catches nothing",
         10,
         {{QRectF(0, 6, 50, 5)}},
         {},
         Shields::parabolaAndProfile,
         100},
        {"just below 6 it does",
         10,
         {{QRectF(0, 6.5, 50, 5)}},
         {},
         Shields::parabolaAndProfile,
         6.5},
        {"a parabola's apex", 100, {}, parabola(), Shields::parabolaAndProfile, 40},
        {"halfway out on the parabola", 110, {}, parabola(), Shields::parabolaAndProfile, 45},
        {"the rim", 120, {}, parabola(), Shields::parabolaAndProfile, 60},
        {"beside the umbrella", 121, {}, parabola(), Shields::parabolaAndProfile, 100},
        {"a surface above the umbrella wins",
         100,
         {{QRectF(90, 20, 20, 5)}},
         parabola(),
         Shields::parabolaAndProfile,
         20},
        {"the season sky ignores parabolas", 100, {}, parabola(), Shields::profileOnly, 100},
        {"between two samples", 15, {}, profile({50, 30, 70}, 10, 20), Shields::profileOnly, 40},
        {"the right end uses the last sample",
         30,
         {},
         profile({50, 30, 70}, 10, 20),
         Shields::profileOnly,
         70},
        {"one sample catches nothing", 12, {}, profile({50}, 10, 20), Shields::profileOnly, 100},
        {"no width catches nothing", 10, {}, profile({50, 30}, 10, 0), Shields::profileOnly, 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(floorY(c.x, 100, c.surfaces, c.shield, c.shields), c.want) << c.name;
}

TEST(WeatherSky, CategoriesDetailAndField) {
    using ZorodidEda::Category;
    EXPECT_EQ(ZorodidEda::category(4), Category::cloudy);
    EXPECT_EQ(ZorodidEda::category(100), Category::cloudy);
    EXPECT_EQ(ZorodidEda::category(2), Category::cloudy);
    EXPECT_EQ(ZorodidEda::category(48), Category::fog);
    EXPECT_EQ(ZorodidEda::category(82), Category::rain);
    EXPECT_EQ(ZorodidEda::category(86), Category::snow);
    EXPECT_EQ(ZorodidEda::category(99), Category::storm);
    for (const int code : {65, 66, 67, 82})
        EXPECT_TRUE(ZorodidEda::heavyRain(code));
    EXPECT_FALSE(ZorodidEda::heavyRain(63));
    EXPECT_EQ(ZorodidEda::detail(69), ZorodidEda::Detail::compact);
    EXPECT_EQ(ZorodidEda::detail(70), ZorodidEda::Detail::medium);
    EXPECT_EQ(ZorodidEda::detail(110), ZorodidEda::Detail::full);
    EXPECT_EQ(SkyMath::drawingSize(QSizeF(500, 200), QSizeF(0, 0)), QSizeF(500, 200));
    EXPECT_EQ(SkyMath::drawingSize(QSizeF(500, 200), QSizeF(300, 40)), QSizeF(300, 40));
    EXPECT_EQ(SkyMath::secondsSinceReference(978307200000), 0.0);
}

TEST(SeasonLook, MonthsTypesAndGradients) {
    EXPECT_EQ(seasonForMonth(0), Season::winter);
    EXPECT_EQ(seasonForMonth(13), Season::winter);
    EXPECT_EQ(seasonForMonth(3), Season::spring);
    EXPECT_EQ(seasonForMonth(11), Season::autumn);
    EXPECT_EQ(SeasonLook::seasonTypeFromRaw(-1), SeasonType::automatic);
    EXPECT_EQ(SeasonLook::seasonTypeFromRaw(3), SeasonType::winter);
    EXPECT_FALSE(SeasonLook::seasonTypeFromRaw(4));
    EXPECT_FALSE(SeasonLook::seasonTypeFromRaw(-2));
    EXPECT_EQ(SeasonLook::rawValue(SeasonType::summer), 1);
    EXPECT_EQ(SeasonLook::labelKey(SeasonType::automatic), QStringLiteral("tools.seasonAuto"));
    EXPECT_EQ(SeasonLook::gradient(Season::autumn),
              (QList<QColor>{QColor::fromRgbF(0.82f, 0.44f, 0.18f),
                             QColor::fromRgbF(0.93f, 0.74f, 0.40f)}));
}

// ---- frames ----------------------------------------------------------------------------

constexpr double kT = 800000000.25; // a fixed moment, seconds since 2001

QImage weatherFrame(int code, bool day, QSize size, const RainSurfaces& surfaces = {},
                    double t = kT, SkyScratch* scratch = nullptr) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    WeatherSkyInputs in;
    in.code = code;
    in.isDay = day;
    in.surfaces = surfaces;
    ZorodidEda::render(p, QSizeF(size), t, in, scratch);
    return image;
}

QImage seasonFrame(Season season, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    SeasonSky::render(p, QSizeF(size), kT, SeasonSkyInputs{season, {}, {}, {}});
    return image;
}

using test::countDifferingPixels;

struct Scene {
    const char* name;
    int code; // -1: a season
    bool day;
    Season season;
};

void PrintTo(const Scene& s, std::ostream* os) {
    *os << s.name;
}

class SkyFrames : public ::testing::TestWithParam<Scene> {};

TEST_P(SkyFrames, MatchTheirReferences) {
    const Scene& s = GetParam();
    // Tall enough for the full detail (snow bokeh, stars behind the overcast night deck).
    const QSize size(120, 110);
    const QImage frame =
        s.code >= 0 ? weatherFrame(s.code, s.day, size) : seasonFrame(s.season, size);
    const QString file = QStringLiteral("sky-%1.png").arg(QLatin1String(s.name));
    const QString fixtures =
        qEnvironmentVariable("NIMBREL_SOURCE_DIR") + QStringLiteral("/tests/fixtures/weather/");
    if (qEnvironmentVariableIsSet("NIMBREL_UPDATE_SKY_REFERENCES")) {
        QDir().mkpath(fixtures);
        ASSERT_TRUE(test::writePng(frame, fixtures + file));
    }
    QImage reference(fixtures + file);
    ASSERT_FALSE(reference.isNull()) << "no reference " << (fixtures + file).toStdString();
    reference = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(reference.size(), frame.size());
    // Painting may round a little differently elsewhere; a changed scene moves far more.
    const int off = countDifferingPixels(frame, reference, 12);
    if (off > frame.width() * frame.height() / 200)
        test::writePng(frame, test::artifactPath(QDir::currentPath(), file));
    EXPECT_LE(off, frame.width() * frame.height() / 200) << s.name;
    EXPECT_GT(test::countDifferingPixels(frame, frame.rect(), Qt::transparent, 8), 100)
        << "the scene draws something";
}

const Scene kScenes[] = {Scene{"clear-day", 0, true, {}},
                         Scene{"clear-night", 0, false, {}},
                         Scene{"few-clouds-day", 2, true, {}},
                         Scene{"few-clouds-night", 2, false, {}},
                         Scene{"cloudy-day", 3, true, {}},
                         Scene{"cloudy-night", 3, false, {}},
                         Scene{"fog", 45, true, {}},
                         Scene{"drizzle", 61, true, {}},
                         Scene{"heavy-rain", 65, true, {}},
                         Scene{"snow", 73, true, {}},
                         Scene{"storm-day", 95, true, {}},
                         Scene{"storm-night", 95, false, {}},
                         Scene{"spring", -1, true, Season::spring},
                         Scene{"summer", -1, true, Season::summer},
                         Scene{"autumn", -1, true, Season::autumn},
                         Scene{"winter", -1, true, Season::winter}};

std::string sceneName(const ::testing::TestParamInfo<Scene>& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.remove(u'-');
    return name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scenes, SkyFrames, ::testing::ValuesIn(kScenes), sceneName);

// A live view keeps a sky's still layers in a picture of their own and draws only the moving
// ones over it in each frame: the still layers and then the moving ones must draw exactly
// the picture of every layer at once, and a sky said not to move must not change within a
// soft step.
class SkyParts : public ::testing::TestWithParam<Scene> {};

TEST_P(SkyParts, StillThenMovingDrawTheWholeFrame) {
    const Scene& s = GetParam();
    WeatherSkyInputs in;
    in.code = s.code;
    in.isDay = s.day;
    auto frame = [&](QSize size, double t, SkyScratch& scratch,
                     std::initializer_list<SkyPart> parts) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(2, 2); // a screen with two pixels to the point
        for (const SkyPart part : parts) {
            if (s.code >= 0)
                ZorodidEda::render(p, QSizeF(size) / 2, t, in, &scratch, part);
            else
                SeasonSky::render(p, QSizeF(size) / 2, t, SeasonSkyInputs{s.season, {}, {}, {}},
                                  &scratch, part);
        }
        return image;
    };
    // Compact, medium and full detail.
    for (const QSize size : {QSize(240, 64), QSize(240, 180), QSize(240, 240)}) {
        SkyScratch whole, split;
        whole.setSoftStep(0.1);
        split.setSoftStep(0.1);
        const double t = whole.softTime(kT) + 0.01;
        // Two frames a little apart, the second laying the kept soft layers.
        for (const double at : {t, t + 0.033}) {
            const QImage all = frame(size, at, whole, {SkyPart::all});
            EXPECT_EQ(frame(size, at, split, {SkyPart::still, SkyPart::moving}), all)
                << s.name << " at " << size.height() / 2 << " points high";
        }
        SkyScratch live;
        live.setSoftStep(0.1);
        const bool moves = s.code < 0 || ZorodidEda::moves(in, QSizeF(size) / 2);
        EXPECT_EQ(frame(size, t, live, {SkyPart::all}) !=
                      frame(size, t + 0.08, live, {SkyPart::all}),
                  moves)
            << s.name << " at " << size.height() / 2 << " points high";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SkyParts, ::testing::ValuesIn(kScenes), sceneName);

TEST(SkyFrames, AFrameIsAPureFunctionOfItsInputs) {
    EXPECT_EQ(weatherFrame(65, true, QSize(160, 80)), weatherFrame(65, true, QSize(160, 80)));
    EXPECT_NE(weatherFrame(65, true, QSize(160, 80)), weatherFrame(61, true, QSize(160, 80)));
}

// A live sky draws its clouds and fog again only once a soft step has passed and lays the
// kept layers in between; what it lays is the frame of the step's own time.
TEST(SkyFrames, LiveSoftLayersMoveInSteps) {
    const QSize size(160, 80);
    constexpr int kFog = 45; // soft layers over a still wash: nothing else moves
    SkyScratch live;
    live.setSoftStep(0.1);
    const double step = live.softTime(kT);
    const QImage first = weatherFrame(kFog, true, size, {}, step, &live);
    EXPECT_EQ(weatherFrame(kFog, true, size, {}, step + 0.05, &live), first) << "kept";
    const double next = live.softTime(step + 0.1);
    EXPECT_GT(next, step);
    EXPECT_EQ(weatherFrame(kFog, true, size, {}, next + 0.05, &live),
              weatherFrame(kFog, true, size, {}, next));
    // A layer kept at one size is not laid at another, and forgotten ones are drawn again.
    EXPECT_EQ(weatherFrame(kFog, true, QSize(120, 80), {}, next, &live),
              weatherFrame(kFog, true, QSize(120, 80), {}, next));
    live.forgetKept();
    EXPECT_EQ(live.kept(2, QSize(60, 40), next), nullptr);

    SkyScratch still; // renders at a fixed time: every frame drawn whole
    weatherFrame(kFog, true, size, {}, kT, &still);
    EXPECT_EQ(weatherFrame(kFog, true, size, {}, kT + 0.05, &still),
              weatherFrame(kFog, true, size, {}, kT + 0.05));
}

// A live sky draws each cloud of a deck into a picture once and lays it where the cloud has
// drifted at each soft step: what it lays is what drawing the deck at that time gives, to
// within a few levels, at the step it drew the pictures and at steps after it.
TEST(SkyFrames, LiveCloudDecksLayTheirCloudsWhereTheyHaveDrifted) {
    const auto stillLayers = [](int code, QSize size, double t, SkyScratch* scratch) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        WeatherSkyInputs in;
        in.code = code;
        ZorodidEda::render(p, QSizeF(size), t, in, scratch, SkyPart::still);
        return image;
    };
    // Rain, heavy rain, snow and a storm: their decks hold still between the soft steps.
    for (const int code : {61, 65, 73, 95}) {
        for (const QSize size : {QSize(240, 64), QSize(320, 216)}) {
            SkyScratch live;
            live.setSoftStep(0.1);
            const double first = live.softTime(kT);
            QImage firstLaid;
            for (const double later : {0.0, 0.1, 0.5, 0.9}) {
                // A step's own time, and a frame within it.
                const double step = live.softTime(first + later + 0.05);
                const QImage laid = stillLayers(code, size, step + 0.05, &live);
                const QImage drawn = stillLayers(code, size, step, nullptr);
                SCOPED_TRACE("code " + std::to_string(code) + ", " + std::to_string(size.height()) +
                             " high, " + std::to_string(later) + " s on");
                // Laid a fraction of a pixel from where a drawing puts them, and with the
                // flicker of the step the pictures were drawn at: a few levels at most.
                EXPECT_EQ(countDifferingPixels(laid, drawn, 6), 0);
                if (firstLaid.isNull())
                    firstLaid = laid;
            }
            // The clouds have drifted in the picture laid last.
            EXPECT_GT(
                countDifferingPixels(firstLaid, stillLayers(code, size, first + 0.95, &live), 6),
                0);
        }
    }
}

// A widget whose top is at 60 stops the rain there: above it nothing changes, below it the
// drops splash and vanish instead of falling on.
TEST(SkyFrames, RainLandsOnAWidgetsTop) {
    const QSize size(200, 100);
    const QImage open = weatherFrame(65, true, size);
    const QImage floored = weatherFrame(65, true, size, {RainSurface{QRectF(0, 60, 200, 40)}});
    EXPECT_GT(countDifferingPixels(open, floored, 20), 20);
    // Streaks reach 16 points above their heads and splashes rise some 13 points.
    const QImage top = open.copy(0, 0, 200, 40);
    EXPECT_EQ(countDifferingPixels(top, floored.copy(0, 0, 200, 40), 0), 0)
        << "nothing moves above";
}

} // namespace
} // namespace nimbrel
