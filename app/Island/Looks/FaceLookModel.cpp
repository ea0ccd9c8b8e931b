/*
 * Derives how one preview face of a background looks from its own inputs and the stored settings.
 * The setters store a changed input and announce it, then recompute asks IslandLooks for body,
 * scene and opacity, and announces those only when one of them differs.
 */
#include "app/Island/Looks/FaceLookModel.h"

#include "app/Settings/Settings.h"

namespace nimbrel {

FaceLookModel::FaceLookModel(QObject* parent) : SettingsFollower(parent) {
    // The black that recompute falls back to without settings, so its first such run at dim 1
    // emits nothing.
    m_look.fill = {QColor(Qt::black)};
}

template <typename T> void FaceLookModel::assign(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    // Sent before recompute, so a slot connected directly still reads the old look here.
    emit inputsChanged();
    recompute();
}

void FaceLookModel::setBg(int bg) {
    // Out of range numbers are dropped, keeping the last kind.
    if (bg < int(IslandBackground::solid) || bg > int(IslandBackground::video))
        return;
    assign(m_bg, IslandBackground(bg));
}
void FaceLookModel::setDim(qreal dim) {
    assign(m_dim, dim);
}
void FaceLookModel::setApplyCustom(bool on) {
    assign(m_applyCustom, on);
}
void FaceLookModel::setWeatherCode(int code) {
    assign(m_weatherCode, code);
}
void FaceLookModel::setWeatherDay(bool day) {
    assign(m_weatherDay, day);
}
void FaceLookModel::setAnimateWeather(bool on) {
    assign(m_animateWeather, on);
}
void FaceLookModel::setShowCharacter(bool on) {
    assign(m_showCharacter, on);
}

void FaceLookModel::recompute() {
    const Settings* s = settings();
    IslandLooks::BackgroundLook look;
    look.fill = {QColor(Qt::black)};
    IslandLooks::SceneLook scene;
    qreal opacity = m_dim;
    if (s) {
        look = IslandLooks::faceLook(*s, m_bg, m_applyCustom, m_dim);
        scene = IslandLooks::faceSceneLook(*s, m_bg, m_weatherCode, m_weatherDay, m_animateWeather,
                                           m_showCharacter);
        opacity = IslandLooks::faceSceneOpacity(*s, m_dim);
    }
    if (look == m_look && scene == m_scene && opacity == m_sceneOpacity)
        return;
    m_look = look;
    m_scene = scene;
    m_sceneOpacity = opacity;
    emit lookChanged();
}

QVariantList FaceLookModel::fillColors() const {
    return IslandLooks::colorVariants(m_look.fill);
}

QVariantList FaceLookModel::rimColors() const {
    return IslandLooks::colorVariants(m_look.rimColors);
}

} // namespace nimbrel
