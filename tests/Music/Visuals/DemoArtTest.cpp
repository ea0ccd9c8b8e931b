// The placeholder artwork of the previews, shared by the Widgets page and the contact sheets.
#include "app/Drawing/DemoArt.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(DemoArt, MadeOnceAndKept) {
    const QImage& cover = DemoArt::cover();
    EXPECT_EQ(cover.size(), QSize(300, 300));
    EXPECT_EQ(&cover, &DemoArt::cover());
    // The darker corner is the bottom right, the gradient runs at 45°.
    EXPECT_GT(qGray(cover.pixel(2, 2)), qGray(cover.pixel(297, 297)));
    EXPECT_NEAR(qGray(cover.pixel(0, 299)), qGray(cover.pixel(299, 0)), 1);
    EXPECT_EQ(DemoArt::coverColor(), DemoArt::coverColor());
    EXPECT_TRUE(DemoArt::coverColor().isValid());
}

} // namespace
} // namespace nimbrel
