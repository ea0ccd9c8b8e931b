// A painted item thinner than half a pixel (an inset card while its panel opens) draws
// nothing and makes Qt warn about nothing; once it has room again it paints as before.
#include "platform/Quick/PaintedItem.h"

#include "tests/support/LogCapture.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel::test {
namespace {

class CountingItem : public PaintedItem {
public:
    explicit CountingItem(QQuickItem* parent) : PaintedItem(parent) { setAntialiasing(true); }
    void paint(QPainter* painter) override {
        ++paints;
        active = active && painter->isActive();
        painter->fillRect(QRectF(0, 0, width(), height()), Qt::red);
    }
    int paints = 0;
    bool active = true;
};

struct SizeCase {
    const char* name;
    QSizeF size;
    bool paints;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

// Lets the window draw a frame of its own, as it does on screen.
void drawFrame(QQuickWindow& window) {
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.update();
    ASSERT_TRUE(swapped.wait(60000));
}

class PaintedItemSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PaintedItemSize, PaintsOnlyWhatGetsAPicture) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(PaintedItem::paintable(c.size), c.paints);

    LogCapture log({});
    QQuickWindow window;
    window.resize(80, 80);
    // First shown at that size: the picture Qt makes for it is sized from it.
    CountingItem item(window.contentItem());
    item.setSize(c.size);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    drawFrame(window);
    EXPECT_EQ(item.paints > 0, c.paints);
    EXPECT_TRUE(item.active);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join('\n').toStdString();

    // Given room, it paints.
    item.setSize(QSizeF(40, 40));
    item.update();
    drawFrame(window);
    ASSERT_GT(item.paints, 0);

    // Made that size again: nothing of the larger picture is left on screen.
    const int before = item.paints;
    item.setSize(c.size);
    item.update();
    const QImage frame = window.grabWindow();
    if (!c.paints) {
        EXPECT_EQ(item.paints, before);
        EXPECT_NE(frame.pixelColor(20, 20), QColor(Qt::red));
    }
    EXPECT_TRUE(item.active);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PaintedItemSize,
    ::testing::Values(SizeCase{"a sliver of height", QSizeF(40, 0.3), false},
                      SizeCase{"a sliver of width", QSizeF(0.45, 40), false},
                      SizeCase{"no size", QSizeF(0, 0), false},
                      SizeCase{"just over half a pixel", QSizeF(40, 0.6), true},
                      SizeCase{"a whole picture", QSizeF(30, 30), true}),
    [](const ::testing::TestParamInfo<SizeCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
} // namespace nimbrel::test
