#include "platform/PointerMonitor/PointerCoordinates.h"
#include "platform/PointerMonitor/PointerMonitor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace nimbrel;

namespace {

struct CoordinateCase {
    const char* name;
    QList<ScreenScale> screens;
    QPoint native;
    QPointF logical;
};

void PrintTo(const CoordinateCase& c, std::ostream* os) {
    *os << c.name;
}

// Two screens side by side as Qt lays them out: a plain 1920×1080 one and a 2× one whose
// 2560×1600 device pixels make 1280×800 logical ones, starting where the first ends.
const QList<ScreenScale> kMixed = {{QRect(0, 0, 1920, 1080), 1.0},
                                   {QRect(1920, 0, 1280, 800), 2.0}};

class NativeToLogical : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(NativeToLogical, FollowsTheScreenUnderThePoint) {
    const CoordinateCase& c = GetParam();
    EXPECT_EQ(nativeToLogical(c.native, c.screens), c.logical);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, NativeToLogical,
    ::testing::Values(
        CoordinateCase{"one plain screen", {{QRect(0, 0, 1920, 1080), 1.0}}, {700, 30}, {700, 30}},
        CoordinateCase{"one 2x screen", {{QRect(0, 0, 960, 540), 2.0}}, {701, 30}, {350.5, 15}},
        CoordinateCase{"fractional ratio", {{QRect(0, 0, 1280, 720), 1.5}}, {960, 540}, {640, 360}},
        // The 2× screen covers 1920 device pixels but only 960 logical ones, and the plain
        // screen keeps its origin at 1920: a point past 960 is still on the 2× screen.
        CoordinateCase{"2x screen left of a plain one",
                       {{QRect(0, 0, 960, 540), 2.0}, {QRect(1920, 0, 1920, 1080), 1.0}},
                       {1500, 100},
                       {750, 50}},
        CoordinateCase{"plain screen of a mixed pair", kMixed, {1919, 500}, {1919, 500}},
        CoordinateCase{"2x screen of a mixed pair", kMixed, {1920 + 400, 100}, {1920 + 200, 50}},
        // Off every screen (a pointer cannot be there for long, but the query can race a
        // screen change): the nearest screen scales.
        CoordinateCase{"below every screen", kMixed, {2200, 1700}, {2060, 850}},
        CoordinateCase{"screen left of the origin",
                       {{QRect(-1280, 0, 1280, 800), 2.0}, {QRect(0, 0, 1920, 1080), 1.0}},
                       {-1280 + 600, 200},
                       {-1280 + 300, 100}},
        CoordinateCase{"no screens", {}, {12, 34}, {12, 34}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(X11PointerMonitorOffscreen, IsNullWithoutAnXDisplay) {
    EXPECT_EQ(createX11PointerMonitor(), nullptr);
}

} // namespace
