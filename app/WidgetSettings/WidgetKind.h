#pragma once

#include "platform/Storage/RawValue.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace nimbrel {

namespace WidgetKinds {
Q_NAMESPACE

// The widget kinds the Widgets page of the settings window offers, in declaration order.
// The raw value (a Vietnamese display text, in three cases English) is the kind's identity.
enum class WidgetKind {
    music,
    fileTray,
    clock,
    quickLinks,
    weather,
    statusCorner,
    calculator,
    translate,
    pokemon,
    aquarium,
    mirror,
    charge,
    water,
    agentMonitor,
    focus,
    clipboard,
    equalizer,
    pet,
    lockScreen,
    ticker,
    systemMonitor,
    quickControls
};
Q_ENUM_NS(WidgetKind)

} // namespace WidgetKinds

using WidgetKinds::WidgetKind;

template <> struct RawValues<WidgetKind> {
    static constexpr std::array table{
        RawCase<WidgetKind>{WidgetKind::music, "Nhạc"},
        RawCase<WidgetKind>{WidgetKind::fileTray, "Khay tệp tin"},
        RawCase<WidgetKind>{WidgetKind::clock, "Đồng hồ"},
        RawCase<WidgetKind>{WidgetKind::quickLinks, "Liên kết nhanh"},
        RawCase<WidgetKind>{WidgetKind::weather, "Thời tiết"},
        RawCase<WidgetKind>{WidgetKind::statusCorner, "Trạng thái góc"},
        RawCase<WidgetKind>{WidgetKind::calculator, "Máy tính"},
        RawCase<WidgetKind>{WidgetKind::translate, "Dịch"},
        RawCase<WidgetKind>{WidgetKind::pokemon, "Pokémon"},
        RawCase<WidgetKind>{WidgetKind::aquarium, "Bể cá"},
        RawCase<WidgetKind>{WidgetKind::mirror, "Gương"},
        RawCase<WidgetKind>{WidgetKind::charge, "Sạc pin"},
        RawCase<WidgetKind>{WidgetKind::water, "Uống nước"},
        RawCase<WidgetKind>{WidgetKind::agentMonitor, "Agent Monitor"},
        RawCase<WidgetKind>{WidgetKind::focus, "Tập trung"},
        RawCase<WidgetKind>{WidgetKind::clipboard, "Lịch sử Clipboard"},
        RawCase<WidgetKind>{WidgetKind::equalizer, "EQ"},
        RawCase<WidgetKind>{WidgetKind::pet, "Thú ảo"},
        RawCase<WidgetKind>{WidgetKind::lockScreen, "Màn hình khoá"},
        RawCase<WidgetKind>{WidgetKind::ticker, "Giá coin"},
        RawCase<WidgetKind>{WidgetKind::systemMonitor, "System Monitor"},
        RawCase<WidgetKind>{WidgetKind::quickControls, "Điều khiển nhanh"},
    };
};

namespace WidgetKindInfo {

// The symbol drawn beside the kind's name (a name of the icon symbol map).
QString icon(WidgetKind kind);
// The text key of the kind's name.
QString nameKey(WidgetKind kind);
// The name in the current interface language, looked up at every call.
QString localizedName(WidgetKind kind);

// Whether the kind can be used here. The aquarium never can; the equaliser can while its
// audio backend can run, which `equalizerAvailable` answers; every other kind always can.
bool available(WidgetKind kind, const std::function<bool()>& equalizerAvailable);

} // namespace WidgetKindInfo

// One group of the Widgets page: its label's text key and its kinds in order.
struct WidgetGroup {
    QString labelKey;
    QList<WidgetKind> items;
};

// The three groups in page order: "On island", "Notifications", "Tools". `pokemon` stands in
// the first and the last; `statusCorner` in none.
const QList<WidgetGroup>& widgetGroups();

} // namespace nimbrel
