#pragma once

#include "platform/Storage/RawValue.h"

#include <QObject>

namespace nimbrel {

// Value types of the island views that other subsystems store or choose from.
namespace IslandValues {
Q_NAMESPACE

// The items of the status corner beside the notch. The raw value is the case name.
enum class StatusItem { date, clock, battery, bluetooth, water };
Q_ENUM_NS(StatusItem)

} // namespace IslandValues

using IslandValues::StatusItem;
using StatusItemList = QList<StatusItem>;

template <> struct RawValues<StatusItem> {
    static constexpr std::array table{
        RawCase<StatusItem>{StatusItem::date, "date"},
        RawCase<StatusItem>{StatusItem::clock, "clock"},
        RawCase<StatusItem>{StatusItem::battery, "battery"},
        RawCase<StatusItem>{StatusItem::bluetooth, "bluetooth"},
        RawCase<StatusItem>{StatusItem::water, "water"},
    };
};

} // namespace nimbrel
