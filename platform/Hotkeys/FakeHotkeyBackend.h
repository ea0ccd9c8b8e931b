/*
 * Stands in for the system's hot keys by keeping each id's combination and last outcome in two
 * hashes. grab() fills both, release() clears both, and press() looks a combination up and emits
 * its id.
 */
#pragma once

#include "platform/Hotkeys/HotkeyBackend.h"

#include <QHash>
#include <QList>

namespace nimbrel {

// Grabs kept in memory; a test presses ids, and marks combinations as held elsewhere.
class FakeHotkeyBackend final : public HotkeyBackend {
    Q_OBJECT
public:
    using HotkeyBackend::HotkeyBackend;

    GrabResult grab(int id, hotkeys::KeyCombination combination) override {
        // The old grab goes before the new one is tried, so an id whose new combination is taken
        // is left holding nothing.
        m_grabs.remove(id);
        ++grabCalls;
        const GrabResult outcome =
            takenElsewhere.contains(combination) ? GrabResult::taken : GrabResult::grabbed;
        m_results.insert(id, outcome);
        if (outcome == GrabResult::grabbed)
            m_grabs.insert(id, combination);
        return outcome;
    }
    void release(int id) override {
        m_grabs.remove(id);
        m_results.remove(id);
    }
    // An id that was not grabbed yet, or was released, reads as failed.
    GrabResult result(int id) const override { return m_results.value(id, GrabResult::failed); }

    // The user presses a combination: the id that holds it fires.
    bool press(hotkeys::KeyCombination combination) {
        // Two ids may hold the same combination; only the first one found fires, in no fixed
        // order.
        for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
            if (it.value() == combination) {
                emit pressed(it.key());
                return true;
            }
        }
        return false;
    }
    const QHash<int, hotkeys::KeyCombination>& grabs() const { return m_grabs; }

    // Consulted only in grab(), so a change does not affect combinations already held.
    QList<hotkeys::KeyCombination> takenElsewhere;
    int grabCalls = 0;

private:
    QHash<int, hotkeys::KeyCombination> m_grabs;
    QHash<int, GrabResult> m_results;
};

} // namespace nimbrel
