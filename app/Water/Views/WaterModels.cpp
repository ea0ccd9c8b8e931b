#include "app/Water/Views/WaterModels.h"

#include "app/Localization/L10n.h"
#include "app/Water/WaterTheme.h"
#include "app/Water/WaterViewLogic.h"

namespace nimbrel {

namespace {

template <typename Model>
void follow(Model* model, QPointer<Settings>& current, QMetaObject::Connection& connection,
            QObject* object) {
    auto* settings = qobject_cast<Settings*>(object);
    if (settings == current)
        return;
    QObject::disconnect(connection);
    current = settings;
    if (settings)
        connection = QObject::connect(settings, &Settings::changed, model, &Model::changed);
    emit model->changed();
}

} // namespace

// ---- WaterDay --------------------------------------------------------------------------------

void WaterDay::setSettingsObject(QObject* settings) {
    follow(this, m_settings, m_connection, settings);
}

static WaterViewLogic::Day dayOf(const Settings* s) {
    if (!s)
        return WaterViewLogic::day(0, false, 0);
    return WaterViewLogic::day(s->waterConsumedML(), s->waterCountIsToday(), s->waterDailyGoalML());
}

qint64 WaterDay::consumed() const {
    return dayOf(m_settings).consumed;
}
qint64 WaterDay::goal() const {
    return dayOf(m_settings).goal;
}
double WaterDay::progress() const {
    return dayOf(m_settings).progress;
}
QString WaterDay::percentText() const {
    return WaterViewLogic::percentText(progress());
}
QString WaterDay::compactText() const {
    return WaterViewLogic::compactText(consumed());
}
QString WaterDay::goalText() const {
    const auto d = dayOf(m_settings);
    return WaterViewLogic::consumedOfGoal(d.consumed, d.goal);
}
QColor WaterDay::accent() const {
    return waterAccent(m_settings ? m_settings->waterTheme() : WaterTheme::ocean);
}
int WaterDay::cupStyle() const {
    return int(m_settings ? m_settings->waterCupStyle() : CupStyle::tumbler);
}
int WaterDay::peekStyle() const {
    return int(m_settings ? m_settings->waterPeekStyle() : WaterPeekStyle::icon);
}

void WaterDay::add() {
    if (m_settings)
        m_settings->logWaterDrink();
}

void WaterDay::remove() {
    if (m_settings && canRemove())
        m_settings->removeWaterDrink();
}

// ---- WaterPaneModel --------------------------------------------------------------------------

void WaterPaneModel::setSettingsObject(QObject* settings) {
    follow(this, m_settings, m_connection, settings);
}

QString WaterPaneModel::intervalLabel() const {
    return m_settings ? WaterViewLogic::intervalLabel(m_settings->waterIntervalMinutes())
                      : QString();
}

QString WaterPaneModel::themeHeader() const {
    const WaterTheme theme = m_settings ? m_settings->waterTheme() : WaterTheme::ocean;
    return L(QStringLiteral("water.themeHeader"), {L(waterThemeNameKey(theme))});
}

QString WaterPaneModel::goalText() const {
    return L(QStringLiteral("water.mlValue"), {m_settings ? m_settings->waterDailyGoalML() : 0});
}

QString WaterPaneModel::perDrinkText() const {
    return L(QStringLiteral("water.mlValue"), {m_settings ? m_settings->waterPerDrinkML() : 0});
}

QString WaterPaneModel::drinksText() const {
    return L(QStringLiteral("water.timesPerDay"),
             {m_settings ? m_settings->waterDrinksPerDay() : 0});
}

QVariantList WaterPaneModel::themes() const {
    QVariantList out;
    for (int i = 0; i <= int(WaterTheme::rose); ++i) {
        const auto theme = static_cast<WaterTheme>(i);
        out.append(QVariantMap{
            {QStringLiteral("theme"), i},
            {QStringLiteral("name"), L(waterThemeNameKey(theme))},
            {QStringLiteral("accent"), waterAccent(theme)},
            {QStringLiteral("deep"), waterDeep(theme)},
            {QStringLiteral("selected"), m_settings && m_settings->waterTheme() == theme},
        });
    }
    return out;
}

QVariantList WaterPaneModel::characters() const {
    static const char* const keys[] = {"water.peekIcon", "water.peekGirl", "water.peekBoy",
                                       "water.peekShark"};
    QVariantList out;
    for (int i = 0; i <= int(WaterPeekStyle::shark); ++i) {
        out.append(QVariantMap{
            {QStringLiteral("style"), i},
            {QStringLiteral("caption"), L(QString::fromLatin1(keys[i]))},
            {QStringLiteral("selected"),
             m_settings && m_settings->waterPeekStyle() == static_cast<WaterPeekStyle>(i)},
        });
    }
    return out;
}

QStringList WaterPaneModel::soundNames() const {
    return WaterViewLogic::soundNames();
}

int WaterPaneModel::soundIndex() const {
    return m_settings ? int(WaterViewLogic::soundNames().indexOf(m_settings->waterSoundName()))
                      : -1;
}

void WaterPaneModel::stepGoal(int direction) {
    if (m_settings)
        m_settings->setWaterDailyGoalML(WaterViewLogic::stepped(
            m_settings->waterDailyGoalML(), direction * kGoalStep, kGoalMin, kGoalMax));
}

void WaterPaneModel::stepPerDrink(int direction) {
    if (m_settings)
        m_settings->setWaterPerDrinkML(WaterViewLogic::stepped(
            m_settings->waterPerDrinkML(), direction * kPerDrinkStep, kPerDrinkMin, kPerDrinkMax));
}

void WaterPaneModel::stepInterval(int direction) {
    if (m_settings)
        m_settings->setWaterIntervalMinutes(
            WaterViewLogic::stepped(m_settings->waterIntervalMinutes(), direction * kIntervalStep,
                                    kIntervalMin, kIntervalMax));
}

void WaterPaneModel::chooseTheme(int theme) {
    if (m_settings && theme >= 0 && theme <= int(WaterTheme::rose))
        m_settings->setWaterTheme(static_cast<WaterTheme>(theme));
}

void WaterPaneModel::choosePeekStyle(int style) {
    if (m_settings && style >= 0 && style <= int(WaterPeekStyle::shark))
        m_settings->setWaterPeekStyle(static_cast<WaterPeekStyle>(style));
}

void WaterPaneModel::chooseSound(int index) {
    const QStringList& names = WaterViewLogic::soundNames();
    if (m_settings && index >= 0 && index < names.size())
        m_settings->setWaterSoundName(names.at(index));
}

void WaterPaneModel::testNow() {
    if (m_settings)
        m_settings->setWaterTestPing(m_settings->waterTestPing() + 1);
}

} // namespace nimbrel
