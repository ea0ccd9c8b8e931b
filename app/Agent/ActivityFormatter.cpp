/*
 * Turns an agent event into the short message the island shows, mostly as a text-table key rather
 * than finished words. activityMessage picks the source by event name: the trimmed explicit
 * message, a prompt phrase, or a tool phrase. For a tool, the lower-cased name is matched against
 * ordered word groups, the resulting category selects a phrase list, and pick rotates through that
 * list. The rotation index per key is the only state of a formatter; the category, phrase and
 * trimming functions keep none.
 */
#include "app/Agent/ActivityFormatter.h"

#include <algorithm>
#include <array>

namespace nimbrel {

namespace {

// The phrases are text-table keys: the hook runs without the tables and in no particular
// language, so the island looks each one up in the interface language when it shows it.
constexpr std::array<std::string_view, 4> kPrompt{
    "agent.activity.prompt.0", "agent.activity.prompt.1", "agent.activity.prompt.2",
    "agent.activity.prompt.3"};
// The array size must equal the number of keys, here and in the other lists. A larger size would
// compile but leave empty views at the end, which pick would hand out as blank messages.
constexpr std::array<std::string_view, 4> kRead{"agent.activity.read.0", "agent.activity.read.1",
                                                "agent.activity.read.2", "agent.activity.read.3"};
constexpr std::array<std::string_view, 4> kWrite{"agent.activity.write.0", "agent.activity.write.1",
                                                 "agent.activity.write.2",
                                                 "agent.activity.write.3"};
constexpr std::array<std::string_view, 4> kRun{"agent.activity.run.0", "agent.activity.run.1",
                                               "agent.activity.run.2", "agent.activity.run.3"};
constexpr std::array<std::string_view, 4> kSearch{
    "agent.activity.search.0", "agent.activity.search.1", "agent.activity.search.2",
    "agent.activity.search.3"};
constexpr std::array<std::string_view, 3> kDelegate{
    "agent.activity.delegate.0", "agent.activity.delegate.1", "agent.activity.delegate.2"};
constexpr std::array<std::string_view, 2> kSkill{"agent.activity.skill.0",
                                                 "agent.activity.skill.1"};
constexpr std::array<std::string_view, 3> kOther{"agent.activity.other.0", "agent.activity.other.1",
                                                 "agent.activity.other.2"};

// Words that point to one category. Six slots fit the longest groups; shorter groups are padded
// with empty views, which the matching loop has to skip.
struct Group {
    std::array<std::string_view, 6> words;
    ActivityFormatter::Category category;
};

// Tested in this order; the first group with a match decides.
constexpr std::array<Group, 6> kGroups{{
    {{"task", "agent"}, ActivityFormatter::Category::delegate},
    {{"skill"}, ActivityFormatter::Category::skill},
    {{"search", "grep", "glob", "find", "list", "fetch"}, ActivityFormatter::Category::search},
    {{"run", "shell", "terminal", "bash", "exec", "command"}, ActivityFormatter::Category::run},
    {{"edit", "write", "create", "patch", "delete"}, ActivityFormatter::Category::write},
    {{"read", "view"}, ActivityFormatter::Category::read},
}};

// Length in bytes of the Unicode white space or line break starting at `s`, else 0.
std::size_t spaceAt(std::string_view s) {
    // Reads the first byte unchecked, so the caller must pass non-empty text.
    const auto c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    // substr clamps to the text's end, so a character cut off there simply fails to match.
    auto starts = [&](std::string_view prefix) {
        return s.substr(0, prefix.size()) == prefix;
    };
    if (starts("\u0085") || starts("\u00A0"))
        return 2;
    static constexpr std::array<std::string_view, 18> kWide{
        "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
        "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000", "\u180E"};
    for (std::string_view wide : kWide)
        if (starts(wide))
            return wide.size();
    return 0;
}

} // namespace

// Expects UTF-8. The front is trimmed on the view itself, and only the remaining text is copied at
// the end.
std::string trimWhitespace(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = spaceAt(text);
        if (n == 0)
            break;
        text.remove_prefix(n);
    }
    // Trailing: step back over whole characters (the longest space is three bytes).
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        for (std::size_t len = 1; len <= 3 && len <= text.size(); ++len) {
            const std::string_view tail = text.substr(text.size() - len);
            // The space must fill the whole tail. For "a b" the two-byte tail " b" starts with a
            // one-byte space, 1 is not 2, and so the "b" stays.
            if (spaceAt(tail) == len) {
                text.remove_suffix(len);
                trimmed = true;
                break;
            }
        }
    }
    return std::string(text);
}

std::string toolInUseMessage(std::string_view toolName) {
    return std::string(kToolInUsePrefix) + std::string(toolName);
}

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    std::string trimmed = trimWhitespace(*text);
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

ActivityFormatter::Category ActivityFormatter::category(std::string_view toolName) {
    std::string lower(toolName);
    // Lowers ASCII letters only, independent of the locale; the bytes of other UTF-8 characters
    // pass unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    // Words match anywhere in the name, so group order settles overlaps: "ReadCommand" contains
    // both "command" and "read" and becomes run, because that group comes earlier. The empty check
    // is needed because find("") succeeds at position 0 and would put every name into the first
    // group.
    for (const Group& group : kGroups)
        for (std::string_view word : group.words)
            if (!word.empty() && lower.find(word) != std::string::npos)
                return group.category;
    return Category::other;
}

std::span<const std::string_view> ActivityFormatter::phrases(Category category) {
    switch (category) {
    case Category::read:
        return kRead;
    case Category::write:
        return kWrite;
    case Category::run:
        return kRun;
    case Category::search:
        return kSearch;
    case Category::delegate:
        return kDelegate;
    case Category::skill:
        return kSkill;
    case Category::other:
        return kOther;
    }
    // Reached only by a value outside the enumerators.
    return kOther;
}

std::span<const std::string_view> ActivityFormatter::promptPhrases() {
    return kPrompt;
}

// The map holds the index last handed out, not a count. With four phrases a new key gets 1, 2, 3,
// 0 and then 1 again. The modulo also keeps the index in range if a key is later used with a
// shorter list.
std::string ActivityFormatter::pick(std::span<const std::string_view> list,
                                    const std::string& key) {
    if (list.empty())
        return {};
    const auto found = m_callCounts.find(key);
    const std::size_t last = found == m_callCounts.end() ? 0 : found->second;
    const std::size_t next = (last + 1) % list.size();
    m_callCounts[key] = next;
    return std::string(list[next]);
}

std::optional<std::string>
ActivityFormatter::toolActivity(const std::optional<std::string>& toolName) {
    if (!toolName)
        return std::nullopt;
    // The key is the name as given, so "Read" and "read" share a list but rotate separately.
    return pick(phrases(category(*toolName)), *toolName);
}

std::optional<std::string>
ActivityFormatter::activityMessage(std::string_view eventName,
                                   const std::optional<std::string>& toolName,
                                   const std::optional<std::string>& explicitMessage) {
    // A notification shows its own text even when a tool is named.
    if (eventName == "Notification")
        return trimmedNonEmpty(explicitMessage);
    if (eventName == "UserPromptSubmit")
        return pick(kPrompt, std::string(eventName));
    // Without a tool name these two events give nothing; the explicit message is not used as a
    // fallback.
    if (eventName == "PreToolUse" || eventName == "PostToolUse")
        return toolActivity(toolName);
    // Event names are compared exactly, so a spelling such as "preToolUse" arrives here. The tool
    // still comes first, and the explicit message is used only when no tool is named.
    if (toolName)
        return toolActivity(toolName);
    return trimmedNonEmpty(explicitMessage);
}

} // namespace nimbrel
