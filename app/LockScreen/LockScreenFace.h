#pragma once

#include "app/Weather/Views/ClockItems.h"

#include <QColor>
#include <QPointer>
#include <QUrl>

namespace nimbrel {

class SceneStore;

// What LockScreenView draws, from the settings, the scene store and the canvas: the
// background (black, or a scene's video or poster under a veil) and the clock with all its
// sizes. Ticks once a second while running.
class LockScreenFace : public nimbrel::ClockTime {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_NAMED_ELEMENT(LockScreenFace)
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY inputsChanged)
    Q_PROPERTY(QObject* scenes READ scenesObject WRITE setScenes NOTIFY inputsChanged)
    Q_PROPERTY(qreal canvasWidth MEMBER m_width NOTIFY inputsChanged)
    Q_PROPERTY(qreal canvasHeight MEMBER m_height NOTIFY inputsChanged)

    Q_PROPERTY(bool analog READ analog NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(bool showDate READ showDate NOTIFY changed)
    Q_PROPERTY(bool showSeconds READ showSeconds NOTIFY changed)
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY changed)
    Q_PROPERTY(qreal spacing READ spacing NOTIFY changed)
    Q_PROPERTY(qreal dateSize READ dateSize NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY changed)
    Q_PROPERTY(QColor glowColor READ glowColor NOTIFY changed)
    Q_PROPERTY(qreal glowRadius READ glowRadius NOTIFY changed)
    Q_PROPERTY(int fontWeight READ fontWeight NOTIFY changed)
    Q_PROPERTY(int fontDesign READ fontDesign NOTIFY changed)
    Q_PROPERTY(int analogTheme READ analogTheme NOTIFY changed)
    Q_PROPERTY(qreal dialSize READ dialSize NOTIFY changed)
    // The background: a scene's slug when a scene is shown (else empty, plain black), its
    // file when downloaded, and its vertical anchor.
    Q_PROPERTY(QString sceneSlug READ sceneSlug NOTIFY changed)
    Q_PROPERTY(QUrl videoUrl READ videoUrl NOTIFY changed)
    Q_PROPERTY(qreal anchorY READ anchorY NOTIFY changed)

public:
    explicit LockScreenFace(QObject* parent = nullptr);

    Settings* settings() const;
    void setSettings(Settings* settings);
    QObject* scenesObject() const;
    void setScenes(QObject* scenes);

    bool analog() const;
    QDateTime now() const { return m_now; }
    QString timeText() const;
    QString dateText() const;
    bool showDate() const;
    bool showSeconds() const;
    qreal fontSize() const;
    qreal spacing() const;
    qreal dateSize() const;
    QColor textColor() const;
    QColor glowColor() const;
    qreal glowRadius() const;
    int fontWeight() const;
    int fontDesign() const;
    int analogTheme() const;
    qreal dialSize() const;
    QString sceneSlug() const;
    QUrl videoUrl() const;
    qreal anchorY() const;

signals:
    void inputsChanged();
    void changed();

private:
    void refresh();
    QSizeF canvas() const { return {m_width, m_height}; }

    QPointer<Settings> m_settings;
    QPointer<SceneStore> m_scenes;
    QMetaObject::Connection m_settingsConnection;
    QList<QMetaObject::Connection> m_sceneConnections;
    qreal m_width = 0;
    qreal m_height = 0;
    QDateTime m_now;
};

} // namespace nimbrel
