#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The ink of symbols and texts drawn on a coloured fill (an accent button, a link's tile, a
// charging battery). One rule for every view: the ink is white while white reads on the fill,
// else the dark ink; the fill keeps its colour. "Reads" is the least contrast ratio a view
// asks for: 3:1 for symbols and large text, 4.5:1 for body text.
namespace ink {

inline constexpr double kSymbolContrast = 3.0;
inline constexpr double kTextContrast = 4.5;

// The dark ink: near-black, the settings window's own text colour.
QColor dark();

// The relative luminance of an opaque colour (sRGB, 0 black … 1 white).
double luminance(const QColor& color);
// The contrast ratio of two opaque colours, 1 (same) … 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// `fill` laid over `ground` (opaque) with its own alpha: the colour the eye sees.
QColor composed(const QColor& fill, const QColor& ground);
// The ink for `fill` (laid over `ground` when it is translucent) reaching `needed`: white if
// white does, else the dark ink.
QColor on(const QColor& fill, double needed = kSymbolContrast, const QColor& ground = Qt::black);

} // namespace ink

// The QML face of the rule (singleton `Ink` in Nimbrel.Platform):
//   Icon { color: Ink.on(tile.color) }   Text { color: Ink.on(fill, Ink.text) }
class QmlInk : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Ink)
    QML_SINGLETON
    Q_PROPERTY(qreal symbol READ symbol CONSTANT)
    Q_PROPERTY(qreal text READ text CONSTANT)
    Q_PROPERTY(QColor dark READ dark CONSTANT)

public:
    explicit QmlInk(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QColor on(const QColor& fill, qreal needed = ink::kSymbolContrast,
                          const QColor& ground = Qt::black) const;
    Q_INVOKABLE qreal contrast(const QColor& a, const QColor& b) const;

    qreal symbol() const { return ink::kSymbolContrast; }
    qreal text() const { return ink::kTextContrast; }
    QColor dark() const { return ink::dark(); }
};

} // namespace nimbrel
