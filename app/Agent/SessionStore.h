#pragma once

#include "app/Agent/AgentModels.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace nimbrel {

// The in-memory table of agent sessions: applies events through the state table, ages
// sessions out and lists them in display order. Main thread only; nothing is persisted.
class SessionStore {
public:
    struct Timeouts {
        double doneToIdleAfter;
        double removeIdleAfter;
        double staleActiveAfter;
        double staleRegisteredAfter;
    };

    explicit SessionStore(Timeouts timeouts) : m_timeouts(timeouts) {}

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

private:
    Timeouts m_timeouts;
    std::unordered_map<std::string, AgentSession> m_byId;
};

} // namespace nimbrel
