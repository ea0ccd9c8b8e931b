// The mirror's capture format: the highest quality a camera offers that still moves
// smoothly and stays within what a mirror in the island can use.
#include "app/Media/CameraFormatChoice.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using Offers = QList<CameraFormatOffer>;

// The expected value is an index into the offers as listed, or nothing when there are none. In the
// Full HD row, 5 and 10 frames a second are not smooth, so index 2 wins although it is compressed,
// the third member being true. With equal picture and rate, the uncompressed offer at index 1 wins
// instead. Rows with 15 and 30 frames a second put the limit for smooth above 15 and no higher
// than 30.
TEST(CameraFormatChoice, TakesTheBestSmoothFormatWithinFullHd) {
    const struct {
        const char* name;
        Offers offers;
        std::optional<qsizetype> chosen;
    } cases[] = {
        {"none offered", {}, std::nullopt},
        {"a webcam's usual list: 720p at 30 beats the driver's first, VGA",
         {{{640, 480}, 30}, {{1280, 720}, 30}, {{320, 240}, 30}},
         1},
        {"Full HD only at 5 frames a second when uncompressed: the smooth MJPEG one",
         {{{1920, 1080}, 5}, {{1280, 720}, 10}, {{1920, 1080}, 30, true}},
         2},
        {"the same picture: the higher frame rate", {{{1280, 720}, 30}, {{1280, 720}, 60}}, 1},
        {"the same picture and rate: nothing to decode",
         {{{1280, 720}, 30, true}, {{1280, 720}, 30, false}},
         1},
        {"4K is more than the mirror uses", {{{3840, 2160}, 30}, {{1920, 1080}, 30}}, 1},
        {"nothing smooth at all: the largest picture", {{{640, 480}, 15}, {{1280, 720}, 10}}, 1},
        {"only pictures larger than the cap: the smallest of them",
         {{{4096, 2160}, 30}, {{3840, 2160}, 30}},
         1},
        {"empty sizes are skipped", {{{0, 0}, 30}, {{640, 480}, 30}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CameraFormatChoice::best(c.offers), c.chosen);
    }
}

} // namespace
} // namespace nimbrel
