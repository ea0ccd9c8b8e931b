#pragma once

#include "app/Settings/SettingsBound.h"

#include <QString>
#include <QStringList>

namespace nimbrel {

// The clipboard pane's rules: the limit's stepper (10 to 200 in steps of 10) with its
// read-out and when it is usable, and the fixed samples of the preview, which never come
// from the real history.
class ClipboardPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool stepperEnabled READ stepperEnabled NOTIFY changed)
    Q_PROPERTY(QString maxItemsText READ maxItemsText NOTIFY changed)
    Q_PROPERTY(bool canStepUp READ canStepUp NOTIFY changed)
    Q_PROPERTY(bool canStepDown READ canStepDown NOTIFY changed)
    Q_PROPERTY(QStringList samples READ samples CONSTANT)

public:
    static constexpr int minItems = 10;
    static constexpr int maxItems = 200;
    static constexpr int step = 10;

    using SettingsBound::SettingsBound;

    bool stepperEnabled() const;
    QString maxItemsText() const;
    bool canStepUp() const;
    bool canStepDown() const;
    static QStringList samples();

    // One step of the limit (+10 or -10), kept within 10...200.
    Q_INVOKABLE void stepMaxItems(int direction);
};

} // namespace nimbrel
