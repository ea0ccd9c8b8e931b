/*
 * Feeds the lock-screen settings pane and carries out its choices. Reads go straight to the
 * settings and the scene store, with no copy kept here. A setter checks the number or slug it gets
 * and writes it to the settings, whose signals then come back through this object as changed() or
 * scenesChanged() and make the pane read again. The quick lock and the preview are callbacks
 * handed in at construction.
 */
#include "app/LockScreen/LockScreenPaneModel.h"

#include "app/Localization/L10n.h"
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneStore.h"
#include "app/Settings/Settings.h"
#include "app/Weather/Views/ClockPaneModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace nimbrel {

namespace {
// The case whose value is `value` (cases are declared in value order from 0).
template <typename E> std::optional<E> caseAt(int value) {
    // The place in the list doubles as the value, so the range check is enough: with two cases, 1
    // gives the second, while -1 and 2 give nothing.
    const QList<E> cases = allCases<E>();
    if (value < 0 || value >= cases.size())
        return std::nullopt;
    return cases.at(value);
}

QVariantMap option(int value, const QString& label) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}
} // namespace

LockScreenPaneModel::LockScreenPaneModel(Settings& settings, SceneStore* scenes,
                                         std::function<void()> quickLock,
                                         std::function<void()> preview, QObject* parent)
    : QObject(parent), m_settings(settings), m_scenes(scenes), m_quickLock(std::move(quickLock)),
      m_preview(std::move(preview)) {
    connect(&m_settings, &Settings::changed, this, &LockScreenPaneModel::changed);
    // The scene cells listen to scenesChanged() and not to changed(), so a new choice has to be
    // sent there for the selected mark to move.
    connect(&m_settings, &Settings::lockScreenSceneSlugChanged, this,
            &LockScreenPaneModel::scenesChanged);
    if (m_scenes) {
        // Progress is among these signals so that a cell's percentage moves while its scene
        // downloads.
        for (auto signal : {&SceneStore::downloadedChanged, &SceneStore::progressChanged,
                            &SceneStore::failedChanged})
            connect(m_scenes, signal, this, &LockScreenPaneModel::scenesChanged);
    }
}

QVariantList LockScreenPaneModel::styles() const {
    QVariantList out;
    for (ClockStyle style : allCases<ClockStyle>())
        out.append(option(int(style), ClockOptionLabels::style(style)));
    return out;
}

QVariantList LockScreenPaneModel::themes() const {
    QVariantList out;
    // Uses the same test as themeIndex() and setThemeIndex(), so an index refers to the list on
    // show; a change to one of the three must be made in all.
    if (m_settings.lockScreenStyle() == ClockStyle::analog) {
        for (AnalogTheme theme : allCases<AnalogTheme>())
            out.append(option(int(theme), ClockOptionLabels::analog(theme)));
    } else {
        for (DigitalTheme theme : allCases<DigitalTheme>())
            out.append(option(int(theme), ClockOptionLabels::digital(theme)));
    }
    return out;
}

QVariantList LockScreenPaneModel::backgrounds() const {
    return {option(int(LockScreenBackground::black), L(QStringLiteral("lock.bgBlack"))),
            option(int(LockScreenBackground::scene), L(QStringLiteral("lock.bgScene")))};
}

QVariantList LockScreenPaneModel::triggerModes() const {
    return {option(int(LockTriggerMode::lock), L(QStringLiteral("lock.modeLock"))),
            option(int(LockTriggerMode::screensaver), L(QStringLiteral("lock.modeScreensaver")))};
}

int LockScreenPaneModel::styleValue() const {
    return int(m_settings.lockScreenStyle());
}

int LockScreenPaneModel::themeIndex() const {
    // Cases are listed in declaration order, so a case's place is its value.
    return m_settings.lockScreenStyle() == ClockStyle::analog
               ? int(m_settings.lockScreenAnalogTheme())
               : int(m_settings.lockScreenDigitalTheme());
}

int LockScreenPaneModel::backgroundValue() const {
    return int(m_settings.lockScreenBackground());
}

int LockScreenPaneModel::triggerModeValue() const {
    return int(m_settings.lockTriggerMode());
}

bool LockScreenPaneModel::overlaySectionsEnabled() const {
    return m_settings.lockScreenEnabled();
}

bool LockScreenPaneModel::sceneGridShown() const {
    return m_settings.lockScreenBackground() == LockScreenBackground::scene;
}

QString LockScreenPaneModel::triggerSymbol() const {
    return m_settings.lockTriggerMode() == LockTriggerMode::screensaver
               ? QStringLiteral("moon.stars.fill")
               : QStringLiteral("lock.fill");
}

LockScreenPaneModel::CellState LockScreenPaneModel::cellState(const QString& slug) const {
    if (!m_scenes)
        return CellState::NotDownloaded;
    // The order of the tests decides. A scene with a progress entry shows as downloading even if
    // the store also counts it as failed or downloaded, and a failure goes before a finished file.
    if (m_scenes->progress().contains(slug))
        return CellState::Downloading;
    if (m_scenes->isFailed(slug))
        return CellState::Failed;
    if (m_scenes->isDownloaded(slug))
        return CellState::Ready;
    // What remains has no file yet: a scene from the host can be fetched and says so, while one
    // from another source shows its plain poster.
    return m_scenes->sourceOf(slug) == SceneSource::host ? CellState::NotDownloaded
                                                         : CellState::Poster;
}

QString LockScreenPaneModel::percentText(double fraction) {
    // Clamping comes first, so 1.2 gives 100% and a negative fraction 0%. Truncation turns 0.379
    // into 37% and 0.999 into 99%, so 100% appears when the fraction reaches 1.
    return QString::number(qint64(std::trunc(std::clamp(fraction, 0.0, 1.0) * 100))) +
           QLatin1Char('%');
}

QVariantList LockScreenPaneModel::sceneCells() const {
    QVariantList out;
    const QString chosen = m_settings.lockScreenSceneSlug();
    // Without a store the map is empty and cellState() answers NotDownloaded, so the catalogue is
    // still listed, with empty percentages.
    const QVariantMap progress = m_scenes ? m_scenes->progress() : QVariantMap();
    for (const IslandScene& scene : IslandScenes::catalog()) {
        const CellState state = cellState(scene.slug);
        out.append(QVariantMap{
            {QStringLiteral("slug"), scene.slug},
            {QStringLiteral("name"), scene.name},
            {QStringLiteral("selected"), scene.slug == chosen},
            {QStringLiteral("state"), int(state)},
            {QStringLiteral("percent"), state == CellState::Downloading
                                            ? percentText(progress.value(scene.slug).toDouble())
                                            : QString()},
        });
    }
    return out;
}

QObject* LockScreenPaneModel::scenesObject() const {
    return m_scenes.data();
}

void LockScreenPaneModel::setStyle(int style) {
    // A number outside the cases is dropped and the setting stays as it was; the other setters
    // that take a number do the same.
    if (auto value = caseAt<ClockStyle>(style))
        m_settings.setLockScreenStyle(*value);
}

void LockScreenPaneModel::setThemeIndex(int index) {
    // Each style keeps its theme in a setting of its own, so the index is read against the current
    // style and the other style's theme is left alone.
    if (m_settings.lockScreenStyle() == ClockStyle::analog) {
        if (auto value = caseAt<AnalogTheme>(index))
            m_settings.setLockScreenAnalogTheme(*value);
    } else if (auto value = caseAt<DigitalTheme>(index)) {
        m_settings.setLockScreenDigitalTheme(*value);
    }
}

void LockScreenPaneModel::setBackground(int background) {
    if (auto value = caseAt<LockScreenBackground>(background))
        m_settings.setLockScreenBackground(*value);
}

void LockScreenPaneModel::setTriggerMode(int mode) {
    if (auto value = caseAt<LockTriggerMode>(mode))
        m_settings.setLockTriggerMode(*value);
}

void LockScreenPaneModel::triggerNow() {
    // Calling an empty std::function throws, so a missing action makes the button do nothing.
    if (m_quickLock)
        m_quickLock();
}

void LockScreenPaneModel::showPreview() {
    if (m_preview)
        m_preview();
}

void LockScreenPaneModel::chooseScene(const QString& slug) {
    // Keeps a slug that is not in the catalogue from reaching the settings or the store.
    if (!IslandScenes::isKnown(slug))
        return;
    m_settings.setLockScreenSceneSlug(slug);
    // Runs even when the scene was already chosen, so tapping it again asks the store for it once
    // more. Without a store the choice is still saved.
    if (m_scenes)
        m_scenes->ensureReady(slug);
}

} // namespace nimbrel
