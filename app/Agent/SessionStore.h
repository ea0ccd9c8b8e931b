#pragma once

#include "app/Agent/AgentModels.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace nimbrel {

// The in-memory table of agent sessions: applies events through the state table, ages
// sessions out and lists them in display order. Main thread only; nothing is persisted.
// It keeps at most `maxSessions`: a new session beyond that pushes out the one that matters
// least (idle before registered, done, waiting and working; the oldest update first), so a
// flood of sessions cannot grow it without end.
class SessionStore {
public:
    struct Timeouts {
        double doneToIdleAfter;
        double removeIdleAfter;
        double staleActiveAfter;
        double staleRegisteredAfter;
    };

    static constexpr std::size_t kDefaultMaxSessions = 256;

    explicit SessionStore(Timeouts timeouts, std::size_t maxSessions = kDefaultMaxSessions)
        : m_timeouts(timeouts), m_maxSessions(std::max<std::size_t>(maxSessions, 1)) {}

    // The new or updated session; nothing when the event ended a session or was ignored.
    // `now` stands for the event's time (the caller decides: live or queued).
    std::optional<AgentSession> apply(const AgentEvent& event, EpochSeconds now);
    // Ages every session against `now`; time-outs are inclusive.
    void prune(EpochSeconds now);

    std::optional<AgentSession> session(const std::string& id) const;
    // Working, waiting, done, registered, idle; newest first within a state.
    std::vector<AgentSession> sorted() const;
    std::vector<AgentSession> sessions() const;

    void updateTitle(const std::string& id, const std::string& title);
    void updateModel(const std::string& id, const std::string& model);
    // Positive deltas only; saturates instead of overflowing.
    void addTokens(const std::string& id, std::int64_t delta);
    // Changes the state only when it is still `from` since exactly `since`: a late
    // background result must not undo a newer event.
    void refineState(const std::string& id, AgentState from, AgentState to, EpochSeconds since);
    void remove(const std::string& id);
    void clear();

    Timeouts& timeouts() { return m_timeouts; }
    std::size_t size() const { return m_byId.size(); }

private:
    void makeRoom();

    Timeouts m_timeouts;
    const std::size_t m_maxSessions;
    std::unordered_map<std::string, AgentSession> m_byId;
};

} // namespace nimbrel
