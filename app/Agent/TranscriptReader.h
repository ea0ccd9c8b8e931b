#pragma once

#include "app/Agent/TranscriptSource.h"

#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace nimbrel {

// Reads Claude Code and Codex transcripts (JSON lines appended while the agent runs) for
// titles, the latest answer, its model and token counts. Read only; token counts read a
// file incrementally from where the last count stopped, a bounded amount per call, and never
// hold more than one line (of bounded length) of it. Paths come from events, so files are
// opened non-blocking and only regular files are read. Safe to call from several threads.
class TranscriptReader final : public TranscriptSource {
public:
    static constexpr qint64 kTitleHeadBytes = 32768;
    static constexpr qint64 kTailBytes = 131072;
    static constexpr int kTitleChars = 60;
    static constexpr int kAnswerChars = 400;
    static constexpr int kCodexCandidates = 40;
    static constexpr qint64 kCodexHeadBytes = 4096;

    // What one token count reads of a file, at most: the rest waits for the next call (the
    // monitor counts every 10 s), so a huge transcript costs a bounded pass each time. A line
    // longer than `lineBytes` is passed over, however long it grows, and never read again.
    // Tool calls that write whole files make long lines; the cap keeps their token counts.
    struct Limits {
        qint64 passBytes = qint64(64) << 20;
        qint64 lineBytes = qint64(4) << 20;
    };

    explicit TranscriptReader(std::string homeDir);
    TranscriptReader(std::string homeDir, Limits limits);

    std::optional<std::string> title(const std::string& path) override;
    std::optional<std::string> latestAssistantText(const std::string& path) override;
    std::optional<std::string> latestAssistantModel(const std::string& path);
    std::optional<std::int64_t> newUsageTokens(const std::string& path) override;
    std::optional<std::string> codexRolloutPath(const std::string& sessionId,
                                                const std::optional<std::string>& cwd) override;
    std::optional<std::int64_t> newCodexUsageTokens(const std::string& path) override;
    void clearCache();
    // Bytes read from transcripts so far, by every operation.
    std::uint64_t bytesRead() const { return m_bytesRead.load(); }

private:
    enum class UsageFormat { claude, codex };
    std::optional<std::int64_t> newTokens(const std::string& path, UsageFormat format);

    // Where the next token count of a file starts, and whether it starts inside a line that
    // is being passed over for its length.
    struct UsageCursor {
        quint64 offset = 0;
        bool inLongLine = false;
    };

    const std::string m_homeDir;
    const Limits m_limits;
    std::atomic<std::uint64_t> m_bytesRead{0};
    std::mutex m_mutex;
    std::map<std::string, std::string> m_summaryCache;
    std::map<std::string, UsageCursor> m_usageCursors;
    // Codex session id → rollout file, so the tree is not walked on every 10 s refresh.
    std::map<std::string, std::string> m_rolloutCache;
    // Misses per lookup: a session without a rollout yet is searched again only every
    // kRolloutRetryEvery calls.
    std::map<std::string, int> m_rolloutMisses;
    static constexpr int kRolloutRetryEvery = 6;
};

} // namespace nimbrel
