// Layout lengths are read within what a screen can show, however large they are stored; what
// the island makes of them stays within its screen (its window, its pointer zones) and its
// drawn size within its window.
#include "tests/Shell/ShellFixture.h"

#include "app/Island/State/NotchViewModel.h"
#include "app/Settings/LayoutBounds.h"

#include <gtest/gtest.h>

#include <limits>

namespace nimbrel::test {
namespace {

struct HugeCase {
    const char* name;
    const char* key;
    double value;
    double loaded; // the property after loading (within 16384; the closed island's at least 21)
    QSizeF closed; // the drawn closed island (wide: the compact slots show)
};

void PrintTo(const HugeCase& c, std::ostream* os) {
    *os << c.name;
}

class HugeLayout : public ShellFixture, public testing::WithParamInterface<HugeCase> {
protected:
    NotchViewModel& view() {
        if (!m_view)
            m_view = std::make_unique<NotchViewModel>(
                NotchViewModel::Deps{island(), *settings, services, events,
                                     [] { return std::nullopt; }, [](const QList<QUrl>&) {},
                                     [] {
                                         return false;
                                     }});
        return *m_view;
    }

    ShellEvents events;
    std::unique_ptr<NotchViewModel> m_view;
};

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kLongest = LayoutBounds::kMaxLength;

// The main screen is 1440 × 900; the defaults are 235 × 38, extended by 130. The island's
// window there is 1038 × 560 (the widest pane and its margins, and the window's height).
TEST_P(HugeLayout, StaysWithinTheScreen) {
    const HugeCase& c = GetParam();
    settings = liveWith({{QString::fromLatin1(c.key), c.value}});
    EXPECT_EQ(settings->property(c.key).toDouble(), c.loaded);

    const QRectF screen = mainScreen().frame;
    EXPECT_EQ(view().size(), c.closed);
    const QRectF frame = island().windowFrame();
    EXPECT_LE(view().size().width(), frame.width());
    EXPECT_LE(view().size().height(), frame.height());
    EXPECT_LE(frame.width(), screen.width());
    EXPECT_LE(frame.height(), screen.height());
    for (const QRectF& zone : {island().hoverZone(), island().dragZone()}) {
        EXPECT_LE(zone.width(), screen.width());
        EXPECT_LE(zone.height(), screen.height() + 46);
    }

    island().setHovering(true, IslandSpring::Kind::liquid);
    EXPECT_TRUE(view().open());
    EXPECT_EQ(view().size().width(), std::min(settings->islandExpandedSize().width(), 1440.0));
    EXPECT_LE(view().size().height(), frame.height());
    EXPECT_LE(island().hoverZone().width(), screen.width());
}

INSTANTIATE_TEST_SUITE_P(
    StoredLengths, HugeLayout,
    testing::Values(HugeCase{"WidthMillion", "collapsedWidth", 1e6, kLongest, {1038, 38}},
                    HugeCase{"WidthBillion", "collapsedWidth", 1e9, kLongest, {1038, 38}},
                    HugeCase{"WidthLargestReal", "collapsedWidth", kMax, kLongest, {1038, 38}},
                    HugeCase{"WidthNegative", "collapsedWidth", -1e6, 21, {151, 38}},
                    HugeCase{"HeightMillion", "collapsedHeight", 1e6, kLongest, {365, 560}},
                    HugeCase{"HeightBillion", "collapsedHeight", 1e9, kLongest, {365, 560}},
                    HugeCase{"ExtendMillion", "compactExtend", 1e6, kLongest, {1038, 38}},
                    HugeCase{"ExtendBillion", "compactExtend", 1e9, kLongest, {1038, 38}},
                    // A negative extension is read as none.
                    HugeCase{"ExtendNegative", "compactExtend", -1e6, 0, {235, 38}},
                    HugeCase{"PanelBillion", "panelWidth", 1e9, kLongest, {365, 38}},
                    HugeCase{"PanelNegative", "panelWidth", -1e9, -kLongest, {365, 38}}),
    [](const testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace nimbrel::test
