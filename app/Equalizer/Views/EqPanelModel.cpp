/*
 * Feeds an equaliser panel in QML: reads are worked out on demand from the bound settings and the
 * controller, and the panel's actions become settings writes. Only the meter levels, the page
 * state and the last mixer switch value are held here. The write methods emit nothing themselves,
 * so the view learns of a new value through the signals tied to the settings and the controller.
 * Page 0 is the equaliser page, and the controller is told when it is shown or hidden. The static
 * methods hold the rules and take their inputs as arguments, so they give the same answer with or
 * without a controller.
 */
#include "app/Equalizer/Views/EqPanelModel.h"

#include "app/Equalizer/EqPresets.h"
#include "app/Equalizer/Views/EqSliderMath.h"
#include "app/Localization/L10n.h"
#include "app/Localization/QmlLocalization.h"
#include "app/Settings/Settings.h"

#include <algorithm>

namespace nimbrel {

namespace {

// The stored id for hand-set gains. manualChecked() in the header compares with the same literal,
// so the two must change together.
const QString kCustom = QStringLiteral("custom");
// Stands in when no settings are bound and is what reset() stores. Its title is a translated text,
// while the other presets show their own name.
const QString kFlat = QStringLiteral("flat");

// The desktop's named status colours.
const QColor kGrey(0x8e, 0x8e, 0x93);
const QColor kYellow(0xff, 0xcc, 0x00);
const QColor kGreen(0x34, 0xc7, 0x59);
const QColor kOrange(0xff, 0x95, 0x00);
const QColor kRed(0xff, 0x3b, 0x30);

QColor whiteAt(double opacity) {
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}

} // namespace

EqPanelModel::EqPanelModel(QObject* parent) : SettingsBound(parent) {
    // Texts follow the interface language.
    connect(QmlLocalization::instance(), &QmlLocalization::languageChanged, this,
            &EqPanelModel::changed);
    // The menu has a notify signal of its own, so `changed` alone would leave its translated title
    // in the old language.
    connect(QmlLocalization::instance(), &QmlLocalization::languageChanged, this,
            &EqPanelModel::presetMenuChanged);
    connect(this, &SettingsBound::settingsChanged, this, &EqPanelModel::followSettings);
}

// Runs when other settings are set, before the first `changed` for them.
void EqPanelModel::followSettings() {
    // Without this, a switch in the previous settings object would still reach mixerSwitched(),
    // which reads the current one. On the first run the link is empty and the call does nothing.
    disconnect(m_mixerLink);
    m_lastMixer.reset();
    if (auto* s = settings()) {
        // The present value is the starting point, so the first signal after binding already
        // counts as a real switch in mixerSwitched().
        m_lastMixer = s->eqAppMixerEnabled();
        m_mixerLink =
            connect(s, &Settings::eqAppMixerEnabledChanged, this, &EqPanelModel::mixerSwitched);
    }
}

EqPanelModel::~EqPanelModel() = default;

void EqPanelModel::setController(EqualizerController* controller) {
    if (controller == m_controller)
        return;
    // Signals of the previous controller must stop before the new one is linked, or both would
    // refresh the panel.
    for (const auto& c : std::as_const(m_controllerBag))
        disconnect(c);
    m_controllerBag.clear();
    m_controller = controller;
    if (m_controller) {
        m_controllerBag << connect(m_controller, &EqualizerController::stateChanged, this,
                                   &EqPanelModel::changed);
        // A state change needs both slots: `changed` refreshes the dot and the hint, and
        // updateLevels() empties the meters once the chain no longer runs.
        m_controllerBag << connect(m_controller, &EqualizerController::stateChanged, this,
                                   &EqPanelModel::updateLevels);
        m_controllerBag << connect(m_controller, &EqualizerController::hasSignalChanged, this,
                                   &EqPanelModel::changed);
        m_controllerBag << connect(m_controller, &EqualizerController::longSilenceChanged, this,
                                   &EqPanelModel::changed);
        m_controllerBag << connect(m_controller, &EqualizerController::bandLevelsChanged, this,
                                   &EqPanelModel::updateLevels);
    }
    emit controllerChanged();
    emit changed();
    // Comes last so the meters match the new controller. With none set the list becomes empty,
    // which is announced only if it held levels before.
    updateLevels();
}

bool EqPanelModel::available() const {
    if (!settings())
        return false;
    // The probe may be unset, which reads as not available. It is asked again on each read, as no
    // answer is kept here.
    const auto& probe = settings()->environment().equalizerAvailable;
    return probe && probe();
}

bool EqPanelModel::mixerEnabled() const {
    return settings() && settings()->eqAppMixerEnabled();
}

// Without settings this reads as on, unlike mixerEnabled(), so hintFor() does not report a bypass
// before settings are bound.
bool EqPanelModel::powerOn() const {
    return !settings() || settings()->eqPowerOn();
}

QString EqPanelModel::powerTip() const {
    return powerOn() ? L(QStringLiteral("eq.powerOff")) : L(QStringLiteral("eq.powerOn"));
}

QString EqPanelModel::presetId() const {
    return settings() ? settings()->eqPreset() : kFlat;
}

QString EqPanelModel::presetName() const {
    return presetNameFor(presetId());
}

// The result has kEqBandCount entries whatever is stored: bandOf() fills gaps with 0, so three
// stored gains give those three followed by zeros.
QVariantList EqPanelModel::gainsVariant() const {
    QVariantList out;
    const QList<double> gains = settings() ? settings()->eqGains() : QList<double>();
    for (int i = 0; i < kEqBandCount; ++i)
        out << bandOf(gains, i);
    return out;
}

double EqPanelModel::preamp() const {
    return settings() ? settings()->eqPreamp() : 0.0;
}

double EqPanelModel::balance() const {
    return settings() ? settings()->eqBalance() : 0.0;
}

// 1.0 is the neutral width, the same value that reset() writes.
double EqPanelModel::width() const {
    return settings() ? settings()->eqWidth() : 1.0;
}

QString EqPanelModel::preampText() const {
    return EqSliderMath::formatDb(preamp());
}

QString EqPanelModel::widthText() const {
    return EqSliderMath::formatPercent(width());
}

QString EqPanelModel::hintSymbol() const {
    const auto h = hint();
    return h ? h->symbol : QString();
}

QString EqPanelModel::hintText() const {
    const auto h = hint();
    return h ? h->text : QString();
}

QColor EqPanelModel::hintColor() const {
    const auto h = hint();
    return h ? h->color : QColor(Qt::transparent);
}

void EqPanelModel::updateLevels() {
    // Read by ten bindings at the analyser's rate: built once per update, and announced only
    // when it changed, so bars at rest cost the view nothing.
    QVariantList levels;
    // In any other state the list stays empty, which differs from a list of zeros: the view then
    // has no levels to show.
    if (m_controller && m_controller->state() == EqualizerController::State::Running) {
        for (const float level : m_controller->bandLevels())
            levels << double(level);
    }
    if (levels == m_levels)
        return;
    m_levels = std::move(levels);
    emit levelsChanged();
}

QVariantList EqPanelModel::presetMenu() const {
    const QString current = presetId();
    QVariantList out;
    for (const EqPreset& preset : EqPreset::all()) {
        out << QVariantMap{{QStringLiteral("id"), preset.id},
                           {QStringLiteral("title"),
                            preset.id == kFlat ? L(QStringLiteral("eq.flat")) : preset.name},
                           {QStringLiteral("checked"), preset.id == current}};
    }
    return out;
}

QStringList EqPanelModel::bandLabels() const {
    QStringList out;
    for (const QString& label : EqPreset::bandLabelsHz())
        out << label;
    return out;
}

void EqPanelModel::togglePower() {
    if (settings())
        settings()->setEqPowerOn(!settings()->eqPowerOn());
}

void EqPanelModel::reset() {
    if (!settings())
        return;
    // The preset id goes last, so whoever reacts to it finds the other values already neutral.
    // Power is left as it is.
    settings()->setEqGains(QList<double>(kEqBandCount, 0.0));
    settings()->setEqPreamp(0);
    settings()->setEqBalance(0);
    settings()->setEqWidth(1.0);
    settings()->setEqPreset(kFlat);
}

void EqPanelModel::cyclePreset(int step) {
    if (settings())
        apply(EqPreset::all()[size_t(cycledIndex(settings()->eqPreset(), step))]);
}

void EqPanelModel::applyPreset(const QString& id) {
    if (!settings())
        return;
    if (const EqPreset* preset = EqPreset::find(id))
        apply(*preset);
}

// Only the id changes; the gains in use stay as the starting point for editing.
void EqPanelModel::chooseManual() {
    if (settings())
        settings()->setEqPreset(kCustom);
}

void EqPanelModel::editBand(int band, double gain) {
    // withBand() ignores a bad index too, but without this check the gains would still be written
    // and the preset would turn manual.
    if (!settings() || band < 0 || band >= kEqBandCount)
        return;
    settings()->setEqGains(withBand(settings()->eqGains(), band, gain));
    settings()->setEqPreset(kCustom);
}

// Preamp, balance and width leave the preset id alone, unlike a band edit, because apply() sets
// only gains and id.
void EqPanelModel::setPreamp(double value) {
    if (settings())
        settings()->setEqPreamp(value);
}

void EqPanelModel::setBalance(double value) {
    if (settings())
        settings()->setEqBalance(value);
}

void EqPanelModel::setWidth(double value) {
    if (settings())
        settings()->setEqWidth(value);
}

void EqPanelModel::changePage(int target) {
    const int last = mixerEnabled() ? 1 : 0;
    // With the mixer off the last page is 0, so a request for page 1 is clamped to 0 and, from
    // page 0, ends at the next check. That check also keeps the controller from hearing the same
    // visibility twice.
    const int p = std::clamp(target, 0, last);
    if (p == m_page)
        return;
    setPage(p, true);
    if (p != 0)
        hideEqPage();
    else
        showEqPage();
}

// On page 1 the equaliser page is not in view, so the controller is not told until changePage() or
// mixerSwitched() returns to page 0.
void EqPanelModel::appeared() {
    if (m_page == 0)
        showEqPage();
}

void EqPanelModel::disappeared() {
    hideEqPage();
}

QString EqPanelModel::presetNameFor(const QString& id) {
    if (id == kCustom)
        return L(QStringLiteral("eq.custom"));
    const EqPreset* preset = EqPreset::find(id);
    // An id that is not in the table, such as one left in the settings, shows the first row's
    // name. The table must not be empty.
    if (!preset)
        preset = &EqPreset::all().front();
    return preset->id == kFlat ? L(QStringLiteral("eq.flat")) : preset->name;
}

int EqPanelModel::cycledIndex(const QString& id, int step) {
    const auto& all = EqPreset::all();
    const int n = int(all.size());
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const EqPreset& preset) { return preset.id == id; });
    const int i = it == all.end() ? 0 : int(it - all.begin());
    // The remainder of a negative number is negative in C++, hence the second step. With 5 rows,
    // row 0 and step -1 give -1, then 4; row 4 and step 1 give 0.
    return ((i + step) % n + n) % n;
}

double EqPanelModel::bandOf(const QList<double>& gains, int band) {
    return band >= 0 && band < gains.size() ? gains[band] : 0.0;
}

// Works on its own copy. A list of 3 gains with band 2 set to 4.0 becomes ten zeros with 4.0 in
// band 2, so the index below stays within the list.
QList<double> EqPanelModel::withBand(QList<double> gains, int band, double gain) {
    if (gains.size() != kEqBandCount)
        gains = QList<double>(kEqBandCount, 0.0);
    if (band >= 0 && band < kEqBandCount)
        gains[band] = gain;
    return gains;
}

EqPanelModel::Status EqPanelModel::statusFor(EqualizerController::State state, bool hasSignal,
                                             const QString& error) {
    using State = EqualizerController::State;
    switch (state) {
    case State::Off:
        return {kGrey, QString()};
    case State::Starting:
        return {kYellow, L(QStringLiteral("eq.starting"))};
    case State::Running:
        return hasSignal ? Status{kGreen, L(QStringLiteral("eq.active"))}
                         : Status{kOrange, L(QStringLiteral("eq.noSignal"))};
    case State::Error:
        return {kRed, L(QStringLiteral("eq.errorPrefix")) + QLatin1Char(' ') + error};
    }
    // Reached only by a value outside the enumerators; it reads as off.
    return {kGrey, QString()};
}

qreal EqPanelModel::bandTrackHeight(qreal hintHeight, int hintLines) {
    return EqSliderMath::bandTrackHeight(hintHeight, hintLines);
}

// The first match wins: a bypass hides an error, and an error hides silence. Silence needs
// longSilence here, while statusFor() goes by hasSignal, so a short pause turns the dot orange
// without bringing up a hint.
std::optional<EqPanelModel::Hint> EqPanelModel::hintFor(bool powerOn,
                                                        EqualizerController::State state,
                                                        bool longSilence, const QString& error) {
    using State = EqualizerController::State;
    if (!powerOn)
        return Hint{QStringLiteral("power"), L(QStringLiteral("eq.bypassed")), whiteAt(0.55)};
    if (state == State::Error)
        return Hint{QStringLiteral("exclamationmark.triangle.fill"),
                    L(QStringLiteral("eq.errorPrefix")) + QLatin1Char(' ') + error, kOrange};
    if (state == State::Running && longSilence)
        return Hint{QStringLiteral("waveform.slash"), L(QStringLiteral("eq.noSignal")),
                    whiteAt(0.55)};
    return std::nullopt;
}

EqPanelModel::Status EqPanelModel::status() const {
    if (!m_controller)
        return statusFor(EqualizerController::State::Off, false, {});
    return statusFor(m_controller->state(), m_controller->hasSignal(), m_controller->errorText());
}

std::optional<EqPanelModel::Hint> EqPanelModel::hint() const {
    if (!m_controller)
        return hintFor(powerOn(), EqualizerController::State::Off, false, {});
    return hintFor(powerOn(), m_controller->state(), m_controller->longSilence(),
                   m_controller->errorText());
}

// Callers must have checked settings(), which is used unchecked here. Gains are written before the
// id, so the id never names a preset whose gains are still to come.
void EqPanelModel::apply(const EqPreset& preset) {
    settings()->setEqGains(QList<double>(preset.gains.begin(), preset.gains.end()));
    settings()->setEqPreset(preset.id);
}

void EqPanelModel::setPage(int page, bool animated) {
    m_page = page;
    // Both properties share pageChanged(), so both fields are set before it is emitted.
    m_pageAnimated = animated;
    emit pageChanged();
}

void EqPanelModel::showEqPage() {
    if (m_controller)
        m_controller->panelAppeared();
    // Emitted without a controller as well, so listeners can follow the page on its own.
    emit eqPageShown();
}

void EqPanelModel::hideEqPage() {
    if (m_controller)
        m_controller->panelDisappeared();
    emit eqPageHidden();
}

void EqPanelModel::mixerSwitched() {
    const bool on = settings()->eqAppMixerEnabled();
    const bool first = !m_lastMixer.has_value();
    m_lastMixer = on;
    // Nothing to do without an earlier value, when the mixer came on, or when the equaliser page
    // is already in front. What remains is the mixer going off while page 1 shows: that page is no
    // longer reachable, so the panel returns to page 0 without animation and the controller is
    // told.
    if (first || on || m_page == 0)
        return;
    setPage(0, false);
    showEqPage();
}

} // namespace nimbrel
