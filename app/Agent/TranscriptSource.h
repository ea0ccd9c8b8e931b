#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbrel {

// What the monitor reads from the agents' transcript files. Every call may run on a worker
// thread; implementations guard their own caches. Each answer is nothing, never an error,
// when the file is missing or unreadable.
class TranscriptSource {
public:
    virtual ~TranscriptSource() = default;

    virtual std::optional<std::string> title(const std::string& path) = 0;
    virtual std::optional<std::string> latestAssistantText(const std::string& path) = 0;
    // Tokens added to the file since the previous call for the same file.
    virtual std::optional<std::int64_t> newUsageTokens(const std::string& path) = 0;
    virtual std::optional<std::string> codexRolloutPath(const std::string& sessionId,
                                                        const std::optional<std::string>& cwd) = 0;
    virtual std::optional<std::int64_t> newCodexUsageTokens(const std::string& path) = 0;
};

// Where Claude Code keeps a session's transcript when the event names none:
// <home>/.claude/projects/<cwd with every "/" as "-">/<session id>.jsonl.
std::string inferredClaudeTranscriptPath(const std::string& homeDir, const std::string& sessionId,
                                         const std::string& cwd);

} // namespace nimbrel
