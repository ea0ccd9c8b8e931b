#pragma once

#include "app/Agent/AgentModels.h"

#include <optional>
#include <string_view>

namespace nimbrel {

// Each agent's own hook event names, mapped to session states. Comparisons are exact and
// case-sensitive; the five state words work as event names for every kind.
namespace StateMapper {
// Nothing means the event is ignored.
std::optional<AgentState> state(AgentKind kind, std::string_view eventName);
// Names that end (remove) a session; asked before the state table.
bool isSessionEnd(AgentKind kind, std::string_view eventName);
} // namespace StateMapper

} // namespace nimbrel
