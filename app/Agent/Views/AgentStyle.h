#pragma once

#include "app/Agent/AgentState.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace nimbrel {

// The one colour and short label of each session state, shared by every agent view.
namespace AgentStyle {

QColor color(AgentState state);
// The state whose glyph stands for `state`: a registered session looks idle.
AgentState glyphState(AgentState state);
// The text key of the state's short label ("agent.state.working", …).
QString labelKey(AgentState state);
// L(labelKey(state)).
QString shortLabel(AgentState state);

// The light blue of working sessions, also the colour of a row's model tag.
inline const QColor kLightBlue = QColor::fromRgbF(0.30f, 0.78f, 1.00f);

} // namespace AgentStyle

// The panel's two short texts.
namespace AgentFormat {

// Time from `since` to `now` (seconds since 1970): "42s", "59m", "2h5m"; whole units,
// rounded down; a `since` in the future reads "0s".
QString elapsedString(double since, double now);
// 999 → "999", 128400 → "128.4k", 1500000 → "1.5M"; one decimal as printf rounds it, so
// 999950 reads "1000.0k".
QString tokenString(std::int64_t n);

} // namespace AgentFormat

} // namespace nimbrel
