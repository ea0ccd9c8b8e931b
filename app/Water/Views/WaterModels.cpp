/*
 * Answers the water views' property reads from the bound settings at the moment of the call, so
 * nothing is cached here. The day's figures pass through one helper, which hands the stored count,
 * its is-today flag and the goal to WaterViewLogic. Changes go the other way: steppers and pickers
 * bound or check a value, then call a settings setter. Settings may be null; reads then fall back
 * to defaults and writes do nothing.
 */
#include "app/Water/Views/WaterModels.h"

#include "app/Localization/L10n.h"
#include "app/Water/WaterTheme.h"
#include "app/Water/WaterViewLogic.h"

namespace nimbrel {

// ---- WaterDay --------------------------------------------------------------------------------

static WaterViewLogic::Day dayOf(const Settings* s) {
    // Zeros still go through the day logic, so the getters built on this need no null check of
    // their own.
    if (!s)
        return WaterViewLogic::day(0, false, 0);
    return WaterViewLogic::day(s->waterConsumedML(), s->waterCountIsToday(), s->waterDailyGoalML());
}

qint64 WaterDay::consumed() const {
    return dayOf(settings()).consumed;
}
qint64 WaterDay::goal() const {
    return dayOf(settings()).goal;
}
double WaterDay::progress() const {
    return dayOf(settings()).progress;
}
QString WaterDay::percentText() const {
    return WaterViewLogic::percentText(progress());
}
QString WaterDay::compactText() const {
    return WaterViewLogic::compactText(consumed());
}
QString WaterDay::goalText() const {
    const auto d = dayOf(settings());
    return WaterViewLogic::consumedOfGoal(d.consumed, d.goal);
}
QColor WaterDay::accent() const {
    return waterAccent(settings() ? settings()->waterTheme() : WaterTheme::ocean);
}
int WaterDay::cupStyle() const {
    return int(settings() ? settings()->waterCupStyle() : CupStyle::tumbler);
}
int WaterDay::peekStyle() const {
    return int(settings() ? settings()->waterPeekStyle() : WaterPeekStyle::icon);
}

void WaterDay::add() {
    if (settings())
        settings()->logWaterDrink();
}

// canRemove looks at the day's count, not the raw stored one, so a count left over from another
// day reads as 0 and is not reduced.
void WaterDay::remove() {
    if (settings() && canRemove())
        settings()->removeWaterDrink();
}

// ---- WaterPaneModel --------------------------------------------------------------------------

QString WaterPaneModel::intervalLabel() const {
    return settings() ? WaterViewLogic::intervalLabel(settings()->waterIntervalMinutes())
                      : QString();
}

QString WaterPaneModel::themeHeader() const {
    const WaterTheme theme = settings() ? settings()->waterTheme() : WaterTheme::ocean;
    return L(QStringLiteral("water.themeHeader"), {L(waterThemeNameKey(theme))});
}

QString WaterPaneModel::goalText() const {
    return L(QStringLiteral("water.mlValue"), {settings() ? settings()->waterDailyGoalML() : 0});
}

QString WaterPaneModel::perDrinkText() const {
    return L(QStringLiteral("water.mlValue"), {settings() ? settings()->waterPerDrinkML() : 0});
}

QString WaterPaneModel::drinksText() const {
    return L(QStringLiteral("water.timesPerDay"),
             {settings() ? settings()->waterDrinksPerDay() : 0});
}

QVariantList WaterPaneModel::themes() const {
    QVariantList out;
    // Walks the enum by number, which needs values without gaps from 0 and rose as the last one. A
    // theme added after rose would not be listed here, and chooseTheme would refuse it.
    for (int i = 0; i <= int(WaterTheme::rose); ++i) {
        const auto theme = static_cast<WaterTheme>(i);
        out.append(QVariantMap{
            {QStringLiteral("theme"), i},
            {QStringLiteral("name"), L(waterThemeNameKey(theme))},
            {QStringLiteral("accent"), waterAccent(theme)},
            {QStringLiteral("deep"), waterDeep(theme)},
            {QStringLiteral("selected"), settings() && settings()->waterTheme() == theme},
        });
    }
    return out;
}

QVariantList WaterPaneModel::characters() const {
    // Indexed by the numeric style, so the order must match WaterPeekStyle: 2 picks
    // "water.peekBoy". A style added after shark needs an entry here and a new bound below.
    static const char* const keys[] = {"water.peekIcon", "water.peekGirl", "water.peekBoy",
                                       "water.peekShark"};
    QVariantList out;
    for (int i = 0; i <= int(WaterPeekStyle::shark); ++i) {
        out.append(QVariantMap{
            {QStringLiteral("style"), i},
            {QStringLiteral("caption"), L(QString::fromLatin1(keys[i]))},
            {QStringLiteral("selected"),
             settings() && settings()->waterPeekStyle() == static_cast<WaterPeekStyle>(i)},
        });
    }
    return out;
}

QStringList WaterPaneModel::soundNames() const {
    return WaterViewLogic::soundNames();
}

int WaterPaneModel::soundIndex() const {
    return settings() ? int(WaterViewLogic::soundNames().indexOf(settings()->waterSoundName()))
                      : -1;
}

// The direction scales the step: -1 asks for a change of -100 from the stored goal, with 500 and
// 5000 passed along as the limits.
void WaterPaneModel::stepGoal(int direction) {
    if (settings())
        settings()->setWaterDailyGoalML(WaterViewLogic::stepped(
            settings()->waterDailyGoalML(), direction * kGoalStep, kGoalMin, kGoalMax));
}

void WaterPaneModel::stepPerDrink(int direction) {
    if (settings())
        settings()->setWaterPerDrinkML(WaterViewLogic::stepped(
            settings()->waterPerDrinkML(), direction * kPerDrinkStep, kPerDrinkMin, kPerDrinkMax));
}

void WaterPaneModel::stepInterval(int direction) {
    if (settings())
        settings()->setWaterIntervalMinutes(
            WaterViewLogic::stepped(settings()->waterIntervalMinutes(), direction * kIntervalStep,
                                    kIntervalMin, kIntervalMax));
}

// The range is checked before the cast, so a number from QML that matches no theme is dropped, not
// stored.
void WaterPaneModel::chooseTheme(int theme) {
    if (settings() && theme >= 0 && theme <= int(WaterTheme::rose))
        settings()->setWaterTheme(static_cast<WaterTheme>(theme));
}

void WaterPaneModel::choosePeekStyle(int style) {
    if (settings() && style >= 0 && style <= int(WaterPeekStyle::shark))
        settings()->setWaterPeekStyle(static_cast<WaterPeekStyle>(style));
}

// Stores the name, not the index, so soundIndex looks it up again; the -1 it may return is ignored
// here.
void WaterPaneModel::chooseSound(int index) {
    const QStringList& names = WaterViewLogic::soundNames();
    if (settings() && index >= 0 && index < names.size())
        settings()->setWaterSoundName(names.at(index));
}

// Counts up instead of setting a flag, so a repeated request, say 4 to 5, is again a change of
// value and needs no reset.
void WaterPaneModel::testNow() {
    if (settings())
        settings()->setWaterTestPing(settings()->waterTestPing() + 1);
}

} // namespace nimbrel
