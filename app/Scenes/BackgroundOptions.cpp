// The preview and option rules of BackgroundChooser: what the faces show and which cards
// the chosen background offers.
#include "app/Scenes/BackgroundChooser.h"

#include "app/Settings/Settings.h"
#include "app/Weather/Characters/Characters.h"
#include "app/Weather/Sky/SeasonSky.h"
#include "app/Weather/WeatherData.h"
#include "platform/Storage/RawValue.h"
#include "platform/Time/Clock.h"

namespace nimbrel {

namespace {

// The code a preview shows while the weather is not forced: a few clouds.
constexpr int kPreviewCode = 2;
// The code that makes a preview rain so that the rain character shows.
constexpr int kRainCode = 61;

// Each entry's tag is the enumerator's number, the same number the matching setter takes back from
// the view.
template <typename E> QVariantList choices(const QList<E>& cases) {
    QVariantList out;
    for (const E value : cases)
        out.append(QVariantMap{{QStringLiteral("tag"), int(value)},
                               {QStringLiteral("titleKey"), labelKey(value)}});
    return out;
}

} // namespace

// False without settings. Conditions that begin with this test, directly or through a shows...
// method, rely on that when they go on to use m_settings unchecked.
bool BackgroundChooser::is(IslandBackground kind) const {
    return m_settings && m_settings->islandBackground() == kind;
}

bool BackgroundChooser::wxDay() const {
    if (!m_settings)
        return true;
    // A forced weather brings its own day or night, and the clock is then not asked.
    if (m_settings->weatherTestMode())
        return m_settings->weatherTestDay();
    const SettingsEnvironment& env = m_settings->environment();
    // The environment may bring its own clock; without one the system's is used. The hour is read
    // only after conversion to the environment's time zone: 23:30 UTC is 07:30 at UTC+8, hour 7,
    // and so day.
    const Clock& clock = env.clock ? *env.clock : Clock::system();
    const int hour = clock.now().toTimeZone(env.timeZone).time().hour();
    return hour >= 6 && hour <= 17;
}

// Also true while the weather is automatic, since rain may then come at any time; a forced weather
// counts only if its code is rain.
bool BackgroundChooser::rainSelected() const {
    if (!m_settings || !m_settings->weatherTestMode())
        return true;
    return WeatherCode::isRain(int(m_settings->weatherTestCode()));
}

int BackgroundChooser::swatchWeatherCode() const {
    if (!m_settings || !m_settings->weatherTestMode())
        return kPreviewCode;
    return int(m_settings->weatherTestCode());
}

// Starts from the swatch code and changes it in one case only. Automatic weather gives 2, which
// becomes 61 when the weather background is chosen and the character is on. A forced rain code is
// kept as it is, and a forced dry code fails rainSelected() and is kept too.
int BackgroundChooser::previewWeatherCode() const {
    const int code = swatchWeatherCode();
    // With the weather automatic the preview rains, so that the rain character shows.
    if (is(IslandBackground::weather) && m_settings->islandCharacterOn() && rainSelected() &&
        !WeatherCode::isRain(code))
        return kRainCode;
    return code;
}

bool BackgroundChooser::showsColorCard() const {
    return is(IslandBackground::solid) || is(IslandBackground::classic) ||
           is(IslandBackground::neon) || is(IslandBackground::led);
}

// Each step of the colour options narrows the one before: the card needs one of four backgrounds,
// the sync switch also a custom colour, and the well also that the colour does not follow the
// music. The card's test has already ruled out missing settings.
bool BackgroundChooser::showsColorSync() const {
    return showsColorCard() && m_settings->islandColorCustom();
}

bool BackgroundChooser::showsColorWell() const {
    return showsColorSync() && !m_settings->islandColorSyncMusic();
}

QString BackgroundChooser::colorLabelKey() const {
    // The neon and led colour is the border's; the plain styles colour the body.
    return is(IslandBackground::neon) || is(IslandBackground::led)
               ? QStringLiteral("bgpicker.colorLabel.border")
               : QStringLiteral("bgpicker.colorLabel.body");
}

// The choices come in the order of the raw value table, which weatherType() and setWeatherType()
// search as well, so a style added there reaches all three.
QVariantList BackgroundChooser::weatherStyles() const {
    QList<WeatherStyleType> cases;
    for (const auto& row : RawValues<WeatherStyleType>::table)
        cases.append(row.value);
    return choices(cases);
}

int BackgroundChooser::weatherType() const {
    if (!m_settings || !m_settings->weatherTestMode())
        return int(WeatherStyleType::automatic);
    // The automatic row is skipped because a forced weather must not read as automatic, even if
    // the stored code equals that row's raw value.
    for (const auto& row : RawValues<WeatherStyleType>::table)
        if (row.value != WeatherStyleType::automatic && row.raw == m_settings->weatherTestCode())
            return int(row.value);
    // A forced code that belongs to no style is shown as few clouds; the stored code itself is not
    // changed.
    return int(WeatherStyleType::fewClouds);
}

void BackgroundChooser::setWeatherType(int style) {
    if (!m_settings)
        return;
    // Looks the number up instead of casting it, so one that matches no style leaves the settings
    // untouched.
    for (const auto& row : RawValues<WeatherStyleType>::table) {
        if (int(row.value) != style)
            continue;
        if (row.value == WeatherStyleType::automatic) {
            m_settings->setWeatherTestMode(false);
        } else {
            m_settings->setWeatherTestMode(true);
            m_settings->setWeatherTestCode(row.raw);
        }
        return;
    }
}

bool BackgroundChooser::showsDaytime() const {
    return showsWeatherCard() && m_settings->weatherTestMode();
}

QString BackgroundChooser::weatherNoteKey() const {
    // Follows the style shown, which is automatic exactly when the weather is not forced or there
    // are no settings.
    return weatherType() == int(WeatherStyleType::automatic)
               ? QStringLiteral("bgpicker.weatherAutoHint")
               : QStringLiteral("bgpicker.weatherForceHint");
}

QVariantList BackgroundChooser::seasonTypes() const {
    QVariantList out;
    for (const SeasonType type : {SeasonType::automatic, SeasonType::spring, SeasonType::summer,
                                  SeasonType::autumn, SeasonType::winter})
        out.append(QVariantMap{{QStringLiteral("tag"), int(type)},
                               {QStringLiteral("titleKey"), SeasonLook::labelKey(type)}});
    return out;
}

int BackgroundChooser::seasonType() const {
    return m_settings ? int(m_settings->seasonType()) : int(SeasonType::automatic);
}

void BackgroundChooser::setSeasonType(int type) {
    // The range test takes `automatic` as the lowest season type and `winter` as the highest; a
    // type added outside them would be ignored.
    if (m_settings && type >= int(SeasonType::automatic) && type <= int(SeasonType::winter))
        m_settings->setSeasonType(SeasonType(type));
}

int BackgroundChooser::rainCharacter() const {
    return m_settings ? int(m_settings->rainCharacter()) : 0;
}

void BackgroundChooser::setRainCharacter(int character) {
    // The list's size serves as the upper bound, so the enumerators must run from 0 without gaps:
    // with n characters, 0 to n - 1 are accepted and n is ignored. setWinterCharacter() depends on
    // the same.
    if (m_settings && character >= 0 && character < Characters::allRainCharacters().size())
        m_settings->setRainCharacter(RainCharacter(character));
}

int BackgroundChooser::winterCharacter() const {
    return m_settings ? int(m_settings->winterCharacter()) : 0;
}

void BackgroundChooser::setWinterCharacter(int character) {
    if (m_settings && character >= 0 && character < Characters::allWinterCharacters().size())
        m_settings->setWinterCharacter(WinterCharacter(character));
}

QString BackgroundChooser::seasonNoteKey() const {
    // Missing settings give the automatic hint, in step with seasonType(), which then reports
    // automatic.
    return m_settings && m_settings->seasonType() != SeasonType::automatic
               ? QStringLiteral("bgpicker.seasonForceHint")
               : QStringLiteral("bgpicker.seasonAutoHint");
}

bool BackgroundChooser::showsWinterCard() const {
    // Asks for the resolved season, not the chosen type, so the card can also appear while the
    // season is automatic.
    return showsSeasonCard() && m_settings->resolvedSeason() == Season::winter;
}

bool BackgroundChooser::showsCompactFxCard() const {
    return is(IslandBackground::weather) || is(IslandBackground::season);
}

bool BackgroundChooser::showsRainCard() const {
    // With automatic weather the card is shown, since rainSelected() is then true; a forced
    // weather without rain hides it.
    return is(IslandBackground::weather) && rainSelected();
}

QVariantList BackgroundChooser::rainCharacters() const {
    QVariantList out;
    for (const RainCharacter c : Characters::allRainCharacters())
        out.append(QVariantMap{{QStringLiteral("tag"), int(c)},
                               {QStringLiteral("titleKey"), Characters::labelKey(c)}});
    return out;
}

QVariantList BackgroundChooser::winterCharacters() const {
    QVariantList out;
    for (const WinterCharacter c : Characters::allWinterCharacters())
        out.append(QVariantMap{{QStringLiteral("tag"), int(c)},
                               {QStringLiteral("titleKey"), Characters::labelKey(c)}});
    return out;
}

} // namespace nimbrel
