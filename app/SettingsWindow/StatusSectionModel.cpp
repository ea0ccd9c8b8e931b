/*
 * Prepares the rows, samples and order changes for a status corner and its tool tabs, reading and
 * writing through the bound settings. Switches and orders are stored apart: isShown() looks up an
 * item's switch, while the lists follow statusOrder() or toolTabOrder(). statusRows() lists hidden
 * items too, whereas tabRows() and samples() leave out what is off, so each move method must count
 * its indexes in the same list its rows show. Without settings the reads give empty, false or zero
 * and the writes do nothing.
 */
#include "app/SettingsWindow/StatusSectionModel.h"

#include "app/Island/IslandPresentation.h"
#include "app/Localization/DateTimeText.h"
#include "app/Localization/L10n.h"
#include "platform/Time/Clock.h"

#include <algorithm>

namespace nimbrel {

namespace {

QString itemLabelKey(StatusItem item) {
    switch (item) {
    case StatusItem::date:
        return QStringLiteral("statusbar.itemDate");
    case StatusItem::clock:
        return QStringLiteral("statusbar.itemClock");
    case StatusItem::battery:
        return QStringLiteral("statusbar.itemBattery");
    case StatusItem::bluetooth:
        return QStringLiteral("statusbar.itemBluetooth");
    case StatusItem::water:
        return QStringLiteral("statusbar.itemWater");
    }
    return {};
}

// Rows carry the item as a plain int, so a number coming back is matched against the known items
// instead of being cast; an unknown one yields nothing and setShown() ignores it.
std::optional<StatusItem> itemOf(int value) {
    for (StatusItem item : allCases<StatusItem>()) {
        if (int(item) == value)
            return item;
    }
    return std::nullopt;
}

} // namespace

bool StatusSectionModel::isShown(StatusItem item) const {
    const Settings* s = settings();
    if (!s)
        return false;
    switch (item) {
    case StatusItem::date:
        return s->statusShowDate();
    case StatusItem::clock:
        return s->statusShowClock();
    case StatusItem::battery:
        return s->statusShowBattery();
    case StatusItem::bluetooth:
        return s->statusShowBluetooth();
    case StatusItem::water:
        return s->statusShowWater();
    }
    return false;
}

void StatusSectionModel::setShown(int value, bool on) {
    Settings* s = settings();
    const auto item = itemOf(value);
    if (!s || !item)
        return;
    switch (*item) {
    case StatusItem::date:
        return s->setStatusShowDate(on);
    case StatusItem::clock:
        return s->setStatusShowClock(on);
    case StatusItem::battery:
        return s->setStatusShowBattery(on);
    case StatusItem::bluetooth:
        return s->setStatusShowBluetooth(on);
    case StatusItem::water:
        return s->setStatusShowWater(on);
    }
}

QVariantList StatusSectionModel::statusRows() const {
    QVariantList out;
    if (!settings())
        return out;
    // Hidden items stay in the list with their "on" entry false, so they keep their place and can
    // be switched on again.
    for (StatusItem item : settings()->statusOrder())
        out.append(QVariantMap{{QStringLiteral("id"), int(item)},
                               {QStringLiteral("label"), L(itemLabelKey(item))},
                               {QStringLiteral("on"), isShown(item)}});
    return out;
}

QList<ToolTab> StatusSectionModel::enabledTabs() const {
    QList<ToolTab> out;
    if (!settings())
        return out;
    for (ToolTab tab : settings()->toolTabOrder()) {
        // The stored order also holds disabled tabs. tabRows() and moveTab() share this filter,
        // which keeps their indexes the same.
        if (isEnabled(tab, *settings()))
            out.append(tab);
    }
    return out;
}

QVariantList StatusSectionModel::tabRows() const {
    QVariantList out;
    for (ToolTab tab : enabledTabs())
        out.append(QVariantMap{{QStringLiteral("id"), int(tab)},
                               {QStringLiteral("label"), toolTabLabel(tab)},
                               {QStringLiteral("symbol"), island::toolTabIcon(tab)}});
    return out;
}

bool StatusSectionModel::anyShown() const {
    const auto items = allCases<StatusItem>();
    return std::any_of(items.begin(), items.end(), [this](StatusItem i) { return isShown(i); });
}

qint64 StatusSectionModel::waterToday() const {
    const Settings* s = settings();
    if (!s)
        return 0;
    const SettingsEnvironment& env = s->environment();
    // Both moments become calendar days in the settings' time zone, so the amount reads 0 from
    // local midnight without anything being reset. At UTC+2, water logged at 22:30 UTC on 11 June
    // falls on 12 June and counts for that day.
    const QDate today = env.clock->now().toTimeZone(env.timeZone).date();
    const QDate logged = s->waterConsumedDate().toTimeZone(env.timeZone).date();
    return logged == today ? s->waterConsumedML() : 0;
}

namespace {

// Thursday 12 June, 14:23.
const QDateTime kSampleMoment(QDate(2025, 6, 12), QTime(14, 23));

// The status corner's short date ("Thu, Jun 12", "Th 5 12/6", "Do. 12.6.").
QString sampleDate() {
    return DateTimeText::shortDateText(kSampleMoment, currentAppLang());
}

} // namespace

QVariantList StatusSectionModel::samples() const {
    QVariantList out;
    if (!settings())
        return out;
    for (StatusItem item : settings()->statusOrder()) {
        if (!isShown(item))
            continue;
        // The date, clock and battery samples are a fixed moment, written as the status
        // corner writes it (the interface language, the 24-hour setting); only the water
        // follows live data.
        QString view;
        // Stays empty for Bluetooth, whose sample carries only a view name.
        QString text;
        switch (item) {
        case StatusItem::date:
            view = QStringLiteral("date");
            text = sampleDate();
            break;
        case StatusItem::clock:
            view = QStringLiteral("clock");
            text = DateTimeText::timeText(kSampleMoment, settings()->clock24Hour(), false,
                                          currentAppLang());
            break;
        case StatusItem::battery:
            view = QStringLiteral("battery");
            text = QStringLiteral("82%");
            break;
        case StatusItem::bluetooth:
            view = QStringLiteral("bluetooth");
            break;
        case StatusItem::water:
            view = QStringLiteral("water");
            text = QString::number(waterToday()) + QStringLiteral("ml");
            break;
        }
        out.append(QVariantMap{{QStringLiteral("view"), view}, {QStringLiteral("text"), text}});
    }
    return out;
}

void StatusSectionModel::moveStatus(int from, int to) {
    Settings* s = settings();
    if (!s)
        return;
    // Indexes apply to the stored order as it is, because statusRows() shows every item of it.
    StatusItemList order = s->statusOrder();
    if (from < 0 || from >= order.size())
        return;
    const StatusItem moved = order.takeAt(from);
    // Clamped against the list after removal, so an oversized target lands at the end: moving
    // index 0 of three items to 9 inserts at 2.
    order.insert(std::clamp<qsizetype>(to, 0, order.size()), moved);
    s->setStatusOrder(order);
}

void StatusSectionModel::moveTab(int from, int to) {
    Settings* s = settings();
    if (!s)
        return;
    // Both indexes count enabled tabs only, as tabRows() lists them.
    QList<ToolTab> order = enabledTabs();
    if (from < 0 || from >= order.size())
        return;
    const ToolTab moved = order.takeAt(from);
    order.insert(std::clamp<qsizetype>(to, 0, order.size()), moved);
    // Disabled tabs are put back behind the enabled ones; without this loop the stored order would
    // lose them. Stored T1, T2, T3 with T2 off: moveTab(1, 0) gives T3, T1, and then T2 is
    // appended.
    for (ToolTab tab : s->toolTabOrder()) {
        if (!isEnabled(tab, *s))
            order.append(tab);
    }
    s->setToolTabOrder(order);
}

} // namespace nimbrel
