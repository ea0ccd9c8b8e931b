/*
 * Turns made-up frames into animation clips and checks their thinning, timing and fitting, then
 * checks how a store caches and generates pictures. The clip tests call the clip class directly
 * with frames from a small helper. The store tests either plug in a picture source that counts
 * requests or leave the store to draw its own pictures. The last test writes a sheet of generated
 * pictures to disk for viewing.
 */
#include "tests/Pokemon/StoreFixture.h"

#include "app/Pokemon/Art/PokemonAnimation.h"
#include "app/Pokemon/Art/PokemonArt.h"
#include "tests/support/PngWriter.h"

#include <QPainter>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// Each frame is filled with its own index as the red value, so a test can read from a pixel which
// source frame it came from. Both delay fields get the same value until a test changes one.
QList<PokemonAnimationClip::SourceFrame> frames(int n, double delay = 0.1) {
    QList<PokemonAnimationClip::SourceFrame> out;
    for (int i = 0; i < n; ++i) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(QColor(i % 256, 0, 0));
        out.append({image, delay, delay});
    }
    return out;
}

TEST(AnimationClip, LongSourcesAreThinnedEvenly) {
    struct Row {
        int source;
        std::optional<int> kept;
        int step;
    };
    // At most 48 frames are kept, and the step is the source count divided by 48, rounded up. So
    // 49 frames give step 2 and keep 0, 2, ... 48, which is 25 frames; 100 give step 3 and keep
    // 34. A single frame makes no clip.
    const Row table[] = {{1, std::nullopt, 1}, {2, 2, 1}, {48, 48, 1}, {49, 25, 2}, {100, 34, 3}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.source);
        const auto clip = PokemonAnimationClip::make(frames(row.source));
        ASSERT_EQ(clip.has_value(), row.kept.has_value());
        if (!clip)
            continue;
        ASSERT_EQ(clip->frames().size(), *row.kept);
        // A kept frame costs 96 × 96 pixels × 4 bytes = 36864, whatever the size of its source.
        EXPECT_EQ(clip->cost(), *row.kept * 36864);
        // Thinning must not speed the animation up: 49 frames of 0.1 s still last 4.9 s, though 25
        // remain.
        EXPECT_NEAR(clip->duration(), row.source * 0.1, 1e-9);
        // Kept frame k is source frame k·step and stays until the next kept one begins.
        for (int k = 0; k < *row.kept; ++k) {
            EXPECT_EQ(clip->frames()[k].pixelColor(48, 48).red(), (k * row.step) % 256);
            // The last kept frame may cover fewer source frames than the step. With 49 sources, k
            // = 24 would reach to 50 and is capped at 49, so it ends at 4.9 s.
            const int lastCovered = std::min(row.source, (k + 1) * row.step);
            EXPECT_NEAR(clip->ends()[k], lastCovered * 0.1, 1e-9);
        }
    }
    EXPECT_EQ(PokemonAnimationClip::make(frames(49))->cost(), 921600);
}

TEST(AnimationClip, DelaysAndFrameLookup) {
    QList<PokemonAnimationClip::SourceFrame> source = frames(3);
    // Only the unclamped delays change while the other field stays at 0.1, so the ends below show
    // that the unclamped value wins.
    source[0].unclampedDelay = 0.1;
    source[1].unclampedDelay = 0.2;
    source[2].unclampedDelay = 0.3;
    const auto clip = PokemonAnimationClip::make(source);
    ASSERT_TRUE(clip);
    // Compared exactly: the ends are a running sum of doubles, 0.1, then 0.1 + 0.2, then + 0.3,
    // with the rounding that brings.
    EXPECT_EQ(clip->ends(), (QList<double>{0.1, 0.30000000000000004, 0.6000000000000001}));
    // Time wraps at about 0.6 s, so 0.65 is 0.05 into the second pass, frame 0. A time equal to an
    // end belongs to the next frame, as 0.1 gives frame 1. A negative time gives frame 0 and does
    // not wrap back to the last one.
    const std::pair<double, int> lookups[] = {{0.65, 0}, {0.35, 2}, {-0.05, 0}, {0.0, 0},
                                              {0.1, 1},  {0.59, 2}, {1.25, 0}};
    for (const auto& [t, index] : lookups)
        EXPECT_EQ(clip->index(t), index) << t;
    // The time to the next frame, a millisecond past the change, so that waking then shows
    // the next frame; across the loop's end too.
    const std::pair<double, double> untilChange[] = {{0.0, 0.101},  {0.05, 0.051}, {0.1, 0.201},
                                                     {0.59, 0.011}, {0.6, 0.001},  {1.25, 0.051}};
    // At 0.05 the wait is 0.1 − 0.05 + 0.001 = 0.051. At 0.6 the last frame is still showing,
    // because its end is the slightly larger 0.6000000000000001, so just the extra millisecond
    // remains.
    for (const auto& [t, wait] : untilChange) {
        EXPECT_NEAR(clip->secondsUntilChange(t), wait, 1e-9) << t;
        EXPECT_NE(clip->index(t + clip->secondsUntilChange(t)), clip->index(t)) << t;
    }

    using F = PokemonAnimationClip::SourceFrame;
    // A zero delay is raised to 0.02 s, two missing ones fall back to 0.1 s, and the second value
    // counts when the first is missing.
    const std::pair<F, double> delays[] = {
        {F{{}, 0.0, 0.0}, 0.02},
        {F{{}, std::nullopt, std::nullopt}, 0.1},
        {F{{}, 0.05, 0.1}, 0.05},
        {F{{}, std::nullopt, 0.3}, 0.3},
    };
    for (const auto& [frame, seconds] : delays)
        EXPECT_DOUBLE_EQ(PokemonAnimationClip::delayOf(frame), seconds);
}

TEST(AnimationClip, FramesAreFittedWithoutSmoothing) {
    QImage wide(50, 30, QImage::Format_ARGB32);
    wide.fill(Qt::white);
    wide.setPixelColor(0, 0, Qt::black);
    const QImage fitted = PokemonAnimationClip::fitted(wide);
    ASSERT_EQ(fitted.size(), QSize(96, 96));
    // 1.92 × 30 = 57.6 rows of picture, 19.2 of transparent margin above and below.
    EXPECT_EQ(fitted.pixelColor(48, 10).alpha(), 0);
    EXPECT_EQ(fitted.pixelColor(48, 48), QColor(Qt::white));
    EXPECT_EQ(fitted.pixelColor(48, 90).alpha(), 0);
    // Nearest neighbour: the black corner pixel stays pure black, no grey blend beside it.
    EXPECT_EQ(fitted.pixelColor(0, 20), QColor(Qt::black));
    // The scale is 96 / 50 = 1.92, so the black pixel covers columns 0 and 1. The centre of column
    // 1 maps to 1.5 / 1.92 = 0.78, source column 0; column 2 maps to 1.3, source column 1, which
    // is white.
    EXPECT_EQ(fitted.pixelColor(1, 20), QColor(Qt::black));
    EXPECT_EQ(fitted.pixelColor(2, 20), QColor(Qt::white));
}

using StoreAnimation = StoreFixture;

TEST_F(StoreAnimation, MissingClipsAreLookedUpOnce) {
    auto store = makeStore();
    int asked = 0;
    store->setPictureSource({
        [](const QString&) { return QImage(); },
        [&asked](const QString& key) {
            ++asked;
            // One frame only: no animation.
            return key == QStringLiteral("25") ? frames(1) : frames(4);
        },
    });
    // The null answer is remembered too: the second call must not reach the source again, which
    // the count of 1 proves.
    EXPECT_EQ(store->animation({25, false}, false), nullptr);
    EXPECT_EQ(store->animation({25, false}, false), nullptr);
    EXPECT_EQ(asked, 1);
    // The shiny form has another key, so the source returns four frames and a clip is made. The
    // repeat call gives the same pointer, so the store holds the clip and callers borrow it.
    const PokemonAnimationClip* clip = store->animation({25, true}, false);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(store->animation({25, true}, false), clip);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(store->image({25, false}, false).isNull());
}

TEST_F(StoreAnimation, GeneratedPicturesAreStableAndDistinct) {
    auto store = makeStore();
    const QImage pika = store->image({25, false}, false);
    ASSERT_EQ(pika.size(), QSize(PokemonArt::kSide, PokemonArt::kSide));
    // Drawing straight from the key and catalogues gives the store's picture, so it depends on no
    // state of this store.
    EXPECT_EQ(PokemonArt::still(QStringLiteral("25"), store->catalog(), store->megaCatalog()),
              pika);
    EXPECT_NE(store->image({25, true}, false), pika);
    EXPECT_NE(store->image({26, false}, false), pika);
    // Left-right symmetric.
    for (int y = 0; y < pika.height(); ++y)
        for (int x = 0; x < pika.width() / 2; ++x)
            ASSERT_EQ(pika.pixel(x, y), pika.pixel(pika.width() - 1 - x, y)) << x << "," << y;
    const PokemonAnimationClip* clip = store->animation({25, false}, false);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames().size(), PokemonArt::kFrameCount);
}

} // namespace

namespace {

// Sixty species from across the catalogue, each normal and shiny, for review by eye. The
// sheet lands in the build folder (or $NIMBREL_ARTIFACTS).
TEST_F(StoreAnimation, ContactSheetOfSixtySpecies) {
    auto store = makeStore();
    // Sixty species in two forms fill 10 × 12 = 120 cells exactly; a change to one number needs
    // the others adjusted.
    constexpr int cell = 96, columns = 10, rows = 12;
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32);
    sheet.fill(QColor(24, 24, 28));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        // The ids run from 1 to 1 + 59 × 17 = 1004, inside the catalogue of 1025.
        const qint64 id = 1 + i * 17;
        for (bool shiny : {false, true}) {
            const QImage picture = store->image({id, shiny}, false);
            ASSERT_FALSE(picture.isNull()) << id;
            // A species takes two neighbouring slots, normal then shiny. For i = 7 the shiny slot
            // is 15, column 5 of row 1, drawn at (480, 96).
            const int slot = i * 2 + (shiny ? 1 : 0);
            painter.drawImage(QRect((slot % columns) * cell, (slot / columns) * cell, cell, cell),
                              picture);
            ++drawn;
        }
    }
    // Painting is finished before the image is read for writing.
    painter.end();
    EXPECT_EQ(drawn, 120);
    const QString path = artifactPath(QStringLiteral(NIMBREL_POKEMON_BUILD_DIR),
                                      QStringLiteral("pokemon_contact.png"));
    QString error;
    EXPECT_TRUE(writePng(sheet, path, &error)) << error.toStdString();
}

} // namespace
