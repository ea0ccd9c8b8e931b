#pragma once

#include "app/Settings/SettingsValues.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class SceneStore;
class Settings;

// The island background sheet of the settings window's General pane: the eight
// backgrounds to pick from, what the preview faces show (weather code, day or night), which
// option cards and notes the chosen background shows, the forced weather style, the
// opacity text and the state of every scene cell. It writes the live settings directly;
// nothing is confirmed or cancelled.
class BackgroundChooser : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_ELEMENT
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY inputsChanged)
    Q_PROPERTY(QObject* store READ storeObject WRITE setStore NOTIFY inputsChanged)
    // {tag, titleKey} for each background, in the declaration order.
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(QString blurbKey READ blurbKey NOTIFY changed)
    Q_PROPERTY(bool showsScenes READ showsScenes NOTIFY changed)
    Q_PROPERTY(bool showsOpacity READ showsOpacity NOTIFY changed)
    Q_PROPERTY(QString opacityText READ opacityText NOTIFY changed)
    // One entry per catalogue scene: slug, name, selected, ready, failed, downloading, the
    // percent text of a running download and whether it shows the mark of a scene to
    // download (offersDownload).
    Q_PROPERTY(QVariantList scenes READ scenes NOTIFY scenesChanged)

    // The preview faces: day or night (the forced daytime, else 06:00 to 17:59 by the
    // settings' clock), the code of the preview stage and of the swatches.
    Q_PROPERTY(bool wxDay READ wxDay NOTIFY changed)
    Q_PROPERTY(bool rainSelected READ rainSelected NOTIFY changed)
    Q_PROPERTY(int previewWeatherCode READ previewWeatherCode NOTIFY changed)
    Q_PROPERTY(int swatchWeatherCode READ swatchWeatherCode NOTIFY changed)

    // The option cards and notes of the chosen background.
    Q_PROPERTY(bool showsColorCard READ showsColorCard NOTIFY changed)
    Q_PROPERTY(bool showsColorSync READ showsColorSync NOTIFY changed)
    Q_PROPERTY(bool showsColorWell READ showsColorWell NOTIFY changed)
    Q_PROPERTY(QString colorLabelKey READ colorLabelKey NOTIFY changed)
    Q_PROPERTY(bool showsWeatherCard READ showsWeatherCard NOTIFY changed)
    // {tag, titleKey} for each WeatherStyleType, and the one shown (a WeatherStyleType).
    Q_PROPERTY(QVariantList weatherStyles READ weatherStyles CONSTANT)
    Q_PROPERTY(int weatherType READ weatherType WRITE setWeatherType NOTIFY changed)
    Q_PROPERTY(bool showsDaytime READ showsDaytime NOTIFY changed)
    Q_PROPERTY(QString weatherNoteKey READ weatherNoteKey NOTIFY changed)
    Q_PROPERTY(bool showsSeasonCard READ showsSeasonCard NOTIFY changed)
    // {tag, titleKey} for each SeasonType.
    Q_PROPERTY(QVariantList seasonTypes READ seasonTypes CONSTANT)
    Q_PROPERTY(int seasonType READ seasonType WRITE setSeasonType NOTIFY changed)
    Q_PROPERTY(QString seasonNoteKey READ seasonNoteKey NOTIFY changed)
    Q_PROPERTY(bool showsWinterCard READ showsWinterCard NOTIFY changed)
    Q_PROPERTY(bool showsCompactFxCard READ showsCompactFxCard NOTIFY changed)
    Q_PROPERTY(bool showsRainCard READ showsRainCard NOTIFY changed)
    Q_PROPERTY(bool showsGlassNote READ showsGlassNote NOTIFY changed)
    // {tag, titleKey} for each rain and each winter character.
    Q_PROPERTY(QVariantList rainCharacters READ rainCharacters CONSTANT)
    Q_PROPERTY(QVariantList winterCharacters READ winterCharacters CONSTANT)
    Q_PROPERTY(int rainCharacter READ rainCharacter WRITE setRainCharacter NOTIFY changed)
    Q_PROPERTY(int winterCharacter READ winterCharacter WRITE setWinterCharacter NOTIFY changed)

public:
    static constexpr double kMinOpacity = 0.4;
    static constexpr double kMaxOpacity = 1.0;

    explicit BackgroundChooser(QObject* parent = nullptr);

    Settings* settings() const;
    void setSettings(Settings* settings);
    QObject* storeObject() const;
    void setStore(QObject* store);

    QVariantList kinds() const;
    int kind() const;
    QString blurbKey() const;
    bool showsScenes() const;
    bool showsOpacity() const;
    QString opacityText() const;
    QVariantList scenes() const;

    bool wxDay() const;
    bool rainSelected() const;
    int previewWeatherCode() const;
    int swatchWeatherCode() const;

    bool showsColorCard() const;
    bool showsColorSync() const;
    bool showsColorWell() const;
    QString colorLabelKey() const;
    bool showsWeatherCard() const { return is(IslandBackground::weather); }
    QVariantList weatherStyles() const;
    int weatherType() const;
    // Automatic turns the forced weather off and keeps the forced code; any other style
    // forces its code.
    void setWeatherType(int style);
    bool showsDaytime() const;
    QString weatherNoteKey() const;
    bool showsSeasonCard() const { return is(IslandBackground::season); }
    QVariantList seasonTypes() const;
    int seasonType() const;
    void setSeasonType(int type);
    QString seasonNoteKey() const;
    bool showsWinterCard() const;
    bool showsCompactFxCard() const;
    bool showsRainCard() const;
    bool showsGlassNote() const { return is(IslandBackground::liquidGlass); }
    QVariantList rainCharacters() const;
    QVariantList winterCharacters() const;
    int rainCharacter() const;
    void setRainCharacter(int character);
    int winterCharacter() const;
    void setWinterCharacter(int character);

    // The blurb of any background.
    Q_INVOKABLE static QString blurbKeyOf(int kind);
    // Makes `kind` the island's background; choosing the weather remembers the background
    // it replaces (the weather pane's switch returns to it).
    Q_INVOKABLE void choose(int kind);
    Q_INVOKABLE void setOpacity(double opacity);
    Q_INVOKABLE void selectScene(const QString& slug);

    // "99%": a fraction shown as a whole percentage, never rounded up.
    static QString percentText(double fraction);

signals:
    void inputsChanged();
    void changed();
    void scenesChanged();

private:
    bool is(IslandBackground kind) const;

    QPointer<Settings> m_settings;
    QPointer<SceneStore> m_store;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace nimbrel
