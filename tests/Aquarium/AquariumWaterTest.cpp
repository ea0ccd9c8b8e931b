// The water scene: its grid, sand line, grain hash and sand colours to the figures the
// scene is built from, and the layers that must not move or must move.
#include "app/Aquarium/AquariumWater.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace AquariumWater;

QImage render(QSizeF size, const std::function<void(QPainter&)>& draw) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw(p);
    p.end();
    return image;
}

TEST(AquariumWater, GridOfASize) {
    const struct {
        QSizeF size;
        int px, cols, rows, baseLine;
    } rows[] = {
        {{600, 400}, 4, 150, 100, 60},
        {{300, 150}, 2, 150, 75, 45},
        {{20, 30}, 2, 10, 15, 1},
        // Up to 37 rows the sand is 14 rows deep; from 38 on it is 40 % of them.
        {{200, 74}, 2, 100, 37, 23},
        {{200, 76}, 2, 100, 38, 23},
        {{200, 80}, 2, 100, 40, 24},
    };
    for (const auto& row : rows) {
        const Grid g = grid(row.size);
        EXPECT_EQ(g.px, row.px) << row.size.width() << "x" << row.size.height();
        EXPECT_EQ(g.cols, row.cols);
        EXPECT_EQ(g.rows, row.rows);
        EXPECT_EQ(g.baseLine, row.baseLine);
    }
    EXPECT_FALSE(hasSeabed(grid({20, 30})));
    EXPECT_TRUE(hasSeabed(grid({600, 400})));
}

TEST(AquariumWater, SandLineAndGrain) {
    EXPECT_EQ(sandTop(0, 60), 51);
    EXPECT_EQ(sandTop(75, 60), 48);
    EXPECT_EQ(sandTop(120, 60), 61);
    // Dunes rise at most 14 rows above the base line.
    for (int x = -200; x < 400; ++x)
        EXPECT_GE(sandTop(x, 60), 46) << x;

    EXPECT_EQ(sandHash(0, 0), 0);
    EXPECT_EQ(sandHash(1, 0), 94);
    EXPECT_EQ(sandHash(0, 1), 716);
    EXPECT_EQ(sandHash(1, 1), 365);
    // Large and negative cells wrap instead of overflowing.
    for (std::int64_t v : {-1LL, 1LL << 40, -(1LL << 50)}) {
        const int s = sandHash(v, v);
        EXPECT_GE(s, 0);
        EXPECT_LT(s, 1000);
    }
}

TEST(AquariumWater, SandColoursAtTheTopAndBottomOfAColumn) {
    auto expectColour = [](const QColor& c, double r, double g, double b) {
        EXPECT_NEAR(c.redF(), r, 1e-4);
        EXPECT_NEAR(c.greenF(), g, 1e-4);
        EXPECT_NEAR(c.blueF(), b, 1e-4);
        EXPECT_EQ(c.alphaF(), 1.0);
    };
    // 600 × 400: red clamped at the lit top of column 0; the shaded bottom of column 75.
    expectColour(sandColour(0, 51, sandTop(0, 60), 100), 1.0, 0.9826, 0.6947);
    expectColour(sandColour(75, 99, sandTop(75, 60), 100), 0.7991, 0.4196, 0.2335);

    // The painted scene shows that cell as computed: nothing lies on the bottom row there.
    const QImage image = render({600, 400}, [](QPainter& p) { paintStatic(p, {600, 400}); });
    const QColor painted = image.pixelColor(75 * 4 + 2, 99 * 4 + 2);
    EXPECT_NEAR(painted.redF(), 0.7991, 1.0 / 255);
    EXPECT_NEAR(painted.greenF(), 0.4196, 1.0 / 255);
    EXPECT_NEAR(painted.blueF(), 0.2335, 1.0 / 255);
}

TEST(AquariumWater, SeabedStandsStillWhileKelpAndBubblesMove) {
    const QSizeF size(300, 180);
    auto still = [&] {
        return render(size, [&](QPainter& p) { paintStatic(p, size); });
    };
    EXPECT_EQ(still(), still());

    auto kelp = [&](double t) {
        return render(size, [&](QPainter& p) { paintKelp(p, size, t); });
    };
    EXPECT_EQ(kelp(100), kelp(100));
    EXPECT_NE(kelp(100), kelp(102));
    // One sway takes 2π ÷ 0.8 s.
    EXPECT_EQ(kelp(0), kelp(2 * M_PI / 0.8 * 10 + 1e-9));

    // Too small a tank: only the gradient and the bubbles.
    const QImage tiny = render({20, 30}, [](QPainter& p) {
        paintStatic(p, {20, 30});
        paintKelp(p, {20, 30}, 5);
    });
    QImage empty(tiny.size(), tiny.format());
    empty.fill(Qt::transparent);
    EXPECT_EQ(tiny, empty);
}

TEST(AquariumWater, BubblesRiseAndWrap) {
    const QSizeF size(500, 200);
    const QList<Bubble> start = bubbles(size, 0);
    ASSERT_EQ(start.size(), kBubbleCount);
    // Bubble 0 starts at the bottom of its rise, 10 % of the width across.
    EXPECT_NEAR(start[0].centre.y(), 0.9 * 200, 1e-9);
    EXPECT_NEAR(start[0].centre.x(), 0.1 * 500, 1e-9);
    EXPECT_EQ(start[0].diameter, 3);
    EXPECT_EQ(start[1].diameter, 5);
    EXPECT_EQ(start[2].diameter, 7);
    // Half-way through its 20 s rise, and back at the bottom after it.
    EXPECT_NEAR(bubbles(size, 10)[0].centre.y(), 200 * (0.9 - 0.82 * 0.5), 1e-9);
    EXPECT_NEAR(bubbles(size, 20)[0].centre.y(), 0.9 * 200, 1e-6);
    for (double t : {0.0, 3.3, 17.0, 1e6})
        for (const Bubble& b : bubbles(size, t)) {
            EXPECT_GE(b.centre.y(), 0.08 * 200 - 1e-9);
            EXPECT_LE(b.centre.y(), 0.9 * 200 + 1e-9);
        }
}

} // namespace
} // namespace nimbrel
