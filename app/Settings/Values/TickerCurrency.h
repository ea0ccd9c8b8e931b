#pragma once

#include "platform/Storage/RawValue.h"

#include <QObject>

namespace nimbrel {

// Value types of the utility tools that the settings store.
namespace ToolsValues {
Q_NAMESPACE

// Quote currency of the price ticker. The raw value is the case name.
enum class TickerCurrency { usd, vnd, eur };
Q_ENUM_NS(TickerCurrency)

} // namespace ToolsValues

using ToolsValues::TickerCurrency;

template <> struct RawValues<TickerCurrency> {
    static constexpr std::array table{
        RawCase<TickerCurrency>{TickerCurrency::usd, "usd"},
        RawCase<TickerCurrency>{TickerCurrency::vnd, "vnd"},
        RawCase<TickerCurrency>{TickerCurrency::eur, "eur"},
    };
};

} // namespace nimbrel
