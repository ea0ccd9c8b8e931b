/*
 * Adds up widths and gaps from the left: widths 96, 0 and 96 with gap 8 start at 0, 104 and 112.
 */
#include "app/Grid/GridLayout.h"

namespace nimbrel::GridLayout {

QList<double> columnOffsets(const QList<double>& widths, double gap) {
    QList<double> offsets;
    offsets.reserve(widths.size());
    double x = 0;
    for (double width : widths) {
        offsets.append(x);
        x += width + gap;
    }
    return offsets;
}

} // namespace nimbrel::GridLayout
