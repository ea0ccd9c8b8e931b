#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace nimbrel::test {

struct SheetCell {
    QString name;
    QImage image; // drawn pixel for pixel: grabs of a 2× window keep their pixels
};

// The cells in rows of `columns`, each under its name, on a dark ground, for contact sheets
// that people look at. Every cell takes the first cell's size; `dpr` scales the labels and
// gaps.
QImage composeLabelledSheet(const std::vector<SheetCell>& cells, int columns, qreal dpr);

} // namespace nimbrel::test
