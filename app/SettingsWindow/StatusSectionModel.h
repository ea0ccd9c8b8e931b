#pragma once

#include "app/Settings/SettingsBound.h"

#include <QString>
#include <QVariantList>

namespace nimbrel {

// The Layout tab's "Status corner" section: the status cluster's switch, which of its five
// items show and in which order, the order of the enabled tool tabs and their icon mode,
// and the miniature of the island's top bar.
class StatusSectionModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    // Every status item in its stored order: maps {id, label, on}.
    Q_PROPERTY(QVariantList statusRows READ statusRows NOTIFY changed)
    // The enabled tool tabs in their order: maps {id, label, symbol}.
    Q_PROPERTY(QVariantList tabRows READ tabRows NOTIFY changed)
    Q_PROPERTY(bool anyShown READ anyShown NOTIFY changed)
    // The miniature's status samples, in order, shown items only: maps {view, text}, the
    // view being "date", "clock", "battery", "bluetooth" or "water".
    Q_PROPERTY(QVariantList samples READ samples NOTIFY changed)

public:
    using SettingsBound::SettingsBound;

    QVariantList statusRows() const;
    QVariantList tabRows() const;
    QList<ToolTab> enabledTabs() const;
    bool anyShown() const;
    QVariantList samples() const;

    bool isShown(StatusItem item) const;
    Q_INVOKABLE void setShown(int item, bool on);
    // The status list reports that the item at `from` must land at `to`; every item, shown
    // or not, keeps its place in the stored order.
    Q_INVOKABLE void moveStatus(int from, int to);
    // The tab list reports a move among the enabled tabs: they are stored in their new
    // order followed by the others (the aquarium among them) in their stored order.
    Q_INVOKABLE void moveTab(int from, int to);

    // Millilitres drunk today: the stored amount when it was logged today, else 0.
    qint64 waterToday() const;
};

} // namespace nimbrel
