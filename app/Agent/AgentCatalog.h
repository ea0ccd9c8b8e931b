#pragma once

#include "app/Agent/AgentModels.h"

#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// One agent the settings pane offers to hook.
struct AgentIntegration {
    AgentKind kind;
    std::string displayName;
    // Text key of the short hint under the name; most agents have none.
    std::optional<std::string> noteKey;

    std::string id() const { return std::string(rawValue(kind)); }
    bool operator==(const AgentIntegration&) const = default;
};

namespace AgentCatalog {
// The eleven hookable agents in display order (cli and unknown are not among them).
const std::vector<AgentIntegration>& all();
} // namespace AgentCatalog

// The layouts of the agents' hook configuration files.
enum class HookStyle {
    claudeNested,
    cursorFlat,
    windsurfFlat,
    opencodePlugin,
    antigravityNested,
    kiroFlat,
    piExtension
};

struct AgentHookSpec {
    AgentKind kind;
    HookStyle style;
    std::vector<std::string> events; // empty for the two script styles
    std::string settingsPath;

    bool operator==(const AgentHookSpec&) const = default;
};

namespace AgentHooks {
// Where and how one agent's hooks live under `homeDir`; nothing for cli and unknown.
std::optional<AgentHookSpec> spec(AgentKind kind, const std::string& homeDir);
inline std::optional<AgentHookSpec> spec(AgentKind kind) {
    return spec(kind, AgentPaths::homeDir());
}
} // namespace AgentHooks

} // namespace nimbrel
