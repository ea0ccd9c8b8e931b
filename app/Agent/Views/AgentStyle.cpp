/*
 * Turns a session state into its colour, glyph and label key, and turns times and token counts
 * into the panel's short texts. Nothing here keeps state between calls: the label key is built
 * from the state's raw value, and the short label is that key looked up through L.
 */
#include "app/Agent/Views/AgentStyle.h"

#include "app/Localization/L10n.h"

#include <charconv>
#include <cmath>

namespace nimbrel {

QColor AgentStyle::color(AgentState state) {
    switch (state) {
    case AgentState::registered:
        return QColor::fromRgbF(1, 1, 1, 0.55f);
    case AgentState::working:
        return kLightBlue;
    case AgentState::waiting:
        return QColor::fromRgbF(1.00f, 0.62f, 0.18f);
    case AgentState::done:
        return QColor::fromRgbF(0.35f, 0.86f, 0.50f);
    case AgentState::idle:
        return QColor::fromRgbF(1, 1, 1, 0.40f);
    }
    // Reached only by a value outside the five cases above, each of which returns.
    return Qt::white;
}

AgentState AgentStyle::glyphState(AgentState state) {
    return state == AgentState::registered ? AgentState::idle : state;
}

QString AgentStyle::labelKey(AgentState state) {
    return QStringLiteral("agent.state.") + QLatin1String(rawValue(state));
}

QString AgentStyle::shortLabel(AgentState state) {
    return L(labelKey(state));
}

QString AgentFormat::elapsedString(double since, double now) {
    // Whole seconds, the fraction dropped towards zero; the past only.
    const double diff = now - since;
    // Tested before the cast, because converting NaN or infinity to an integer is undefined; both
    // read as 0s.
    const std::int64_t s = std::isfinite(diff) && diff > 0 ? static_cast<std::int64_t>(diff) : 0;
    if (s <= 59)
        return QString::number(s) + u's';
    if (s <= 3599)
        return QString::number(s / 60) + u'm';
    // 7500 s gives 7500 / 3600 = 2 and 125 % 60 = 5, so "2h5m"; hours never roll over into days.
    return QString::number(s / 3600) + u'h' + QString::number((s / 60) % 60) + u'm';
}

QString AgentFormat::tokenString(std::int64_t n) {
    // Negative counts also leave here, as plain numbers.
    if (n < 1000)
        return QString::number(n);
    // to_chars: printf's rounding without the process locale's decimal comma.
    const bool millions = n >= 1000000;
    const double value = static_cast<double>(n) / (millions ? 1000000.0 : 1000.0);
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    // to_chars writes no terminating null, so the length comes from end.ptr.
    return QString::fromLatin1(buffer, end.ptr - buffer) + (millions ? u'M' : u'k');
}

} // namespace nimbrel
