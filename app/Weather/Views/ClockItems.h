#pragma once

#include "platform/Time/Scheduler.h"

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace nimbrel {

class Clock;
class Settings;

// A clock's "now", ticking while `running` whenever the shown time changes: at each whole
// second while seconds are shown, else at each whole minute; `pinnedTime`, when valid,
// stands instead and does not tick.
class ClockTime : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QDateTime pinnedTime READ pinnedTime WRITE setPinnedTime NOTIFY runningChanged)

public:
    explicit ClockTime(QObject* parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    QDateTime pinnedTime() const { return m_pinned; }
    void setPinnedTime(const QDateTime& time);
    bool ticking() const { return m_tick.isPending(); }
    // Local time now.
    QDateTime current() const;

    // For tests: the clock and scheduler of every clock view.
    static void setTimeSource(const Clock* clock, Scheduler* scheduler);
    // Time from `now` to the next whole second (`seconds`) or minute.
    static std::chrono::milliseconds untilNextChange(const QDateTime& now, bool seconds);

signals:
    void runningChanged();
    void ticked();

protected:
    // Whether the shown time has seconds; the ticks follow.
    virtual bool showsSeconds() const { return true; }
    // Call when showsSeconds() may have changed.
    void precisionChanged();

private:
    void updateTicking();
    void scheduleTick();

    bool m_running = false;
    QDateTime m_pinned;
    ScopedTask m_tick;
    bool m_tickSeconds = true;
};

// What ClockView.qml draws, from the settings and the music: the face, the digital face's
// texts, colours and font, and the analog face's theme and tint.
class ClockFaceModel : public nimbrel::ClockTime {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_NAMED_ELEMENT(ClockFace)
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY inputsChanged)
    // The music controller's presence, current title and artwork colour.
    Q_PROPERTY(bool hasMusic MEMBER m_hasMusic NOTIFY inputsChanged)
    Q_PROPERTY(QString musicTitle MEMBER m_musicTitle NOTIFY inputsChanged)
    Q_PROPERTY(QColor musicColor MEMBER m_musicColor NOTIFY inputsChanged)
    // The colour a preview without music follows; invalid for none.
    Q_PROPERTY(QColor previewColor MEMBER m_previewColor NOTIFY inputsChanged)

    Q_PROPERTY(bool analog READ analog NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY changed)
    // Transparent when the face has no glow.
    Q_PROPERTY(QColor glowColor READ glowColor NOTIFY changed)
    Q_PROPERTY(int fontWeight READ fontWeight NOTIFY changed)
    // ClockText.Design: rounded, serif or plain.
    Q_PROPERTY(int fontDesign READ fontDesign NOTIFY changed)
    Q_PROPERTY(bool showSeconds READ showSeconds NOTIFY changed)
    Q_PROPERTY(int analogTheme READ analogTheme NOTIFY changed)
    // Transparent for none.
    Q_PROPERTY(QColor analogTint READ analogTint NOTIFY changed)

public:
    explicit ClockFaceModel(QObject* parent = nullptr);

    Settings* settings() const;
    void setSettings(Settings* settings);

    bool analog() const;
    QDateTime now() const { return m_now; }
    QString timeText() const;
    QString dateText() const;
    QColor textColor() const;
    QColor glowColor() const;
    int fontWeight() const;
    int fontDesign() const;
    bool showSeconds() const;
    int analogTheme() const;
    QColor analogTint() const;
    std::optional<QColor> syncColor() const;

signals:
    void inputsChanged();
    void changed();

protected:
    bool showsSeconds() const override;

private:
    void refresh();
    std::optional<QColor> customColor() const;

    QPointer<Settings> m_settings;
    QMetaObject::Connection m_settingsConnection;
    bool m_hasMusic = false;
    QString m_musicTitle;
    QColor m_musicColor;
    QColor m_previewColor;
    QDateTime m_now;
};

// The compact clock's one line.
class MiniClockModel : public nimbrel::ClockTime {
    Q_OBJECT
    QML_NAMED_ELEMENT(MiniClock)
    Q_PROPERTY(bool showSeconds MEMBER m_showSeconds NOTIFY inputsChanged)
    Q_PROPERTY(bool use24Hour MEMBER m_use24Hour NOTIFY inputsChanged)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit MiniClockModel(QObject* parent = nullptr);
    QString text() const;

signals:
    void inputsChanged();
    void changed();

protected:
    bool showsSeconds() const override { return m_showSeconds; }

private:
    bool m_showSeconds = false;
    bool m_use24Hour = true;
};

// One line of clock text: digits in cells of equal width (so the time does not jiggle),
// filled with one colour or a leading-to-trailing gradient of several, with an optional
// glow, shrunk down to `minimumScale` when narrower than its text.
class ClockTextItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ClockText)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY layoutChanged)
    Q_PROPERTY(qreal pixelSize MEMBER m_pixelSize NOTIFY layoutChanged)
    Q_PROPERTY(int weight MEMBER m_weight NOTIFY layoutChanged)
    Q_PROPERTY(Design design MEMBER m_design NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList colors MEMBER m_colors NOTIFY lookChanged)
    // Transparent for none.
    Q_PROPERTY(QColor glowColor MEMBER m_glowColor NOTIFY lookChanged)
    Q_PROPERTY(qreal glowRadius MEMBER m_glowRadius NOTIFY layoutChanged)
    Q_PROPERTY(qreal minimumScale MEMBER m_minimumScale NOTIFY lookChanged)

public:
    enum class Design { Rounded, Serif, Plain };
    Q_ENUM(Design)

    explicit ClockTextItem(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const;
    // The text's width with equal digit cells, at full size.
    qreal textWidth() const;
    void paint(QPainter* painter) override;

signals:
    void layoutChanged();
    void lookChanged();

private:
    void relayout();
    QPainterPath textPath(qreal& width) const;

    QString m_text;
    qreal m_pixelSize = 15;
    int m_weight = QFont::DemiBold;
    Design m_design = Design::Rounded;
    QVariantList m_colors;
    QColor m_glowColor = Qt::transparent;
    qreal m_glowRadius = 0;
    qreal m_minimumScale = 1;
};

// The analog face: ring, ticks, hands and centre dot on the smaller side of the item.
class AnalogClockItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AnalogClock)
    Q_PROPERTY(QDateTime time MEMBER m_time NOTIFY changed)
    Q_PROPERTY(bool showSeconds MEMBER m_showSeconds NOTIFY changed)
    Q_PROPERTY(int theme MEMBER m_theme NOTIFY changed)
    // Transparent for none.
    Q_PROPERTY(QColor tint MEMBER m_tint NOTIFY changed)

public:
    explicit AnalogClockItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QDateTime m_time;
    bool m_showSeconds = false;
    int m_theme = 0;
    QColor m_tint = Qt::transparent;
};

} // namespace nimbrel
