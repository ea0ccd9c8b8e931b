#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nimbrel {

// Short progress phrases for the island's message line, chosen by what a tool does. The
// hook command is a new process per event, so the rotation state lives only as long as one
// formatter object.
class ActivityFormatter {
public:
    enum class Category { read, write, run, search, delegate, skill, other };

    static Category category(std::string_view toolName);
    static std::span<const std::string_view> phrases(Category category);
    static std::span<const std::string_view> promptPhrases();

    // The message an event shows. The prompt's own text never appears in it.
    std::optional<std::string> activityMessage(std::string_view eventName,
                                               const std::optional<std::string>& toolName,
                                               const std::optional<std::string>& explicitMessage);
    std::optional<std::string> toolActivity(const std::optional<std::string>& toolName);
    // Rotates per key: the first pick gives the second phrase (the first of a one-item list).
    std::string pick(std::span<const std::string_view> list, const std::string& key);

private:
    std::map<std::string, std::size_t> m_callCounts;
};

// The message of a notification that names only its tool: this prefix, then the tool's name.
// The island shows it as the text "agent.activity.tool" with the name, in its language.
inline constexpr std::string_view kToolInUsePrefix = "agent.activity.tool:";
std::string toolInUseMessage(std::string_view toolName);

// Leading and trailing white space and line breaks removed (Unicode spaces included);
// nothing when nothing is left.
std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text);
std::string trimWhitespace(std::string_view text);

} // namespace nimbrel
