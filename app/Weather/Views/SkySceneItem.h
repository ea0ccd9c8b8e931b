#pragma once

#include "app/Drawing/NotchShape.h"
#include "app/Weather/Sky/RainSurface.h"
#include "app/Weather/Sky/SkyLayer.h"

#include "platform/Time/FrameTicker.h"
#include "platform/Time/Scheduler.h"

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QImage>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <cmath>
#include <limits>
#include <optional>

namespace nimbrel {

class Clock;

// A sky background painted in one place, so its blend modes fall on the right layers:
// the gradient (`backdrop`), the standing character, then the animated sky (`animated`),
// clipped to a rounded rectangle (`cornerRadius`) or to the island's outline (`outline`).
// The sky redraws at most 30 times a second, and only while it is animated, `running`
// and on screen; otherwise it holds its frame and costs nothing.
//
// A live sky keeps what holds still (the gradient, the character and the sky's still layers,
// such as the clouds that step on ten times a second) in a picture of its own, made again
// only when that changes, and draws only the moving layers (the rain) over it in each frame:
// the same picture as drawing every layer, for a fraction of the work. A sky with nothing
// that moves between those steps draws no frame in between.
class SkySceneItem : public nimbrel::PaintedItem {
    Q_OBJECT
    Q_PROPERTY(bool backdrop READ backdrop WRITE setBackdrop NOTIFY inputsChanged)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY inputsChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY inputsChanged)
    Q_PROPERTY(bool collides READ collides WRITE setCollides NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF field READ field WRITE setField NOTIFY inputsChanged)
    Q_PROPERTY(bool characterShown READ characterShown WRITE setCharacterShown NOTIFY inputsChanged)
    Q_PROPERTY(int character READ character WRITE setCharacter NOTIFY inputsChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY inputsChanged)
    Q_PROPERTY(bool outline READ outline WRITE setOutline NOTIFY inputsChanged)
    Q_PROPERTY(qreal topRadius MEMBER m_topRadius NOTIFY inputsChanged)
    Q_PROPERTY(qreal bottomRadius MEMBER m_bottomRadius NOTIFY inputsChanged)
    Q_PROPERTY(qreal ringInset MEMBER m_ringInset NOTIFY inputsChanged)
    Q_PROPERTY(qreal leftRing MEMBER m_leftRing NOTIFY inputsChanged)
    Q_PROPERTY(qreal rightRing MEMBER m_rightRing NOTIFY inputsChanged)
    // Seconds since 2001-01-01 UTC to draw at; NaN (the default) follows the clock.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY inputsChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)
    // Milliseconds between frames; never less than kFrameInterval.
    Q_PROPERTY(int frameInterval READ frameInterval WRITE setFrameInterval NOTIFY inputsChanged)
    QML_ANONYMOUS

public:
    static constexpr std::chrono::milliseconds kFrameInterval{33};
    // A live sky draws its soft layers (clouds, fog) again ten times a second; the frames in
    // between lay the kept ones (SkyScratch::setSoftStep).
    static constexpr double kSoftStep = 0.1;

    explicit SkySceneItem(QQuickItem* parent = nullptr);
    ~SkySceneItem() override;

    bool backdrop() const { return m_backdrop; }
    void setBackdrop(bool on);
    bool animated() const { return m_animated; }
    void setAnimated(bool on);
    bool running() const { return m_running; }
    void setRunning(bool on);
    bool collides() const { return m_collides; }
    void setCollides(bool on);
    QSizeF field() const { return m_field; }
    void setField(QSizeF field);
    bool characterShown() const { return m_characterShown; }
    void setCharacterShown(bool on);
    int character() const { return m_character; }
    void setCharacter(int raw);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool outline() const { return m_outline; }
    void setOutline(bool on);
    double time() const { return m_time; }
    void setTime(double seconds);
    bool ticking() const { return m_frames.active(); }
    int frameInterval() const { return int(m_frameInterval.count()); }
    void setFrameInterval(int ms);

    // The time the next frame shows.
    double frameTime() const;
    void paint(QPainter* painter) override;

    // For tests and benches: the clock and scheduler of the frames.
    static void setFrameSource(const Clock* clock, Scheduler* scheduler);
    // For tests and benches: whether live skies keep their still layers (the default) or draw
    // every layer in every frame.
    static void setKeepsStillLayers(bool keep);

signals:
    void inputsChanged();
    void tickingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

    // The kind's own parts.
    virtual QList<QColor> backdropColors() const = 0;
    // The character's picture and aspect, or none.
    virtual const QImage* characterPicture() const = 0;
    virtual double characterAspect() const = 0;
    virtual void paintSky(QPainter& painter, QSizeF size, double t, const RainSurfaces& surfaces,
                          SkyPart part) = 0;
    // Whether some layer of the sky moves between the steps of its soft layers.
    virtual bool skyMoves() const = 0;

    RainSurfaces surfaces() const;
    void changed();
    // A live sky lays its kept still layers over the whole picture first.
    bool paintsWholePicture() const override;

private:
    void watchWindow(QQuickWindow* window);
    void updateTicking();
    void tick();
    QPainterPath clipPath() const;
    void paintFrame(QPainter* painter, const RainSurfaces& rain, double t, qreal dpr);
    // The kept still layers onto `device`, which the painter paints on.
    void copyStill(QPainter& painter, QPaintDevice& device) const;
    // The backdrop, the character and the sky (or its `part`), clipped.
    void paintLayers(QPainter& painter, const RainSurfaces& rain, double t, qreal dpr,
                     SkyPart part);
    void paintCharacter(QPainter& painter, qreal dpr);

    bool m_backdrop = true;
    bool m_animated = true;
    bool m_running = true;
    bool m_collides = false;
    QSizeF m_field;
    bool m_characterShown = false;
    int m_character = 0;
    qreal m_cornerRadius = 0;
    bool m_outline = false;
    qreal m_topRadius = 0;
    qreal m_bottomRadius = 0;
    qreal m_ringInset = 0;
    qreal m_leftRing = 0;
    qreal m_rightRing = 0;
    double m_time = std::numeric_limits<double>::quiet_NaN();
    // Frames come on the shared animation beat; a longer interval skips beats.
    FrameSubscription m_frames;
    std::chrono::milliseconds m_frameInterval = kFrameInterval;
    std::chrono::milliseconds m_tickInterval{0};
    QMetaObject::Connection m_windowVisible;
    // The character scaled to its frame with its shadow, made again when either changes.
    QImage m_sprite;
    QRectF m_spriteFrame;
    const QImage* m_spriteSource = nullptr;
    qreal m_spriteDpr = 0;

    // Bumped with every change of the inputs; the kept soft layers belong to one value.
    quint64 m_inputsSerial = 0;
    quint64 m_keptSerial = 0;

    // The still layers of a live sky, drawn on a picture like the item's own (its size, pixel
    // ratio and transform) at one soft time, for one value of m_shapeSerial (bumped with every
    // change of any input, the outline's included).
    QImage m_still;
    QTransform m_stillTransform;
    double m_stillSoftTime = 0;
    quint64 m_stillSerial = 0;
    quint64 m_shapeSerial = 1;
    // The soft time and the size of the last frame drawn, for a sky without moving layers.
    double m_paintedSoftTime = std::numeric_limits<double>::quiet_NaN();
    QSizeF m_paintedSize;

protected:
    SkyScratch m_scratch;
};

// The weather scene: the code's gradient, the rain character, and the weather sky.
class WeatherSceneItem : public nimbrel::SkySceneItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(WeatherScene)
    Q_PROPERTY(int code READ code WRITE setCode NOTIFY inputsChanged)
    Q_PROPERTY(bool isDay READ isDay WRITE setIsDay NOTIFY inputsChanged)

public:
    using SkySceneItem::SkySceneItem;
    int code() const { return m_code; }
    void setCode(int code);
    bool isDay() const { return m_isDay; }
    void setIsDay(bool day);

protected:
    QList<QColor> backdropColors() const override;
    const QImage* characterPicture() const override;
    double characterAspect() const override;
    void paintSky(QPainter& painter, QSizeF size, double t, const RainSurfaces& surfaces,
                  SkyPart part) override;
    bool skyMoves() const override;

private:
    int m_code = 0;
    bool m_isDay = true;
};

// The season scene: the season's gradient, the winter child, and the season sky.
class SeasonSceneItem : public nimbrel::SkySceneItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SeasonScene)
    // A Season value.
    Q_PROPERTY(int season READ season WRITE setSeason NOTIFY inputsChanged)

public:
    using SkySceneItem::SkySceneItem;
    int season() const { return m_season; }
    void setSeason(int season);

protected:
    QList<QColor> backdropColors() const override;
    const QImage* characterPicture() const override;
    double characterAspect() const override;
    void paintSky(QPainter& painter, QSizeF size, double t, const RainSurfaces& surfaces,
                  SkyPart part) override;
    bool skyMoves() const override { return true; }

private:
    int m_season = 0;
};

} // namespace nimbrel
