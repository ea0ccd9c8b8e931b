#pragma once

#include "platform/PowerProfiles/PowerProfiles.h"

#include <QList>

#include <utility>

namespace nimbrel {

// A low-power switch the test drives: it sets what the "system" says, and answers each
// request itself with finishRequest(), so it can also make requests fail or overlap.
class FakePowerProfiles final : public PowerProfiles {
    Q_OBJECT
public:
    explicit FakePowerProfiles(bool available = true, bool lowPower = false,
                               QObject* parent = nullptr)
        : PowerProfiles(parent), m_available(available), m_lowPower(lowPower) {}

    bool isAvailable() const override { return m_available; }
    bool lowPower() const override { return m_lowPower; }
    void refresh() override { ++m_refreshes; }
    void setLowPower(bool on, std::function<void(bool)> done) override {
        m_requests.append({on, std::move(done)});
    }

    // The system's state changes (an announcement from the service).
    void setSystemState(bool available, bool lowPower) {
        const bool differs = available != m_available || lowPower != m_lowPower;
        m_available = available;
        m_lowPower = lowPower;
        if (differs)
            emit changed();
    }

    int refreshCount() const { return m_refreshes; }
    qsizetype pendingRequests() const { return m_requests.size(); }
    bool requestedState(qsizetype i) const { return m_requests.at(i).on; }
    // Answers the oldest open request. A success also applies it to the system's state, as
    // the service announces its new profile.
    void finishRequest(bool ok) {
        Request request = m_requests.takeFirst();
        if (ok)
            setSystemState(m_available, request.on);
        request.done(ok);
    }

private:
    struct Request {
        bool on;
        std::function<void(bool)> done;
    };
    bool m_available;
    bool m_lowPower;
    int m_refreshes = 0;
    QList<Request> m_requests;
};

} // namespace nimbrel
