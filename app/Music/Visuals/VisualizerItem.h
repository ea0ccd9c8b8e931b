#pragma once

#include "app/Music/Visuals/AnimationClock.h"

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace nimbrel {

// Paints one compact visualiser (bars, wave, pulsing circle or dots) on the shared
// AnimationClock. The bars keep a frozen clock of their own while paused and resume from
// the heights where they stopped; the wave, circle and dots hold their picture while paused
// and, playing again, follow the clock, so they jump to the current phase.
class VisualizerItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Visualizer)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)

public:
    enum class Kind { Bars, Wave, Circle, Dots };
    Q_ENUM(Kind)

    explicit VisualizerItem(QQuickItem* parent = nullptr);
    ~VisualizerItem() override;

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    QVariantList colors() const { return m_colorValues; }
    void setColors(const QVariantList& colors);
    int count() const { return m_count; }
    void setCount(int count);

    // The time the picture shows: the bars' animation time, or the timeline time.
    double pictureTime() const;

    void paint(QPainter* painter) override;

signals:
    void kindChanged();
    void playingChanged();
    void colorsChanged();
    void countChanged();

protected:
    void componentComplete() override;

private:
    void applyRunState();

    AnimationClock& m_clock;
    Kind m_kind = Kind::Bars;
    bool m_playing = false;
    QVariantList m_colorValues;
    QList<QColor> m_colors;
    int m_count = 3;
    LayerTime m_layer;
    double m_created = 0;
    double m_heldTime = 0;
    bool m_complete = false;
};

namespace Visualizer {
// The pictures, on a painter whose origin is the view's top left.
void paintBars(QPainter& p, const QSizeF& size, double seconds, const QList<QColor>& colors);
void paintWave(QPainter& p, const QSizeF& size, double t, const QList<QColor>& colors);
void paintCircle(QPainter& p, const QSizeF& size, double t, const QList<QColor>& colors);
void paintDots(QPainter& p, const QSizeF& size, int count, double t, const QList<QColor>& colors);
} // namespace Visualizer

} // namespace nimbrel
