/*
 * Turns the settings and the scene store into values the background sheet can bind to, and writes
 * the user's picks straight back. Both sources are held weakly and may be absent, in which case
 * the getters fall back to neutral values and the setters do nothing. Settings changes are passed
 * on as changed(), store changes as scenesChanged(), so download progress does not make the other
 * properties refresh. Both setters go through setStore(), which rebuilds every connection.
 */
#include "app/Scenes/BackgroundChooser.h"

#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneStore.h"
#include "app/Settings/Settings.h"

#include <cmath>

namespace nimbrel {

BackgroundChooser::BackgroundChooser(QObject* parent) : QObject(parent) {}

Settings* BackgroundChooser::settings() const {
    return m_settings.data();
}

QObject* BackgroundChooser::storeObject() const {
    return m_store.data();
}

// Setting the same store again drops the connection to the old settings and makes one to the new;
// without it the sheet would keep following the old object.
void BackgroundChooser::setSettings(Settings* settings) {
    m_settings = settings;
    setStore(m_store.data());
}

void BackgroundChooser::setStore(QObject* store) {
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // An object of another type casts to null and counts as no store, which leaves scenes() empty.
    m_store = qobject_cast<SceneStore*>(store);
    if (m_settings)
        m_connections << connect(m_settings, &Settings::changed, this, &BackgroundChooser::changed);
    if (m_store) {
        for (auto signal : {&SceneStore::downloadedChanged, &SceneStore::progressChanged,
                            &SceneStore::failedChanged, &SceneStore::selectedChanged})
            m_connections << connect(m_store, signal, this, &BackgroundChooser::scenesChanged);
    }
    emit inputsChanged();
    emit changed();
    emit scenesChanged();
}

QVariantList BackgroundChooser::kinds() const {
    QVariantList out;
    // Counts on the enumerators running from 0 without gaps and on `video` being the last.
    for (int k = 0; k <= int(IslandBackground::video); ++k)
        out.append(QVariantMap{{"tag", k}, {"titleKey", labelKey(IslandBackground(k))}});
    return out;
}

int BackgroundChooser::kind() const {
    return m_settings ? int(m_settings->islandBackground()) : 0;
}

QString BackgroundChooser::blurbKey() const {
    return blurbKeyOf(kind());
}

QString BackgroundChooser::blurbKeyOf(int k) {
    // Indexed by the enumerator's number, so the order must match IslandBackground: 3 gives
    // "bgpicker.blurb.led". A background added to the enum needs its entry here, or the lookup
    // misses or runs past the end.
    static const char* const keys[] = {"solid",       "classic", "neon",   "led",
                                       "liquidGlass", "weather", "season", "video"};
    if (k < 0 || k > int(IslandBackground::video))
        return {};
    return QStringLiteral("bgpicker.blurb.") + QLatin1String(keys[k]);
}

bool BackgroundChooser::showsScenes() const {
    return m_settings && m_settings->islandBackground() == IslandBackground::video;
}

bool BackgroundChooser::showsOpacity() const {
    return m_settings && m_settings->islandBackground() != IslandBackground::liquidGlass;
}

QString BackgroundChooser::opacityText() const {
    return m_settings ? percentText(m_settings->opacity()) : QString();
}

QString BackgroundChooser::percentText(double fraction) {
    return QString::number(qint64(std::trunc(fraction * 100))) + QLatin1Char('%');
}

QVariantList BackgroundChooser::scenes() const {
    QVariantList out;
    if (!m_store)
        return out;
    const QVariantMap progress = m_store->progress();
    for (const IslandScene& scene : IslandScenes::catalog()) {
        const auto running = progress.find(scene.slug);
        // An entry in the progress map is what marks a running download, even at 0%.
        const bool downloading = running != progress.end();
        const bool ready = m_store->isDownloaded(scene.slug);
        // A running download hides an earlier failure, so a retried scene shows its percentage and
        // not the error.
        const bool failed = !downloading && m_store->isFailed(scene.slug);
        out.append(QVariantMap{
            {"slug", scene.slug},
            {"name", scene.name},
            {"selected", m_store->selected() == scene.slug},
            {"ready", ready},
            {"downloading", downloading},
            {"failed", failed},
            {"percent", downloading ? percentText(running->toDouble()) : QString()},
            // The mark of a scene the host offers: not on disk yet. Ours install at a tap and
            // scenes without a file show their poster: neither is marked.
            {"offersDownload", !ready && !downloading && !failed &&
                                   m_store->sourceOf(scene.slug) == SceneSource::host},
        });
    }
    return out;
}

void BackgroundChooser::choose(int kind) {
    if (!m_settings || kind < 0 || kind > int(IslandBackground::video))
        return;
    const auto chosen = IslandBackground(kind);
    // Only a change into the weather is remembered. From season to weather stores season; choosing
    // weather again keeps season, where storing weather would leave the way back pointing at
    // itself.
    if (chosen == IslandBackground::weather &&
        m_settings->islandBackground() != IslandBackground::weather)
        m_settings->setWeatherBgPrev(m_settings->islandBackground());
    m_settings->setIslandBackground(chosen);
}

void BackgroundChooser::setOpacity(double opacity) {
    // Holds the value to 0.4 through 1.0: 0.1 becomes 0.4 and 1.3 becomes 1.0.
    if (m_settings)
        m_settings->setOpacity(std::clamp(opacity, kMinOpacity, kMaxOpacity));
}

void BackgroundChooser::selectScene(const QString& slug) {
    if (m_store)
        m_store->select(slug);
}

} // namespace nimbrel
