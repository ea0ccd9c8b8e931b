/*
 * Feeds the General pane from two sources: the live settings, and a set of charge limiter
 * functions that setBattery() builds around a BatteryCenter. Getters compute their answer on each
 * call, and a change in either source emits changed so that views read them again. Setters ignore
 * missing settings and unknown choices, then write straight to the settings. The charge setters
 * also call the limiter, after the new percentage is stored. Each limiter function may be empty,
 * so it is tested before it is called.
 */
#include "app/SettingsWindow/GeneralPaneModel.h"

#include "app/Localization/AppLang.h"
#include "app/Localization/ChoiceList.h"
#include "app/SettingsWindow/SettingsWindowLog.h"
#include "app/SystemControls/BatteryCenter.h"

#include <cmath>

namespace nimbrel {

namespace {

constexpr int kChargeLevels[] = {60, 70, 80, 90};
// The stored percentage doubles as the on/off switch: 100 means off, anything lower means on.
constexpr qint64 kNoLimit = 100;
// The level used when the limit is switched on; it should stay one of kChargeLevels, or the picker
// would show no selection.
constexpr qint64 kFirstLimit = 80;

// Rows {value, labelKey} as a picker's choices.
ChoiceList* choicesOf(const QVariantList& rows, QObject* parent) {
    QList<std::pair<QVariant, QString>> keyed;
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        keyed.append(
            {map.value(QStringLiteral("value")), map.value(QStringLiteral("labelKey")).toString()});
    }
    return ChoiceList::keyed(keyed, parent);
}

} // namespace

// Both lists are built during construction, which works because activateModes() and compactSlots()
// read neither the settings nor the battery.
GeneralPaneModel::GeneralPaneModel(QObject* parent)
    : SettingsBound(parent), m_activateModeChoices(choicesOf(activateModes(), this)),
      m_compactSlotChoices(choicesOf(compactSlots(), this)) {}

void GeneralPaneModel::setChargeLimiter(ChargeLimiter limiter) {
    m_limiter = std::move(limiter);
    // Support, the missing battery and the footer are all answered by these functions, so
    // replacing them can change several properties.
    emit changed();
}

QObject* GeneralPaneModel::battery() const {
    return m_battery;
}

void GeneralPaneModel::setBattery(QObject* battery) {
    auto* centre = qobject_cast<BatteryCenter*>(battery);
    if (centre == m_battery)
        return;
    // Without this, the previous centre would go on triggering updates here.
    if (m_battery)
        disconnect(m_battery, nullptr, this, nullptr);
    m_battery = centre;
    if (centre) {
        connect(centre, &BatteryCenter::chargeSupportChanged, this, &GeneralPaneModel::changed);
        connect(centre, &BatteryCenter::batteryMissingChanged, this, &GeneralPaneModel::changed);
        // The functions may outlive the centre. Once it is gone the weak pointer is null, the
        // questions answer false and the actions do nothing.
        const QPointer<BatteryCenter> weak = centre;
        setChargeLimiter({
            [weak] { return weak && weak->supportsChargeLimit(); },
            [weak] {
                if (weak)
                    weak->ensureReadyThenLimit();
            },
            [weak] {
                if (weak)
                    weak->tick();
            },
            [weak] {
                return weak &&
                       weak->chargeLimitSupport() == BatteryCenter::ChargeLimitSupport::noHelper;
            },
            [weak] { return weak && weak->batteryMissing(); },
        });
    } else {
        // An empty limiter reports no support, and the footer falls through to the no-limit text.
        setChargeLimiter({});
    }
    emit batteryChanged();
}

QVariantList GeneralPaneModel::languages() const {
    QVariantList out;
    // The value handed out is index(), while setLanguageIndex() uses it as a position in
    // allCases(), so the two must agree.
    for (AppLang language : AppLang::allCases())
        out.append(QVariantMap{{QStringLiteral("value"), language.index()},
                               {QStringLiteral("label"), language.pickerLabel()}});
    return out;
}

QVariantList GeneralPaneModel::activateModes() const {
    return {
        QVariantMap{{QStringLiteral("value"), int(ActivateMode::hover)},
                    {QStringLiteral("labelKey"), QStringLiteral("general.activate.hover")}},
        QVariantMap{{QStringLiteral("value"), int(ActivateMode::click)},
                    {QStringLiteral("labelKey"), QStringLiteral("general.activate.click")}},
    };
}

QVariantList GeneralPaneModel::compactSlots() const {
    QVariantList out;
    for (CompactSlot slot : allCases<CompactSlot>())
        out.append(QVariantMap{{QStringLiteral("value"), int(slot)},
                               {QStringLiteral("labelKey"), labelKey(slot)}});
    return out;
}

QVariantList GeneralPaneModel::chargeLevels() const {
    QVariantList out;
    for (int level : kChargeLevels)
        out.append(QVariantMap{{QStringLiteral("value"), level},
                               {QStringLiteral("label"), QStringLiteral("%1%").arg(level)}});
    return out;
}

int GeneralPaneModel::languageIndex() const {
    return settings() ? settings()->language().index() : 0;
}

QString GeneralPaneModel::activityFooterKey() const {
    const Settings* s = settings();
    return s && s->activateMode() == ActivateMode::click ? QStringLiteral("general.clickFooter")
                                                         : QStringLiteral("general.hoverFooter");
}

QString GeneralPaneModel::batteryFooterKey() const {
    // The order matters, as the first match wins: a missing battery outranks everything, and a
    // missing helper is mentioned only when limiting is unavailable.
    if (batteryMissing())
        return QStringLiteral("general.batteryFooterNoBattery");
    if (supportsChargeLimit())
        return QStringLiteral("general.batteryFooter");
    if (m_limiter.helperMissing && m_limiter.helperMissing())
        return QStringLiteral("general.batteryFooterNoHelper");
    return QStringLiteral("general.batteryFooterNoLimit");
}

QString GeneralPaneModel::backgroundNameKey() const {
    return settings() ? labelKey(settings()->islandBackground()) : QString();
}

bool GeneralPaneModel::batteryMissing() const {
    return m_limiter.batteryMissing && m_limiter.batteryMissing();
}

bool GeneralPaneModel::batterySlotEmpty() const {
    const Settings* s = settings();
    // With the compact island disabled, its slots do not count, whatever they hold.
    return s && s->compactIslandEnabled() && batteryMissing() &&
           (s->compactSlotLeft() == CompactSlot::battery ||
            s->compactSlotRight() == CompactSlot::battery);
}

bool GeneralPaneModel::supportsChargeLimit() const {
    return m_limiter.supported && m_limiter.supported();
}

bool GeneralPaneModel::chargeLimitOn() const {
    return settings() && settings()->chargeLimitPercent() < kNoLimit;
}

int GeneralPaneModel::chargeLevelIndex() const {
    if (!settings())
        return -1;
    const qint64 limit = settings()->chargeLimitPercent();
    for (int i = 0; i < int(std::size(kChargeLevels)); ++i) {
        if (kChargeLevels[i] == limit)
            return i;
    }
    // A stored 75 ends here: chargeLimitOn() is true, yet no level is selected.
    return -1;
}

void GeneralPaneModel::setLanguageIndex(int index) {
    if (!settings() || index < 0 || index >= AppLang::count)
        return;
    settings()->setLanguage(AppLang::allCases()[std::size_t(index)]);
}

void GeneralPaneModel::setActivateMode(int mode) {
    if (!settings())
        return;
    // Searching the cases instead of casting keeps a number outside the enumeration from reaching
    // the settings; an unknown one changes nothing. The two slot setters do the same.
    for (ActivateMode m : allCases<ActivateMode>()) {
        if (int(m) == mode)
            return settings()->setActivateMode(m);
    }
}

void GeneralPaneModel::setCompactSlotLeft(int slot) {
    if (!settings())
        return;
    for (CompactSlot s : allCases<CompactSlot>()) {
        if (int(s) == slot)
            return settings()->setCompactSlotLeft(s);
    }
}

void GeneralPaneModel::setCompactSlotRight(int slot) {
    if (!settings())
        return;
    for (CompactSlot s : allCases<CompactSlot>()) {
        if (int(s) == slot)
            return settings()->setCompactSlotRight(s);
    }
}

void GeneralPaneModel::setChargeLimitOn(bool on) {
    // The last test protects a chosen level: switching on again at 60 would otherwise raise it to
    // 80.
    if (!settings() || !supportsChargeLimit() || on == chargeLimitOn())
        return;
    // Stored first because the limiter functions take no percentage of their own.
    settings()->setChargeLimitPercent(on ? kFirstLimit : kNoLimit);
    if (on && m_limiter.ensureReadyThenLimit)
        m_limiter.ensureReadyThenLimit();
    // Switching off only needs the current limit applied again, so the helper is not prepared for
    // it.
    if (!on && m_limiter.tick)
        m_limiter.tick();
}

void GeneralPaneModel::setChargeLevelIndex(int index) {
    if (!settings() || !supportsChargeLimit() || index < 0 ||
        index >= int(std::size(kChargeLevels)))
        return;
    // Every level is below 100, so choosing one also switches the limit on. Choosing the same
    // level again is not filtered out and applies it once more.
    settings()->setChargeLimitPercent(kChargeLevels[index]);
    if (m_limiter.ensureReadyThenLimit)
        m_limiter.ensureReadyThenLimit();
}

void GeneralPaneModel::previewWhileEditing(bool editing) {
    // Writing only on a difference makes repeated calls harmless, including the closing false when
    // no drag took place.
    if (settings() && settings()->forcePreviewOpen() != editing)
        settings()->setForcePreviewOpen(editing);
}

void GeneralPaneModel::resetToDefaults() {
    if (!settings())
        return;
    qCInfo(lcSettingsWindow, "SettingsWindow: reset to defaults");
    settings()->resetToDefaults();
}

QString GeneralPaneModel::offsetText(double value, double center) {
    const double offset = value - center;
    // Checking the difference catches a NaN or infinity in either argument.
    if (!std::isfinite(offset))
        return QStringLiteral("– px");
    // std::round takes halves away from zero; adding 0.0 turns a rounded -0 into 0.
    const double delta = std::round(offset) + 0.0;
    const QString number = QString::number(delta, 'f', 0);
    // The sign is decided after rounding: around 235, a value of 235.5 reads "+1 px" and 234.7
    // reads "0 px". Negative numbers bring their own minus.
    return (delta >= 1 ? QStringLiteral("+") : QString()) + number + QStringLiteral(" px");
}

} // namespace nimbrel
