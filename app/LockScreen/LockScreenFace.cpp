/*
 * Turns the settings, the scene store and the canvas size into the values the lock-screen view
 * draws. The clock's tick, a language change, a changed setting, a changed download and a new
 * input lead to refresh(), which takes a fresh time and emits changed(). Bindings then call the
 * getters again, and these compute their results on the spot from the current settings and store.
 * Settings and store are held weakly and may be null, so the getters that read them fall back to
 * an empty, false or default value.
 */
#include "app/LockScreen/LockScreenFace.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/LockScreen/LockScreenClock.h"
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneStore.h"
#include "app/Settings/Settings.h"
#include "app/Weather/Clock/ClockFormat.h"

namespace nimbrel {

LockScreenFace::LockScreenFace(QObject* parent) : ClockTime(parent) {
    connect(this, &ClockTime::ticked, this, &LockScreenFace::refresh);
    // The canvas width and height are MEMBER properties without a setter here, so a resize arrives
    // as inputsChanged; this link passes it on as changed(), which makes the sizes be read again.
    connect(this, &LockScreenFace::inputsChanged, this, &LockScreenFace::refresh);
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &LockScreenFace::refresh);
    // Fills m_now at once, so the face has a time before the first tick.
    refresh();
}

Settings* LockScreenFace::settings() const {
    return m_settings.data();
}

void LockScreenFace::setSettings(Settings* settings) {
    if (settings == m_settings)
        return;
    // The old settings object may live on after it is replaced; without this its changes would
    // still refresh the face.
    disconnect(m_settingsConnection);
    m_settings = settings;
    if (m_settings)
        m_settingsConnection =
            connect(m_settings, &Settings::changed, this, &LockScreenFace::refresh);
    emit inputsChanged();
}

QObject* LockScreenFace::scenesObject() const {
    return m_scenes.data();
}

void LockScreenFace::setScenes(QObject* object) {
    // An object of another type casts to null, which detaches the store just as passing null does.
    auto* scenes = qobject_cast<SceneStore*>(object);
    if (scenes == m_scenes)
        return;
    for (const auto& c : std::as_const(m_sceneConnections))
        disconnect(c);
    m_sceneConnections.clear();
    m_scenes = scenes;
    if (m_scenes)
        m_sceneConnections.append(
            connect(m_scenes, &SceneStore::downloadedChanged, this, &LockScreenFace::refresh));
    emit inputsChanged();
}

void LockScreenFace::refresh() {
    // The time is stored once per refresh, so the time text, the date text and the hands show the
    // same moment.
    m_now = current();
    emit changed();
}

bool LockScreenFace::analog() const {
    return m_settings && m_settings->lockScreenStyle() == ClockStyle::analog;
}

QString LockScreenFace::timeText() const {
    if (!m_settings)
        return {};
    return LockScreenClock::timeString(m_now, m_settings->clock24Hour(),
                                       m_settings->lockScreenShowSeconds(), currentAppLang());
}

QString LockScreenFace::dateText() const {
    return LockScreenClock::dateString(m_now, currentAppLang());
}

bool LockScreenFace::showDate() const {
    return m_settings && m_settings->lockScreenShowDate();
}

bool LockScreenFace::showSeconds() const {
    return m_settings && m_settings->lockScreenShowSeconds();
}

qreal LockScreenFace::fontSize() const {
    return LockScreenClock::digitalFontSize(canvas());
}

qreal LockScreenFace::spacing() const {
    // Both styles scale with the canvas: analog through the dial's size, digital through the
    // font's.
    return analog() ? LockScreenClock::analogSpacing(LockScreenClock::analogDialSize(canvas()))
                    : LockScreenClock::digitalSpacing(fontSize());
}

qreal LockScreenFace::dateSize() const {
    return analog() ? LockScreenClock::analogDateSize(LockScreenClock::analogDialSize(canvas()))
                    : LockScreenClock::digitalDateSize(fontSize());
}

static DigitalTheme themeOf(const Settings* settings) {
    return settings ? settings->lockScreenDigitalTheme() : DigitalTheme::classic;
}

QColor LockScreenFace::textColor() const {
    return ClockFormat::digitalTheme(themeOf(m_settings)).text;
}

QColor LockScreenFace::glowColor() const {
    // A theme without a glow gives a transparent colour here and a radius of 0 in glowRadius().
    return ClockFormat::digitalTheme(themeOf(m_settings)).glow.value_or(QColor(Qt::transparent));
}

qreal LockScreenFace::glowRadius() const {
    return ClockFormat::digitalTheme(themeOf(m_settings)).glow
               ? LockScreenClock::digitalGlowRadius(fontSize())
               : 0.0;
}

int LockScreenFace::fontWeight() const {
    return int(ClockFormat::digitalTheme(themeOf(m_settings)).weight);
}

int LockScreenFace::fontDesign() const {
    return int(ClockFormat::digitalTheme(themeOf(m_settings)).design);
}

int LockScreenFace::analogTheme() const {
    return int(m_settings ? m_settings->lockScreenAnalogTheme() : AnalogTheme::classic);
}

qreal LockScreenFace::dialSize() const {
    return LockScreenClock::analogDialSize(canvas());
}

QString LockScreenFace::sceneSlug() const {
    // The chosen slug can stay in the settings while the background is black; hiding it here also
    // leaves videoUrl() empty.
    if (!m_settings || m_settings->lockScreenBackground() != LockScreenBackground::scene)
        return {};
    return m_settings->lockScreenSceneSlug();
}

QUrl LockScreenFace::videoUrl() const {
    const QString slug = sceneSlug();
    if (slug.isEmpty() || !m_scenes)
        return {};
    return m_scenes->readyUrl(slug);
}

qreal LockScreenFace::anchorY() const {
    const auto scene = IslandScenes::find(sceneSlug());
    // A slug that is not found centres the picture vertically.
    return scene ? scene->anchorY : 0.5;
}

} // namespace nimbrel
