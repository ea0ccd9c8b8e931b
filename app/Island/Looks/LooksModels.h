#pragma once

#include "app/Island/Looks/IslandLooks.h"
#include "app/Settings/Settings.h"
#include "platform/Time/Scheduler.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class PowerSource;

// Both models follow a Settings object given as `settings` (any QObject; anything but a
// Settings leaves the defaults) and recompute on each of its changes.
class SettingsFollower : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettings NOTIFY settingsChanged)

public:
    using QObject::QObject;

    QObject* settingsObject() const;
    void setSettings(QObject* settings);
    const Settings* settings() const { return m_settings.data(); }

signals:
    void settingsChanged();

protected:
    virtual void recompute() = 0;

private:
    QPointer<Settings> m_settings;
    QMetaObject::Connection m_connection;
};

// What IslandBackground.qml paints: the look of background `kind` (-1, the default,
// follows the settings), with the artwork tint of the current track, the two shadows for
// `open`, and for the weather and season backgrounds their scene (with the weather of
// `weather`, a WeatherController, and the island's effects `fx`).
class BackgroundLookModel : public nimbrel::SettingsFollower {
    Q_OBJECT
    QML_NAMED_ELEMENT(BackgroundLook)
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(QString musicTitle READ musicTitle WRITE setMusicTitle NOTIFY inputsChanged)
    Q_PROPERTY(QColor artworkColor READ artworkColor WRITE setArtworkColor NOTIFY inputsChanged)
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY inputsChanged)
    Q_PROPERTY(QObject* weather READ weatherObject WRITE setWeather NOTIFY inputsChanged)
    Q_PROPERTY(bool fx READ fx WRITE setFx NOTIFY inputsChanged)

    // The scene: SceneKind (0 none, 1 weather, 2 season) and what it shows.
    Q_PROPERTY(int scene READ scene NOTIFY lookChanged)
    // The video scene plays over the body.
    Q_PROPERTY(bool video READ video NOTIFY inputsChanged)
    Q_PROPERTY(int wxCode READ wxCode NOTIFY lookChanged)
    Q_PROPERTY(bool wxDay READ wxDay NOTIFY lookChanged)
    Q_PROPERTY(int season READ season NOTIFY lookChanged)
    Q_PROPERTY(bool characterShown READ characterShown NOTIFY lookChanged)
    Q_PROPERTY(int character READ character NOTIFY lookChanged)
    Q_PROPERTY(bool sceneAnimated READ sceneAnimated NOTIFY lookChanged)
    Q_PROPERTY(int sceneFrameInterval READ sceneFrameInterval NOTIFY lookChanged)

    Q_PROPERTY(QVariantList fillColors READ fillColors NOTIFY lookChanged)
    Q_PROPERTY(bool hairline READ hairline NOTIFY lookChanged)
    Q_PROPERTY(int rim READ rim NOTIFY lookChanged)
    Q_PROPERTY(QVariantList rimColors READ rimColors NOTIFY lookChanged)
    Q_PROPERTY(bool rimAngular READ rimAngular NOTIFY lookChanged)
    // Two maps {color, radius, x, y}, the wide shadow first.
    Q_PROPERTY(QVariantList shadows READ shadows NOTIFY lookChanged)

public:
    explicit BackgroundLookModel(QObject* parent = nullptr);

    int kind() const { return m_kind; }
    void setKind(int kind);
    QString musicTitle() const { return m_musicTitle; }
    void setMusicTitle(const QString& title);
    QColor artworkColor() const { return m_artworkColor; }
    void setArtworkColor(const QColor& color);
    bool open() const { return m_open; }
    void setOpen(bool open);
    QObject* weatherObject() const { return m_weather.data(); }
    void setWeather(QObject* weather);
    bool fx() const { return m_fx; }
    void setFx(bool fx);

    const IslandLooks::BackgroundLook& look() const { return m_look; }
    const IslandLooks::SceneLook& sceneLook() const { return m_scene; }
    int scene() const { return int(m_scene.kind); }
    bool video() const { return m_kind == int(IslandBackground::video); }
    int wxCode() const { return m_scene.code; }
    bool wxDay() const { return m_scene.isDay; }
    int season() const { return int(m_scene.season); }
    bool characterShown() const { return m_scene.characterShown; }
    int character() const { return m_scene.character; }
    bool sceneAnimated() const { return m_scene.animated; }
    int sceneFrameInterval() const { return m_scene.frameIntervalMs; }
    QVariantList fillColors() const;
    bool hairline() const { return m_look.hairline; }
    int rim() const { return int(m_look.rim); }
    QVariantList rimColors() const;
    bool rimAngular() const { return m_look.rimAngular; }
    QVariantList shadows() const;

signals:
    void inputsChanged();
    void lookChanged();

protected:
    void recompute() override;

private:
    template <typename T> void assign(T& field, const T& value);

    // The day or night without weather data follows the local clock: look again when it
    // passes 06:00 or 18:00.
    void scheduleDayBoundary(const Settings& settings);

    int m_kind = -1;
    QString m_musicTitle;
    QColor m_artworkColor = Qt::black;
    bool m_open = false;
    QPointer<QObject> m_weather;
    QMetaObject::Connection m_weatherConnection;
    bool m_fx = false;
    IslandLooks::BackgroundLook m_look;
    IslandLooks::SceneLook m_scene;
    std::array<IslandLooks::Shadow, 2> m_shadows;
    ScopedTask m_dayBoundary;
};

// The numbers and choices of the compact pieces for CompactIsland.qml and
// CompactProgress.qml: artwork frame, visualiser, GIF frame, progress line, slots, pets.
class CompactLookModel : public nimbrel::SettingsFollower {
    Q_OBJECT
    QML_NAMED_ELEMENT(CompactLook)
    Q_PROPERTY(QColor artworkColor READ artworkColor WRITE setArtworkColor NOTIFY inputsChanged)
    // The machine's PowerSource: without a battery the battery slot draws nothing. None
    // (the settings' previews) draws the slot as chosen.
    Q_PROPERTY(
        QObject* powerSource READ powerSourceObject WRITE setPowerSource NOTIFY inputsChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY inputsChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY inputsChanged)

    Q_PROPERTY(qreal artworkSize READ artworkSize NOTIFY lookChanged)
    Q_PROPERTY(qreal artworkCorner READ artworkCorner NOTIFY lookChanged)
    // ArtworkStyle and ArtworkSource values, for AlbumArtView.
    Q_PROPERTY(int artworkStyle READ artworkStyle NOTIFY lookChanged)
    Q_PROPERTY(int artworkSource READ artworkSource NOTIFY lookChanged)
    // Name of the visualiser view (EqualizerView, WaveView, …), empty for none.
    Q_PROPERTY(QString visualizerView READ visualizerView NOTIFY lookChanged)
    Q_PROPERTY(QVariantList visualizerColors READ visualizerColors NOTIFY lookChanged)
    Q_PROPERTY(qreal gifSide READ gifSide NOTIFY lookChanged)
    Q_PROPERTY(qreal gifX READ gifX NOTIFY lookChanged)
    Q_PROPERTY(qreal gifY READ gifY NOTIFY lookChanged)
    Q_PROPERTY(bool gifPixelPerfect READ gifPixelPerfect NOTIFY lookChanged)
    // The effect colours at full strength, for the progress fill.
    Q_PROPERTY(QVariantList effectColors READ effectColors NOTIFY lookChanged)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY lookChanged)
    Q_PROPERTY(int progressPeriodMs READ progressPeriodMs NOTIFY lookChanged)
    Q_PROPERTY(QString leftSlotView READ leftSlotView NOTIFY lookChanged)
    Q_PROPERTY(QString rightSlotView READ rightSlotView NOTIFY lookChanged)
    Q_PROPERTY(int tickerCurrency READ tickerCurrency NOTIFY lookChanged)
    Q_PROPERTY(qreal petVisualizerHeight READ petVisualizerHeight NOTIFY lookChanged)
    Q_PROPERTY(qreal closedPetHeight READ closedPetHeight NOTIFY lookChanged)
    Q_PROPERTY(qreal openPetHeight READ openPetHeight NOTIFY lookChanged)
    // Pets are not built: no pack can be selected, so the pet layers never show.
    Q_PROPERTY(bool hasPet READ hasPet CONSTANT)
    Q_PROPERTY(qreal closedTopRadius READ closedTopRadius CONSTANT)
    Q_PROPERTY(qreal closedBottomRadius READ closedBottomRadius CONSTANT)
    // The closed island's pet layer: its padding from the island's sides, and where the
    // outline's side walls stand in it.
    Q_PROPERTY(qreal closedPetPadding READ closedPetPadding CONSTANT)
    Q_PROPERTY(qreal closedPetWallInset READ closedPetWallInset CONSTANT)

public:
    explicit CompactLookModel(QObject* parent = nullptr);

    QColor artworkColor() const { return m_artworkColor; }
    void setArtworkColor(const QColor& color);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    double duration() const { return m_duration; }
    void setDuration(double duration);
    QObject* powerSourceObject() const;
    void setPowerSource(QObject* source);

    qreal artworkSize() const { return m_values.artworkSize; }
    qreal artworkCorner() const { return m_values.artworkCorner; }
    int artworkStyle() const { return int(m_values.artworkStyle); }
    int artworkSource() const { return int(m_values.artworkSource); }
    QString visualizerView() const { return m_values.visualizerView; }
    QVariantList visualizerColors() const { return m_values.visualizerColors; }
    qreal gifSide() const { return m_values.gif.side; }
    qreal gifX() const { return m_values.gif.offset.x(); }
    qreal gifY() const { return m_values.gif.offset.y(); }
    bool gifPixelPerfect() const { return m_values.gifPixelPerfect; }
    QVariantList effectColors() const { return m_values.effectColors; }
    bool showsProgress() const { return m_values.showsProgress; }
    int progressPeriodMs() const { return m_values.progressPeriodMs; }
    QString leftSlotView() const { return m_values.leftSlotView; }
    QString rightSlotView() const { return m_values.rightSlotView; }
    int tickerCurrency() const { return m_values.tickerCurrency; }
    qreal petVisualizerHeight() const { return m_values.petVisualizerHeight; }
    qreal closedPetHeight() const { return m_values.closedPetHeight; }
    qreal openPetHeight() const { return m_values.openPetHeight; }
    bool hasPet() const { return false; }
    static qreal closedTopRadius() { return IslandLooks::kClosedTopRadius; }
    static qreal closedBottomRadius() { return IslandLooks::kClosedBottomRadius; }
    static qreal closedPetPadding() { return IslandLooks::kClosedPetPadding; }
    static qreal closedPetWallInset() {
        return IslandLooks::kClosedTopRadius - IslandLooks::kClosedPetPadding;
    }
    // The room the closed island's pet keeps free beside a slot of this width (0: none).
    Q_INVOKABLE static qreal closedPetClearance(qreal slotWidth) {
        return IslandLooks::closedPetClearance(slotWidth);
    }

    // The fraction of the track at `position` seconds.
    Q_INVOKABLE double progressAt(double position, double duration) const;

signals:
    void inputsChanged();
    void lookChanged();

protected:
    void recompute() override;

private:
    struct Values {
        qreal artworkSize = 0;
        qreal artworkCorner = 0;
        ArtworkStyle artworkStyle = ArtworkStyle::vinyl;
        ArtworkSource artworkSource = ArtworkSource::song;
        QString visualizerView;
        QVariantList visualizerColors;
        IslandLooks::GifFrame gif;
        bool gifPixelPerfect = false;
        QVariantList effectColors;
        bool showsProgress = false;
        int progressPeriodMs = 0;
        QString leftSlotView;
        QString rightSlotView;
        int tickerCurrency = 0;
        qreal petVisualizerHeight = 0;
        qreal closedPetHeight = 0;
        qreal openPetHeight = 0;

        friend bool operator==(const Values&, const Values&) = default;
    };
    template <typename T> void assign(T& field, const T& value);

    QColor m_artworkColor = Qt::black;
    bool m_playing = false;
    double m_duration = 0;
    QPointer<PowerSource> m_power;
    Values m_values;
};

} // namespace nimbrel
