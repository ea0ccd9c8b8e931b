#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the equaliser's sliders share: drawn in one picture, held by the pointer while it is
// down (`pressed`), a drag position handed to dragTo() and a double click to
// doubleClicked(). A list the slider sits in does not take the drag over as a flick.
class EqSliderItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    // Held by the pointer: the value follows the drag without animation.
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)

public:
    explicit EqSliderItem(QQuickItem* parent = nullptr);

    bool isPressed() const { return m_pressed; }

signals:
    void pressedChanged();

protected:
    virtual void dragTo(QPointF position) = 0;
    virtual void doubleClicked() = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void setPressed(bool on);

    bool m_pressed = false;
};

// The track of one band slider, drawn in one picture: tick marks, the groove, the gain
// bar, the live level meter, the red segment of a cut and the thumb. A drag sets the gain
// (±0.5 dB dead zone around 0 dB); a double click sets 0 dB. The item announces the new
// gain through edited(); its owner writes it back into `value`.
class EqBandTrack : public nimbrel::EqSliderItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    // The live level 0 … 1; below 0 hides the meter.
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(double range READ range WRITE setRange NOTIFY geometryOptionsChanged)
    Q_PROPERTY(
        double thumbHeight READ thumbHeight WRITE setThumbHeight NOTIFY geometryOptionsChanged)
    Q_PROPERTY(double thumbWidth READ thumbWidth WRITE setThumbWidth NOTIFY geometryOptionsChanged)
    // False for read-only copies (previews): no input at all.
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)

public:
    explicit EqBandTrack(QQuickItem* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double level() const { return m_level; }
    void setLevel(double level);
    double range() const { return m_range; }
    void setRange(double range);
    double thumbHeight() const { return m_thumbH; }
    void setThumbHeight(double h);
    double thumbWidth() const { return m_thumbW; }
    void setThumbWidth(double w);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool on);

    void paint(QPainter* painter) override;

signals:
    void valueChanged();
    void levelChanged();
    void geometryOptionsChanged();
    void interactiveChanged();
    // The user moved the gain to `value` (only when it differs from the current one).
    void edited(double value);

protected:
    void dragTo(QPointF position) override;
    void doubleClicked() override;

private:
    // Height of the drawn level meter for `level`.
    double meterHeight(double level) const;

    double m_value = 0;
    double m_level = -1;
    double m_range = 12;
    double m_thumbH = 24;
    double m_thumbW = 22;
    bool m_interactive = true;
};

// A compact horizontal slider: a thin track, a centre mark and a round knob. A drag sets
// the value (rounded to `step` when it is above 0, snapped to the middle within 3 % of the
// range); a double click sets the middle. The new value arrives through moved().
class EqHSlider : public nimbrel::EqSliderItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY optionsChanged)
    Q_PROPERTY(double to READ to WRITE setTo NOTIFY optionsChanged)
    // 0: continuous.
    Q_PROPERTY(double step READ step WRITE setStep NOTIFY optionsChanged)
    Q_PROPERTY(double knob READ knob WRITE setKnob NOTIFY optionsChanged)

public:
    explicit EqHSlider(QQuickItem* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double from() const { return m_from; }
    void setFrom(double v);
    double to() const { return m_to; }
    void setTo(double v);
    double step() const { return m_step; }
    void setStep(double v);
    double knob() const { return m_knob; }
    void setKnob(double v);

    void paint(QPainter* painter) override;

signals:
    void valueChanged();
    void optionsChanged();
    // The user set `value`; after a double click also when it is the value already held.
    void moved(double value);

protected:
    void dragTo(QPointF position) override;
    void doubleClicked() override;

private:
    double m_value = 0;
    double m_from = 0;
    double m_to = 1;
    double m_step = 0;
    double m_knob = 11;
};

} // namespace nimbrel

namespace nimbrel {

// The equaliser's theme colours and read-outs for QML (singleton EqStyle).
class EqStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor box READ box CONSTANT)
public:
    using QObject::QObject;
    static QColor green();
    static QColor red();
    static QColor box();
    Q_INVOKABLE static QString db(double value);
    Q_INVOKABLE static QString percent(double fraction);
    // The band slider's value read-out is bright beyond ±0.4 dB.
    Q_INVOKABLE static bool bright(double value);
};

} // namespace nimbrel
