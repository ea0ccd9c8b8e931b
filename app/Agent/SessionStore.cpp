/*
 * Keeps agent sessions in one map by id and moves them through their states. An event goes to
 * apply, which asks StateMapper whether it ends the session and otherwise which state it means,
 * then updates the entry or adds one after makeRoom has freed a place. Time acts only through
 * prune, which the caller must run for sessions to age. Callers get copies of sessions, so changes
 * go through the methods here.
 */
#include "app/Agent/SessionStore.h"

#include "app/Agent/StateMapper.h"

#include <algorithm>
#include <limits>

namespace nimbrel {

std::optional<AgentSession> SessionStore::apply(const AgentEvent& event, EpochSeconds now) {
    // Asked before the state, because some ending names, such as Gemini's "SessionEnd", also stand
    // in the state table as done; the other order would keep the session.
    if (StateMapper::isSessionEnd(event.agentKind, event.eventName)) {
        m_byId.erase(event.sessionId);
        return std::nullopt;
    }
    const auto state = StateMapper::state(event.agentKind, event.eventName);
    if (!state)
        return std::nullopt;
    if (auto it = m_byId.find(event.sessionId); it != m_byId.end()) {
        AgentSession& s = it->second;
        // stateSince moves only on a real change of state, while updatedAt moves with each
        // accepted event. refineState relies on this to recognise the same stretch of a state.
        if (s.state != *state)
            s.stateSince = now;
        s.state = *state;
        s.updatedAt = now;
        // Project, model and transcript path keep their earlier value when the event has none, but
        // the message is replaced even by nothing, so old activity text does not linger.
        if (event.project)
            s.project = event.project;
        if (event.model)
            s.model = event.model;
        if (event.transcriptPath)
            s.transcriptPath = event.transcriptPath;
        s.message = event.message;
        return s;
    }
    // Runs before the insertion, so the new session itself is never the one pushed out.
    makeRoom();
    AgentSession s;
    s.id = event.sessionId;
    s.agentKind = event.agentKind;
    s.project = event.project;
    s.state = *state;
    s.message = event.message;
    s.model = event.model;
    s.source = AgentSource::hook;
    s.updatedAt = s.stateSince = s.createdAt = now;
    s.transcriptPath = event.transcriptPath;
    m_byId.emplace(s.id, s);
    return s;
}

void SessionStore::makeRoom() {
    // The limit is at least 1, so the map is not empty inside the loop and min_element finds an
    // entry that can be erased.
    while (m_byId.size() >= m_maxSessions) {
        const auto least =
            std::min_element(m_byId.begin(), m_byId.end(), [](const auto& a, const auto& b) {
                const int pa = attentionPriority(a.second.state);
                const int pb = attentionPriority(b.second.state);
                if (pa != pb)
                    return pa < pb;
                return a.second.updatedAt < b.second.updatedAt;
            });
        m_byId.erase(least);
    }
}

void SessionStore::prune(EpochSeconds now) {
    for (auto it = m_byId.begin(); it != m_byId.end();) {
        AgentSession& s = it->second;
        const double age = now - s.updatedAt;
        bool remove = false;
        switch (s.state) {
        case AgentState::registered:
            remove = age >= m_timeouts.staleRegisteredAfter;
            break;
        case AgentState::working:
        case AgentState::waiting:
            remove = age >= m_timeouts.staleActiveAfter;
            break;
        case AgentState::done:
            // Restarts the clock. With doneToIdleAfter 10 and removeIdleAfter 60, a session done
            // at 100 and pruned at 112 turns idle as of 112 and can go from 172 on, not from 160.
            if (age >= m_timeouts.doneToIdleAfter) {
                s.state = AgentState::idle;
                s.updatedAt = s.stateSince = now;
            }
            break;
        case AgentState::idle:
            remove = age >= m_timeouts.removeIdleAfter;
            break;
        }
        it = remove ? m_byId.erase(it) : std::next(it);
    }
}

std::optional<AgentSession> SessionStore::session(const std::string& id) const {
    if (const auto it = m_byId.find(id); it != m_byId.end())
        return it->second;
    return std::nullopt;
}

std::vector<AgentSession> SessionStore::sessions() const {
    std::vector<AgentSession> out;
    out.reserve(m_byId.size());
    for (const auto& [id, s] : m_byId)
        out.push_back(s);
    return out;
}

std::vector<AgentSession> SessionStore::sorted() const {
    std::vector<AgentSession> out = sessions();
    std::stable_sort(out.begin(), out.end(), [](const AgentSession& a, const AgentSession& b) {
        const int pa = attentionPriority(a.state);
        const int pb = attentionPriority(b.state);
        if (pa != pb)
            return pa > pb;
        return a.updatedAt > b.updatedAt;
    });
    return out;
}

void SessionStore::updateTitle(const std::string& id, const std::string& title) {
    if (auto it = m_byId.find(id); it != m_byId.end())
        it->second.title = title;
}

void SessionStore::updateModel(const std::string& id, const std::string& model) {
    if (auto it = m_byId.find(id); it != m_byId.end())
        it->second.model = model;
}

void SessionStore::addTokens(const std::string& id, std::int64_t delta) {
    if (delta <= 0)
        return;
    if (auto it = m_byId.find(id); it != m_byId.end()) {
        std::int64_t& tokens = it->second.tokens;
        constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
        // Compares before adding, since signed overflow is undefined: with tokens at kMax - 5 and
        // a delta of 10, tokens exceeds kMax - 10 and is set to kMax.
        tokens = tokens > kMax - delta ? kMax : tokens + delta;
    }
}

// Leaves stateSince and updatedAt alone, so a refined session keeps its age for prune and its
// recency for sorted.
void SessionStore::refineState(const std::string& id, AgentState from, AgentState to,
                               EpochSeconds since) {
    if (auto it = m_byId.find(id); it != m_byId.end())
        if (it->second.state == from && it->second.stateSince == since)
            it->second.state = to;
}

void SessionStore::remove(const std::string& id) {
    m_byId.erase(id);
}

void SessionStore::clear() {
    m_byId.clear();
}

} // namespace nimbrel
