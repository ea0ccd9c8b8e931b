#pragma once

#include "app/Settings/Values/GridPage.h"

#include <QList>

namespace nimbrel::GridLayout {

// The left edge of every column for the given widths and gap.
QList<double> columnOffsets(const QList<double>& widths, double gap);

} // namespace nimbrel::GridLayout
