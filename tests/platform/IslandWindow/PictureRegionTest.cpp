// The opaque part of a picture, which clips a PictureWindow on a desktop without a
// compositing manager: exactly the pixels at or above the threshold, in bands QRegion takes
// as they are (rows with the same spans share one band); and how many pictures the window
// takes.

#include "platform/IslandWindow/PictureWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

using namespace nimbrel;

namespace {

struct RegionCase {
    const char* name;
    std::vector<const char*> rows; // '#' opaque, '+' at the threshold, '-' just under, '.' clear
    std::vector<QRect> rects;
};

QImage picture(const std::vector<const char*>& rows) {
    const int width = rows.empty() ? 0 : int(std::string(rows.front()).size());
    QImage image(width, int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < int(rows.size()); ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[size_t(y)][x];
            const int alpha = c == '#'   ? 255
                              : c == '+' ? PictureWindow::kOpaqueAlpha
                              : c == '-' ? PictureWindow::kOpaqueAlpha - 1
                                         : 0;
            image.setPixel(x, y, qRgba(alpha, 0, 0, alpha));
        }
    }
    return image;
}

class PictureRegion : public ::testing::TestWithParam<RegionCase> {};

TEST_P(PictureRegion, IsThePicturesOpaquePixels) {
    const RegionCase& c = GetParam();
    const QRegion region = PictureWindow::opaqueRegion(picture(c.rows));
    QRegion expected;
    for (const QRect& r : c.rects)
        expected += r;
    EXPECT_EQ(region, expected);
    // The bands are well formed: QRegion's own arithmetic gives the same area back.
    EXPECT_EQ(region.united(QRegion()), region);
    EXPECT_EQ(std::vector<QRect>(region.begin(), region.end()),
              std::vector<QRect>(expected.begin(), expected.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureRegion,
    ::testing::Values(RegionCase{"Clear", {"....", "...."}, {}},
                      RegionCase{"Opaque", {"####", "####", "####"}, {QRect(0, 0, 4, 3)}},
                      RegionCase{"Threshold", {"+-+-"}, {QRect(0, 0, 1, 1), QRect(2, 0, 1, 1)}},
                      RegionCase{"HoleInTheMiddle",
                                 {"####", "#..#", "####"},
                                 {QRect(0, 0, 4, 1), QRect(0, 1, 1, 1), QRect(3, 1, 1, 1),
                                  QRect(0, 2, 4, 1)}},
                      RegionCase{"BandsAfterAGap",
                                 {".##.", ".##.", "....", "#...", "#..."},
                                 {QRect(1, 0, 2, 2), QRect(0, 3, 1, 2)}},
                      RegionCase{"Staircase",
                                 {"#...", "##..", "###."},
                                 {QRect(0, 0, 1, 1), QRect(0, 1, 2, 1), QRect(0, 2, 3, 1)}},
                      RegionCase{"NoPicture", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The prepared pictures are bounded in number and in bytes (at the window's size, whatever
// the pictures' own): beyond either the window takes none, and keeps none it had.
TEST(PictureWindowBounds, TakesNoMorePicturesThanItHolds) {
    const QImage dot(1, 1, QImage::Format_ARGB32_Premultiplied);
    struct Case {
        const char* name;
        QSize window;
        int pictures;
        bool taken;
    };
    for (const Case& c : {Case{"AtTheCount", {4, 4}, PictureWindow::kMaxPictures, true},
                          Case{"OverTheCount", {4, 4}, PictureWindow::kMaxPictures + 1, false},
                          Case{"OverTheBytes", {2100, 2100}, 4, false}}) {
        SCOPED_TRACE(c.name);
        PictureWindow window;
        window.resize(4, 4);
        ASSERT_TRUE(window.setPictures({dot, dot}));
        window.showPicture(1);
        window.resize(c.window);
        EXPECT_EQ(window.setPictures(QList<QImage>(c.pictures, dot)), c.taken);
        EXPECT_EQ(window.pictureCount(), c.taken ? c.pictures : 0);
        EXPECT_EQ(window.shownPicture(), -1);
    }
}

} // namespace
