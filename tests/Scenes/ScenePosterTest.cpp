// A scene's poster is the same picture at every start: it is chosen by the scene's name
// alone, never by the seed Qt picks afresh for its hashes in each process.
#include "app/Scenes/ScenePoster.h"

#include <gtest/gtest.h>

#include <QImage>

namespace nimbrel {
namespace {

// Where the brightest pixel of the picture lies: the middle of its sun or moon.
QPoint brightest(const QImage& image) {
    QPoint at;
    int best = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int lightness = c.red() + c.green() + c.blue();
            if (lightness > best) {
                best = lightness;
                at = QPoint(x, y);
            }
        }
    }
    return at;
}

TEST(ScenePoster, APictureIsChosenByTheScenesNameAlone) {
    // The same for every start on every machine: these were seen once and must stay.
    const struct {
        const char* slug;
        ScenePoster::Mood mood; // from the name's words, else from the name itself
        QPoint sun;             // in a picture of 400 × 100
    } cases[] = {
        {"moon", ScenePoster::Mood::night, {269, 10}},
        {"harbor-lights", ScenePoster::Mood::dusk, {183, 13}},
        {"kx-7", ScenePoster::Mood::day, {291, 14}},
        {"itachi-uchiha", ScenePoster::Mood::water, {261, 10}},
    };
    for (const auto& c : cases) {
        const QString slug = QString::fromLatin1(c.slug);
        SCOPED_TRACE(c.slug);
        EXPECT_EQ(ScenePoster::moodOf(slug), c.mood);
        const QPoint sun = brightest(ScenePoster::render(slug, QSize(400, 100)));
        // A pixel or two either way, as the painter's edges fall.
        EXPECT_LE((sun - c.sun).manhattanLength(), 4)
            << "the sun at " << sun.x() << ", " << sun.y();
    }
}

} // namespace
} // namespace nimbrel
