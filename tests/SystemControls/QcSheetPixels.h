#pragma once

// What the quick controls' contact sheet must show wherever it is drawn: the open dials of
// the two upper mock corners, each with its yellow pointer inside the island's black, and
// the sheet's grey ground round the corners' cut-away outline.
#include <QImage>
#include <QRectF>

#include <gtest/gtest.h>

namespace nimbrel::test {

// Pixels of the dial's yellow in `box` (sheet points) of a sheet drawn at `dpr`.
inline int dialYellowPixels(const QImage& sheet, QRectF box, qreal dpr) {
    int n = 0;
    const QRect pixels = QRectF(box.topLeft() * dpr, box.size() * dpr).toRect() & sheet.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = sheet.pixelColor(x, y);
            n += c.red() > 200 && c.green() > 170 && c.blue() < 90 ? 1 : 0;
        }
    return n;
}

inline void expectDialsDrawn(const QImage& sheet, qreal dpr) {
    // The two upper corners (330 × 170, 18 apart, 24 in from the sheet's edges) hold the
    // open dial in their 130 × 100 bottom-left box.
    for (const qreal left : {24.0, 24.0 + 330 + 18}) {
        SCOPED_TRACE(left);
        EXPECT_GT(dialYellowPixels(sheet, QRectF(left, 24 + 170 - 100, 130, 100), dpr), 20)
            << "the dial's pointer";
        // Past the outline's lower corner: the sheet's grey, not the island's black.
        const QColor cut = sheet.pixelColor(QPointF((left + 1) * dpr, (24 + 168) * dpr).toPoint());
        EXPECT_EQ(cut.red(), 115) << "cut away by the outline";
        EXPECT_EQ(sheet.pixelColor(QPointF((left + 300) * dpr, 40 * dpr).toPoint()),
                  QColor(Qt::black))
            << "the island, away from the dial";
    }
}

} // namespace nimbrel::test
