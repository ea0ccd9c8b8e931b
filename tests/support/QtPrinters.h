#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <ostream>

// Readable Qt values in test failures. GoogleTest finds these by the type's namespace
// (Qt's types are global). Every test file of an executable that compares these types must
// see the same printers: include this header through the suite's fixture or helpers.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << "QRectF(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
inline void PrintTo(const QSizeF& s, std::ostream* os) {
    *os << "QSizeF(" << s.width() << ", " << s.height() << ")";
}
inline void PrintTo(const QPointF& p, std::ostream* os) {
    *os << "QPointF(" << p.x() << ", " << p.y() << ")";
}
