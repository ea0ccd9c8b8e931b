#pragma once

#include "app/Agent/TranscriptSource.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace nimbrel {

// Reads Claude Code and Codex transcripts (JSON lines appended while the agent runs) for
// titles, the latest answer, its model and token counts. Read only; never reads a whole
// file except the first token count of a path. Paths come from events, so files are opened
// non-blocking and only regular files are read. Safe to call from several threads.
class TranscriptReader final : public TranscriptSource {
public:
    static constexpr qint64 kTitleHeadBytes = 32768;
    static constexpr qint64 kTailBytes = 131072;
    static constexpr int kTitleChars = 60;
    static constexpr int kAnswerChars = 400;
    static constexpr int kCodexCandidates = 40;
    static constexpr qint64 kCodexHeadBytes = 4096;

    explicit TranscriptReader(std::string homeDir) : m_homeDir(std::move(homeDir)) {}

    std::optional<std::string> title(const std::string& path) override;
    std::optional<std::string> latestAssistantText(const std::string& path) override;
    std::optional<std::string> latestAssistantModel(const std::string& path);
    std::optional<std::int64_t> newUsageTokens(const std::string& path) override;
    std::optional<std::string> codexRolloutPath(const std::string& sessionId,
                                                const std::optional<std::string>& cwd) override;
    std::optional<std::int64_t> newCodexUsageTokens(const std::string& path) override;
    void clearCache();

private:
    enum class UsageFormat { claude, codex };
    std::optional<std::int64_t> newTokens(const std::string& path, UsageFormat format);

    const std::string m_homeDir;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_summaryCache;
    std::map<std::string, quint64> m_usageOffsets;
    // Codex session id → rollout file, so the tree is not walked on every 10 s refresh.
    std::map<std::string, std::string> m_rolloutCache;
    // Misses per lookup: a session without a rollout yet is searched again only every
    // kRolloutRetryEvery calls.
    std::map<std::string, int> m_rolloutMisses;
    static constexpr int kRolloutRetryEvery = 6;
};

} // namespace nimbrel
