/*
 * Holds the settings in memory and moves them to and from one stored document. A live object takes
 * the built-in defaults, loads the document over them, repairs unusable values and only then
 * listens for its own changes. From there a setter announces the change, which starts the delayed
 * save, then stores the value and notifies observers. The environment lends storage, clock and
 * scheduler by pointer, so they must outlive the settings object. A detached environment works on
 * an in-memory copy of the document.
 */
#include "app/Settings/Settings.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Settings/SettingsStore.h"
#include "platform/Storage/JsonFileUserDefaults.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Clock.h"

#include <QFileInfo>

namespace nimbrel {

// Every setter: announce, store, then tell the property's and the object's observers.
#define NIMBREL_DEFINE_SETTER(Type, name, setter, defaultValue, codec)                             \
    void Settings::setter(const Type& value) {                                                     \
        emit aboutToChange();                                                                      \
        m_##name = value;                                                                          \
        afterAssign(m_##name);                                                                     \
        emit name##Changed();                                                                      \
        emit changed();                                                                            \
    }
NIMBREL_SETTINGS(NIMBREL_DEFINE_SETTER)
#undef NIMBREL_DEFINE_SETTER

SettingsEnvironment SettingsEnvironment::system() {
    SettingsEnvironment env;
    env.defaults = &UserDefaults::standard();
    env.clock = &Clock::system();
    env.scheduler = &Scheduler::main();
    env.paths = Paths::current();
    // The folder is captured by value because the function outlives this scope; the socket is
    // looked up on each call, so PipeWire starting later is noticed.
    env.equalizerAvailable = [runtimeDir = env.paths.runtimeDir()] {
        // The equaliser taps the audio through PipeWire; it can run while PipeWire does.
        return !runtimeDir.isEmpty() &&
               QFileInfo::exists(runtimeDir + QStringLiteral("/pipewire-0"));
    };
    return env;
}

namespace {
// One value for the whole process, empty until setDetachedLanguage() fills it.
std::optional<AppLang>& detachedLanguage() {
    static std::optional<AppLang> lang;
    return lang;
}
} // namespace

// Affects only environments that detached() makes afterwards; nullopt brings back the stored
// language.
void SettingsEnvironment::setDetachedLanguage(std::optional<AppLang> lang) {
    detachedLanguage() = lang;
}

// Copies the stored document into `memory`, so saves made through this environment land there and
// not in the user's file. The caller keeps `memory` alive as long as the environment is used.
SettingsEnvironment SettingsEnvironment::detached(MemoryUserDefaults& memory) {
    const Paths paths = Paths::current();
    QVariant stored = JsonFileUserDefaults::peek(paths.defaultsFile(), SettingsStore::documentKey);
    // Only the language entry is replaced. With no document stored, toMap() gives an empty map and
    // the result holds the language alone.
    if (const std::optional<AppLang> lang = detachedLanguage()) {
        QVariantMap document = stored.toMap();
        document.insert(QStringLiteral("language"), lang->rawValue());
        stored = document;
    }
    if (stored.isValid())
        memory.setValue(SettingsStore::documentKey, stored);
    SettingsEnvironment env;
    env.defaults = &memory;
    env.clock = &Clock::system();
    env.scheduler = &Scheduler::main();
    env.paths = paths;
    return env;
}

Settings::Settings(SettingsEnvironment env, QObject* parent)
    : QObject(parent), m_env(std::move(env)), m_live(true) {
    Q_ASSERT(m_env.defaults && m_env.clock && m_env.scheduler);
    assignDefaults();
    SettingsStore::load(*this, *m_env.defaults);
    // finishInit: the interface language, then the fix-ups, and only then the automatic
    // save, so that starting up writes nothing.
    setCurrentAppLang(m_language);
    applyStartupFixups();
    connect(this, &Settings::aboutToChange, this, &Settings::scheduleSave);
}

// Skips the load and the save connection, and m_live keeps its initial false, so saveNow() returns
// early. Only the clock is needed here, for the water date.
Settings::Settings(Template, SettingsEnvironment env, QObject* parent)
    : QObject(parent), m_env(std::move(env)) {
    Q_ASSERT(m_env.clock);
    assignDefaults();
    applyStartupFixups();
}

Settings::~Settings() = default;

// Writes the members directly instead of through the setters, so nothing is announced and no save
// starts. m_env must already be set, since now() reads its clock.
void Settings::assignDefaults() {
#define NIMBREL_ASSIGN_DEFAULT(Type, name, setter, defaultValue, codec) m_##name = defaultValue;
    NIMBREL_SETTINGS_BEFORE_WATER_DATE(NIMBREL_ASSIGN_DEFAULT)
    m_waterConsumedDate = now();
    NIMBREL_SETTINGS_AFTER_WATER_DATE(NIMBREL_ASSIGN_DEFAULT)
#undef NIMBREL_ASSIGN_DEFAULT
}

void Settings::applyStartupFixups() {
    if (m_gridPages.isEmpty())
        m_gridPages = defaultGridPages(m_env.newId);
    // The negated comparison also catches NaN, which `<` would let through: 10 and NaN both become
    // 21, while 30 stays.
    if (!(m_collapsedHeight >= minCollapsedLength))
        m_collapsedHeight = minCollapsedLength;
    // A width of zero or below would make every scale derived from it infinite or negative.
    if (!(m_collapsedWidth >= minCollapsedLength))
        m_collapsedWidth = minCollapsedLength;
}

// Runs before the new value is stored, which works because the save reads the members only when it
// fires. Changes at 0 s and 1 s give one save at 2.2 s.
void Settings::scheduleSave() {
    Q_ASSERT(m_live);
    // Each change restarts the wait; the save runs 1.2 s after the last one. The task goes
    // with the object, so a save never runs for a settings object that is gone.
    m_pendingSave = ScopedTask(*m_env.scheduler, m_env.scheduler->after(saveDelay, [this] {
        m_pendingSave = ScopedTask();
        saveNow();
    }));
}

void Settings::saveNow() {
    if (!m_live)
        return;
    SettingsStore::save(*this, *m_env.defaults);
}

void Settings::resetToDefaults() {
    Q_ASSERT(m_live);
    const Settings pristine(Template{}, m_env);
    // Saves the template through the store directly, since its own saveNow() writes nothing.
    // Loading that document back then brings the defaults into this object.
    SettingsStore::save(pristine, *m_env.defaults);
    SettingsStore::load(*this, *m_env.defaults);
    setCurrentAppLang(m_language);
}

// Overload resolution prefers this to the empty template for an AppLang. The setter calls it
// before its signals, so observers already find the new interface language in place.
void Settings::afterAssign(const AppLang& language) {
    setCurrentAppLang(language);
}

QDateTime Settings::now() const {
    return m_env.clock->now();
}

AppLang Settings::systemDefaultLanguage() {
    return AppLang::systemDefault();
}

QColor Settings::standardBlue() {
    return QColor::fromRgb(0, 122, 255);
}

NookWidgetList Settings::allCasesInDefaultNookOrder() {
    return {NookWidget::music,      NookWidget::clock,         NookWidget::weather,
            NookWidget::quickLinks, NookWidget::water,         NookWidget::agentMonitor,
            NookWidget::ticker,     NookWidget::systemMonitor, NookWidget::pokemon};
}

QStringList Settings::defaultTickerCoins() {
    return {QStringLiteral("bitcoin"), QStringLiteral("ethereum"), QStringLiteral("binancecoin")};
}

bool isEnabled(ToolTab tab, const Settings& s) {
    switch (tab) {
    case ToolTab::fileTray:
        return s.fileTrayEnabled();
    case ToolTab::clipboard:
        return s.clipboardEnabled();
    case ToolTab::calculator:
        return s.calculatorEnabled();
    case ToolTab::translate:
        return s.translateEnabled();
    case ToolTab::focus:
        return s.focusToolEnabled();
    case ToolTab::aquarium:
        return false;
    case ToolTab::mirror:
        return s.mirrorEnabled();
    case ToolTab::equalizer:
        return s.eqEnabled();
    case ToolTab::pokemon:
        return s.pokemonEnabled();
    }
    return false;
}

} // namespace nimbrel
