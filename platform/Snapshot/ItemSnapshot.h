#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QQuickItem;

namespace nimbrel::ItemSnapshot {

// `item` at its implicit size, alone in a frameless window over `background`, drawn once by
// the scene graph and grabbed (on the X display when there is one, offscreen without). Null
// when the window never became exposed within five seconds. The item is handed back without
// a parent item.
QImage render(QQuickItem& item, const QColor& background);

// `image` encoded in memory, then written through the atomic writer (mode 0644): a failure
// leaves any older file as it was. The reason when it failed.
std::optional<QString> writePng(const QImage& image, const QString& path);

} // namespace nimbrel::ItemSnapshot
