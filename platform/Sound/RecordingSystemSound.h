#pragma once

#include "platform/Sound/SystemSound.h"

#include <vector>

namespace nimbrel {

// A SystemSound for tests: plays nothing and keeps every request exactly as made, unknown
// names and out-of-range volumes included, so a test sees what its subject asked for.
class RecordingSystemSound final : public SystemSound {
public:
    struct Call {
        QString name;
        double volume = 1.0;
        bool operator==(const Call&) const = default;
    };

    void play(const QString& name, double volume = 1.0) override {
        m_calls.push_back({name, volume});
    }

    const std::vector<Call>& calls() const { return m_calls; }
    QStringList playedNames() const {
        QStringList out;
        for (const auto& call : m_calls)
            out.append(call.name);
        return out;
    }
    void clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
};

} // namespace nimbrel
