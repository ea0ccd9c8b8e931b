#pragma once

#include "app/Localization/ChoiceList.h"
#include "app/Settings/SettingsBound.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>

namespace nimbrel {

class BatteryCenter;

// The General tab's rules: the choices its pickers list, which controls are usable, the
// footers, the offset read-outs of the size sliders, the charge limit, the live preview of
// the extra width, and reset to defaults. Every control writes the live settings at once.
class GeneralPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    // Picker rows: maps {value, label} (languages) and {value, labelKey} (the others).
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(QVariantList activateModes READ activateModes CONSTANT)
    Q_PROPERTY(QVariantList compactSlots READ compactSlots CONSTANT)
    Q_PROPERTY(QVariantList chargeLevels READ chargeLevels CONSTANT)
    // The activate-mode and compact-slot pickers: rows keyed by the enumeration's value, so
    // a language change relabels them without losing the choice (ChoiceList).
    Q_PROPERTY(QObject* activateModeChoices READ activateModeChoices CONSTANT)
    Q_PROPERTY(QObject* compactSlotChoices READ compactSlotChoices CONSTANT)
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY changed)
    Q_PROPERTY(QString activityFooterKey READ activityFooterKey NOTIFY changed)
    Q_PROPERTY(QString batteryFooterKey READ batteryFooterKey NOTIFY changed)
    Q_PROPERTY(QString backgroundNameKey READ backgroundNameKey NOTIFY changed)
    Q_PROPERTY(bool supportsChargeLimit READ supportsChargeLimit NOTIFY changed)
    // The machine has no battery: the battery items have nothing to show.
    Q_PROPERTY(bool batteryMissing READ batteryMissing NOTIFY changed)
    // A compact slot holds the battery of a machine without one: it stays empty.
    Q_PROPERTY(bool batterySlotEmpty READ batterySlotEmpty NOTIFY changed)
    Q_PROPERTY(bool chargeLimitOn READ chargeLimitOn NOTIFY changed)
    // The chosen level's place in chargeLevels; -1 for a limit that is not one of them.
    Q_PROPERTY(int chargeLevelIndex READ chargeLevelIndex NOTIFY changed)
    // The application's BatteryCenter, which limits the charge; none offers no limit.
    Q_PROPERTY(QObject* battery READ battery WRITE setBattery NOTIFY batteryChanged)

public:
    // The three size sliders: reference value (the setting's default) and half range.
    static constexpr double widthCenter = 235, widthSpan = 130;
    static constexpr double heightCenter = 38, heightSpan = 17;
    static constexpr double extraCenter = 200, extraSpan = 350;

    // The machine's charge limiter; without one the pane offers no limit.
    struct ChargeLimiter {
        std::function<bool()> supported;
        // Applies the limit now, preparing the helper first when it must.
        std::function<void()> ensureReadyThenLimit;
        // Applies the current limit once more (releases an inhibit at 100).
        std::function<void()> tick;
        // The battery could limit its charge, but the root helper can be neither reached nor
        // installed here.
        std::function<bool()> helperMissing;
        // The machine has no battery at all.
        std::function<bool()> batteryMissing;
    };

    explicit GeneralPaneModel(QObject* parent = nullptr);

    void setChargeLimiter(ChargeLimiter limiter);
    QObject* battery() const;
    // Takes the limiter from a BatteryCenter and follows its support.
    void setBattery(QObject* battery);

    QVariantList languages() const;
    QVariantList activateModes() const;
    QVariantList compactSlots() const;
    QVariantList chargeLevels() const;
    ChoiceList* activateModeChoices() const { return m_activateModeChoices; }
    ChoiceList* compactSlotChoices() const { return m_compactSlotChoices; }
    int languageIndex() const;
    QString activityFooterKey() const;
    QString batteryFooterKey() const;
    QString backgroundNameKey() const;
    bool supportsChargeLimit() const;
    bool batteryMissing() const;
    bool batterySlotEmpty() const;
    bool chargeLimitOn() const;
    int chargeLevelIndex() const;

    Q_INVOKABLE void setLanguageIndex(int index);
    Q_INVOKABLE void setActivateMode(int mode);
    Q_INVOKABLE void setCompactSlotLeft(int slot);
    Q_INVOKABLE void setCompactSlotRight(int slot);
    Q_INVOKABLE void setChargeLimitOn(bool on);
    Q_INVOKABLE void setChargeLevelIndex(int index);
    // The extra-width slider is being dragged (true) or was let go (false): the real island
    // stays open while it is dragged. The pane also calls it with false when it leaves the
    // screen, so a window closed mid-drag does not leave the island open.
    Q_INVOKABLE void previewWhileEditing(bool editing);
    // Every stored setting back to its default at once; the unstored ones stay.
    Q_INVOKABLE void resetToDefaults();

    // The read-out of a slider `value` around `center`: the offset rounded to whole pixels,
    // halves away from zero, "+" before positive ones, then " px" ("+5 px", "0 px",
    // "-5 px"). A value that is not a number reads "– px".
    Q_INVOKABLE static QString offsetText(double value, double center);

signals:
    void batteryChanged();

private:
    ChargeLimiter m_limiter;
    QPointer<BatteryCenter> m_battery;
    ChoiceList* m_activateModeChoices;
    ChoiceList* m_compactSlotChoices;
};

} // namespace nimbrel
