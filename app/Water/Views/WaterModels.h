#pragma once

#include "app/Settings/Settings.h"
#include "app/Settings/SettingsBound.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What every water view shows of the day, read from the one Settings (`settings`): the
// count (0 when it belongs to another day), the goal, the progress and their texts, and the
// theme's colour. The views keep no count of their own; `add` and `remove` change the
// settings' count by one drink.
class WaterDay : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 consumed READ consumed NOTIFY changed)
    Q_PROPERTY(qint64 goal READ goal NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QString compactText READ compactText NOTIFY changed)
    Q_PROPERTY(QString goalText READ goalText NOTIFY changed)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(int cupStyle READ cupStyle NOTIFY changed)
    Q_PROPERTY(int peekStyle READ peekStyle NOTIFY changed)

public:
    using SettingsBound::SettingsBound;

    qint64 consumed() const;
    qint64 goal() const;
    double progress() const;
    QString percentText() const;
    QString compactText() const;
    QString goalText() const;
    bool canRemove() const { return consumed() > 0; }
    QColor accent() const;
    int cupStyle() const;
    int peekStyle() const;

    Q_INVOKABLE void add();
    Q_INVOKABLE void remove();
};

// The rules and texts of the water settings pane. Its controls write the settings
// directly; the steppers and pickers go through here so their ranges hold.
class WaterPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString intervalLabel READ intervalLabel NOTIFY changed)
    Q_PROPERTY(QString themeHeader READ themeHeader NOTIFY changed)
    Q_PROPERTY(QString goalText READ goalText NOTIFY changed)
    Q_PROPERTY(QString perDrinkText READ perDrinkText NOTIFY changed)
    Q_PROPERTY(QString drinksText READ drinksText NOTIFY changed)
    // Each theme: name, accent, deep, selected.
    Q_PROPERTY(QVariantList themes READ themes NOTIFY changed)
    // Each character card: captionKey, style, selected.
    Q_PROPERTY(QVariantList characters READ characters NOTIFY changed)
    Q_PROPERTY(QStringList soundNames READ soundNames CONSTANT)
    // The stored sound's place in soundNames; -1 for a name that is not offered.
    Q_PROPERTY(int soundIndex READ soundIndex NOTIFY changed)

public:
    static constexpr qint64 kGoalMin = 500, kGoalMax = 5000, kGoalStep = 100;
    static constexpr qint64 kPerDrinkMin = 50, kPerDrinkMax = 1000, kPerDrinkStep = 50;
    static constexpr qint64 kIntervalMin = 15, kIntervalMax = 240, kIntervalStep = 15;

    using SettingsBound::SettingsBound;

    QString intervalLabel() const;
    QString themeHeader() const;
    QString goalText() const;
    QString perDrinkText() const;
    QString drinksText() const;
    QVariantList themes() const;
    QVariantList characters() const;
    QStringList soundNames() const;
    int soundIndex() const;

    // One step up (+1) or down (-1), within the stepper's range.
    Q_INVOKABLE void stepGoal(int direction);
    Q_INVOKABLE void stepPerDrink(int direction);
    Q_INVOKABLE void stepInterval(int direction);
    Q_INVOKABLE void chooseTheme(int theme);
    Q_INVOKABLE void choosePeekStyle(int style);
    Q_INVOKABLE void chooseSound(int index);
    // Asks the island for a test reminder (counted by nobody, logged never).
    Q_INVOKABLE void testNow();
};

} // namespace nimbrel
