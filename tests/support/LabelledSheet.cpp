/*
 * Lays the cells out on a grid sized from the first image and paints each name above its picture;
 * no cells or no columns give a null image.
 */
#include "tests/support/LabelledSheet.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace nimbrel::test {

QImage composeLabelledSheet(const std::vector<SheetCell>& cells, int columns, qreal dpr) {
    if (cells.empty() || columns < 1)
        return {};
    const int label = int(28 * dpr);
    const int gap = int(16 * dpr);
    const QSize cellSize = cells.front().image.size();
    // Fewer cells than columns narrow the sheet, while rows round up: 5 cells in 2 columns give (5
    // + 1) / 2 = 3 rows.
    const int usedColumns = std::min(columns, int(cells.size()));
    const int rows = int((int(cells.size()) + columns - 1) / columns);
    QImage sheet(usedColumns * (cellSize.width() + gap) + gap,
                 rows * (cellSize.height() + label + gap) + gap, QImage::Format_RGB32);
    sheet.fill(QColor(0x30, 0x30, 0x34));
    QPainter painter(&sheet);
    QFont font;
    font.setPixelSize(int(15 * dpr));
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int x = gap + int(i % columns) * (cellSize.width() + gap);
        const int y = gap + int(i / columns) * (cellSize.height() + label + gap);
        painter.drawText(QRect(x, y, cellSize.width(), label), Qt::AlignLeft | Qt::AlignVCenter,
                         cells[i].name);
        QImage image = cells[i].image;
        // At a ratio of 2 the painter would draw the image at half its pixel size.
        image.setDevicePixelRatio(1);
        painter.drawImage(QPoint(x, y + label), image);
    }
    return sheet;
}

} // namespace nimbrel::test
