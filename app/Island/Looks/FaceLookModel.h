/*
 * Holds the inputs and the cached results behind a preview face for QML. Writing an input leads
 * through assign to recompute, which refills the cached look, scene and scene opacity; the result
 * getters never read the settings themselves. Inputs notify through inputsChanged and results
 * through lookChanged, which lets a binding on the results stay quiet when a new input leaves the
 * look as it was.
 */
#pragma once

#include "app/Island/Looks/IslandLooks.h"
#include "app/Island/Looks/LooksModels.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What IslandFace.qml paints: a preview of background `bg` with the stored colours,
// opacity and characters, dimmed by `dim`; see IslandLooks::faceLook and faceSceneLook.
class FaceLookModel : public nimbrel::SettingsFollower {
    Q_OBJECT
    QML_NAMED_ELEMENT(FaceLook)
    Q_PROPERTY(int bg READ bg WRITE setBg NOTIFY inputsChanged)
    Q_PROPERTY(qreal dim READ dim WRITE setDim NOTIFY inputsChanged)
    Q_PROPERTY(bool applyCustom READ applyCustom WRITE setApplyCustom NOTIFY inputsChanged)
    Q_PROPERTY(int weatherCode READ weatherCode WRITE setWeatherCode NOTIFY inputsChanged)
    Q_PROPERTY(bool weatherDay READ weatherDay WRITE setWeatherDay NOTIFY inputsChanged)
    Q_PROPERTY(bool animateWeather READ animateWeather WRITE setAnimateWeather NOTIFY inputsChanged)
    Q_PROPERTY(bool showCharacter READ showCharacter WRITE setShowCharacter NOTIFY inputsChanged)

    Q_PROPERTY(QVariantList fillColors READ fillColors NOTIFY lookChanged)
    Q_PROPERTY(bool hairline READ hairline NOTIFY lookChanged)
    Q_PROPERTY(int rim READ rim NOTIFY lookChanged)
    Q_PROPERTY(QVariantList rimColors READ rimColors NOTIFY lookChanged)
    Q_PROPERTY(bool rimAngular READ rimAngular NOTIFY lookChanged)
    // SceneKind: 0 none, 1 weather, 2 season.
    Q_PROPERTY(int scene READ scene NOTIFY lookChanged)
    Q_PROPERTY(bool video READ video NOTIFY lookChanged)
    Q_PROPERTY(int wxCode READ wxCode NOTIFY lookChanged)
    Q_PROPERTY(bool wxDay READ wxDay NOTIFY lookChanged)
    Q_PROPERTY(int season READ season NOTIFY lookChanged)
    Q_PROPERTY(bool characterShown READ characterShown NOTIFY lookChanged)
    Q_PROPERTY(int character READ character NOTIFY lookChanged)
    Q_PROPERTY(bool sceneAnimated READ sceneAnimated NOTIFY lookChanged)
    // The opacity of the weather, season and video scenes.
    Q_PROPERTY(qreal sceneOpacity READ sceneOpacity NOTIFY lookChanged)

public:
    explicit FaceLookModel(QObject* parent = nullptr);

    int bg() const { return int(m_bg); }
    void setBg(int bg);
    qreal dim() const { return m_dim; }
    void setDim(qreal dim);
    bool applyCustom() const { return m_applyCustom; }
    void setApplyCustom(bool on);
    int weatherCode() const { return m_weatherCode; }
    void setWeatherCode(int code);
    bool weatherDay() const { return m_weatherDay; }
    void setWeatherDay(bool day);
    bool animateWeather() const { return m_animateWeather; }
    void setAnimateWeather(bool on);
    bool showCharacter() const { return m_showCharacter; }
    void setShowCharacter(bool on);

    // Both references point into the model and show new values after the next recompute; copy them
    // to keep a state.
    const IslandLooks::BackgroundLook& look() const { return m_look; }
    const IslandLooks::SceneLook& sceneLook() const { return m_scene; }
    QVariantList fillColors() const;
    bool hairline() const { return m_look.hairline; }
    // The number follows Rim: 0 none, 1 glow, 2 glass. faceLook sets only glow, for neon and led,
    // so 2 does not occur here.
    int rim() const { return int(m_look.rim); }
    QVariantList rimColors() const;
    bool rimAngular() const { return m_look.rimAngular; }
    int scene() const { return int(m_scene.kind); }
    // Taken from the input, because SceneKind has no value for video and the scene's kind is none
    // there.
    bool video() const { return m_bg == IslandBackground::video; }
    // Differs from weatherCode on faces of other kinds: the scene then keeps its default of 3, and
    // wxDay its default of true.
    int wxCode() const { return m_scene.code; }
    bool wxDay() const { return m_scene.isDay; }
    int season() const { return int(m_scene.season); }
    bool characterShown() const { return m_scene.characterShown; }
    // Stays 0 on season faces, since faceSceneLook fills it for weather alone.
    int character() const { return m_scene.character; }
    bool sceneAnimated() const { return m_scene.animated; }
    qreal sceneOpacity() const { return m_sceneOpacity; }

signals:
    void inputsChanged();
    void lookChanged();

protected:
    void recompute() override;

private:
    // Defined in the .cpp, so new setters that use it belong there too.
    template <typename T> void assign(T& field, const T& value);

    IslandBackground m_bg = IslandBackground::solid;
    qreal m_dim = 1;
    bool m_applyCustom = false;
    int m_weatherCode = 2;
    bool m_weatherDay = true;
    bool m_animateWeather = false;
    bool m_showCharacter = false;
    // Results of the last recompute, which compares against them to decide whether to emit
    // lookChanged.
    IslandLooks::BackgroundLook m_look;
    IslandLooks::SceneLook m_scene;
    qreal m_sceneOpacity = 1;
};

} // namespace nimbrel
