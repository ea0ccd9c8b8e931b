// Colours, season, weather need, screenshot folder and the daily water log, derived from
// the settings at every call.

#include "app/Settings/Settings.h"

#include <QFileInfo>

#include <cmath>

namespace nimbrel {
namespace {

// Replaces a leading tilde and nothing else: with home "/home/u", "~/Shots" becomes
// "/home/u/Shots", because mid(1) drops the tilde but keeps the slash. A form such as "~name/x",
// or a tilde further inside the path, comes back unchanged.
QString expandTilde(const QString& path, const QString& home) {
    if (path == u"~")
        return home;
    if (path.startsWith(u"~/"))
        return home + path.mid(1);
    return path;
}

} // namespace

// The sync switch outranks the stored colour: while it is on, m_islandColor is ignored even when
// no music colour is at hand, and black is used instead. An optional that holds an invalid QColor
// still counts as present and is returned as it is.
QColor Settings::islandPickedColor(const std::optional<QColor>& musicColor) const {
    if (m_islandColorSyncMusic)
        return musicColor.value_or(QColor(Qt::black));
    return m_islandColor;
}

// With a custom colour the result is a pair, the picked colour and its shade. Otherwise the
// background decides, and one that has no glow colours gives an empty list, so callers must cope
// with zero entries.
QList<QColor> Settings::islandGlowColors(const std::optional<QColor>& musicColor) const {
    if (m_islandColorCustom) {
        const QColor picked = islandPickedColor(musicColor);
        return {picked, shade(picked)};
    }
    return glowColors(m_islandBackground).value_or(QList<QColor>());
}

// A custom colour turns the angular form off even on the led background, in step with
// islandGlowColors(), which then leaves the background's own colours aside too.
bool Settings::islandGlowAngular() const {
    return m_islandBackground == IslandBackground::led && !m_islandColorCustom;
}

// Returns one colour without the gradient and two with it. In automatic mode both come from
// musicColor, so m_effectColor and m_effectColor2 keep their values but have no influence.
QList<QColor> Settings::effectColors(const QColor& musicColor) const {
    const QColor first = m_effectColorAuto ? musicColor : m_effectColor;
    if (!m_effectGradient)
        return {first};
    return {first, m_effectColorAuto ? shade(musicColor) : m_effectColor2};
}

// Derives a companion colour by moving hue, saturation and brightness a little. White has hue -1,
// saturation 0 and brightness 1, which gives hue 0.08, saturation 0.1 and brightness 0.75. An
// invalid colour is treated as white, and the result is fully opaque whatever alpha came in.
QColor Settings::shade(const QColor& color) {
    QColor c = color.isValid() ? color.toRgb() : QColor(Qt::white);
    float h = 0, s = 0, b = 0;
    c.getHsvF(&h, &s, &b);
    // An achromatic colour reports hue -1; its hue counts as 0.
    double hue = h < 0 ? 0.0 : double(h);
    // Hue is a circle, so the sum must wrap to stay in the range fromHsvF() accepts: 0.95 + 0.08 =
    // 1.03 becomes 0.03.
    hue = std::fmod(hue + 0.08, 1.0);
    const double saturation = std::min(double(s) + 0.1, 1.0);
    // Bright colours get darker and dark ones lighter, so the pair stays distinguishable at both
    // ends: 0.9 goes to 0.65 and 0.1 to 0.4. Exactly 0.5 counts as dark and rises to 0.8.
    const double brightness =
        b > 0.5f ? std::max(double(b) - 0.25, 0.0) : std::min(double(b) + 0.3, 1.0);
    return QColor::fromHsvF(float(hue), float(saturation), float(brightness), 1.0f);
}

// A fixed season type maps straight to its season; automatic leaves the switch and is decided by
// the calendar below.
Season Settings::resolvedSeason() const {
    switch (m_seasonType) {
    case SeasonType::spring:
        return Season::spring;
    case SeasonType::summer:
        return Season::summer;
    case SeasonType::autumn:
        return Season::autumn;
    case SeasonType::winter:
        return Season::winter;
    case SeasonType::automatic:
        break;
    }
    // The month is read in the environment's time zone, not in UTC, so around midnight at the end
    // of a month the user's own date decides.
    return seasonForMonth(now().toTimeZone(m_env.timeZone).date().month());
}

// True as soon as one consumer wants weather data. The two compact slots count only while the
// compact island is on, so a weather slot left selected in a disabled island does not ask for data
// by itself.
bool Settings::weatherNeeded() const {
    return m_weatherEnabled || m_islandBackground == IslandBackground::weather ||
           (m_compactIslandEnabled && (m_compactSlotLeft == CompactSlot::weather ||
                                       m_compactSlotRight == CompactSlot::weather));
}

bool Settings::islandWantsParticles() const {
    return m_islandBackground == IslandBackground::weather ||
           m_islandBackground == IslandBackground::season;
}

// A folder of nothing but spaces counts as unset and leads to the system folder. A folder the user
// did set is returned without checking that it exists, unlike the candidates of
// systemScreenshotFolder().
QString Settings::effectiveScreenshotFolder() const {
    const QString folder = m_screenshotFolder.trimmed();
    if (!folder.isEmpty())
        return expandTilde(folder, m_env.paths.home());
    return systemScreenshotFolder(m_env.paths);
}

// The order is the order of preference: systemScreenshotFolder() takes the first that exists and
// falls back to the last.
QStringList Settings::systemScreenshotFolders(const Paths& paths) {
    return {paths.screenshotsDir(), paths.picturesDir(), paths.desktopDir()};
}

// Looks at the disk on every call, so a folder created later is picked up. When none of the
// candidates is a directory the desktop path is returned all the same, so the caller can't assume
// that the result exists.
QString Settings::systemScreenshotFolder(const Paths& paths) {
    const QStringList candidates = systemScreenshotFolders(paths);
    for (const QString& folder : candidates)
        if (QFileInfo(folder).isDir())
            return folder;
    return candidates.last();
}

// Both moments are brought into the same zone before their dates are compared. The stored day may
// be in UTC, where 23:30 on the 1st is already the 2nd for a user one hour ahead.
bool Settings::isToday(const QDateTime& moment) const {
    return moment.toTimeZone(m_env.timeZone).date() == now().toTimeZone(m_env.timeZone).date();
}

// The total belongs to the day in m_waterConsumedDate, and there is no reset at midnight: an older
// total simply counts as 0 at the next drink. With 1500 ml from yesterday and 250 ml per drink,
// the new total is 250, not 1750.
void Settings::logWaterDrink() {
    qint64 consumed = m_waterConsumedML;
    if (!isToday(m_waterConsumedDate)) {
        consumed = 0;
        // The day moves before the setter runs, so whatever reacts to the new total already finds
        // it paired with today. The date is not published and announces nothing itself.
        m_waterConsumedDate = now();
    }
    setWaterConsumedML(consumed + m_waterPerDrinkML);
}

// Takes back one drink of the current size, not the size that was logged: after a change from 100
// to 250 ml, a total of 100 goes to 0 instead of -150. On a new day there is nothing to take back,
// so the old total is cleared and the day moves to today.
void Settings::removeWaterDrink() {
    if (isToday(m_waterConsumedDate)) {
        setWaterConsumedML(std::max<qint64>(m_waterConsumedML - m_waterPerDrinkML, 0));
    } else {
        m_waterConsumedDate = now();
        setWaterConsumedML(0);
    }
}

// The goal is rounded up to whole drinks: 2000 ml at 250 ml gives 8, at 300 ml 6.67 becomes 7. A
// result of 0 means that no usable drink size is set.
qint64 Settings::waterDrinksPerDay() const {
    // Keeps zero out of the division below, and negative sizes with it.
    if (m_waterPerDrinkML < 1)
        return 0;
    const double drinks = std::ceil(double(m_waterDailyGoalML) / double(m_waterPerDrinkML));
    // Goals beyond the whole-number range have no sensible count; keep the largest.
    if (drinks >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    // The cast comes after the range check above, because converting a double beyond the range of
    // qint64 is undefined. A goal of zero or less still gives 1.
    return std::max<qint64>(1, qint64(drinks));
}

// Wraps the colours of effectColors() as variants, in the same order, so the list again has one or
// two entries.
QVariantList Settings::effectColorsFor(const QColor& musicColor) const {
    QVariantList out;
    for (const QColor& color : effectColors(musicColor))
        out.append(color);
    return out;
}

QVariantList Settings::islandGlowColorsFor(const QVariant& musicColor) const {
    std::optional<QColor> music;
    // An invalid or null variant means that there is no music colour, which must stay different
    // from a colour: with an empty optional, islandPickedColor() can fall back to black.
    if (musicColor.isValid() && !musicColor.isNull())
        music = musicColor.value<QColor>();
    QVariantList out;
    for (const QColor& color : islandGlowColors(music))
        out.append(color);
    return out;
}

// An explicit target wins over the interface language. The codes don't always mirror the
// enumerators: zhHans becomes "zh-CN", while ptBR loses its region and becomes "pt".
QString Settings::translateTarget() const {
    if (!m_translateTo.isEmpty())
        return m_translateTo;
    // The translator's codes for the interface languages.
    switch (m_language) {
    case AppLang::vi:
        return QStringLiteral("vi");
    case AppLang::en:
        return QStringLiteral("en");
    case AppLang::zhHans:
        return QStringLiteral("zh-CN");
    case AppLang::ja:
        return QStringLiteral("ja");
    case AppLang::ko:
        return QStringLiteral("ko");
    case AppLang::es:
        return QStringLiteral("es");
    case AppLang::fr:
        return QStringLiteral("fr");
    case AppLang::de:
        return QStringLiteral("de");
    case AppLang::ptBR:
        return QStringLiteral("pt");
    case AppLang::ru:
        // Russian leaves the switch for the shared return below, which also gives a value outside
        // the enumeration a defined result.
        break;
    }
    return QStringLiteral("ru");
}

} // namespace nimbrel
