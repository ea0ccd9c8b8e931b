#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QDBusConnection;

namespace nimbrel {

// The system's low-power mode. On Linux this is power-profiles-daemon's "power-saver"
// profile. Lives on the main thread; nothing here blocks: the state is a cache kept current
// by the backend, and changing it answers through a callback.
class PowerProfiles : public QObject {
    Q_OBJECT
public:
    explicit PowerProfiles(QObject* parent = nullptr) : QObject(parent) {}

    // Whether a power-profile service answers. Until the first answer, and while no service
    // runs, it is false and lowPower() is false.
    virtual bool isAvailable() const = 0;
    // Whether low-power mode is on, as last read or announced.
    virtual bool lowPower() const = 0;

    // Reads the state again (and looks for the service again when none answered);
    // changed() follows when something differs.
    virtual void refresh() = 0;

    // Asks the system to turn low-power mode on or off. `done` runs later, on the main
    // thread, with whether the system accepted; never from inside this call. The cache
    // follows the service's own announcement, not the request.
    virtual void setLowPower(bool on, std::function<void(bool ok)> done) = 0;

signals:
    // isAvailable() or lowPower() changed.
    void changed();
};

// power-profiles-daemon on the system bus, or a backend that stays unavailable when there
// is no system bus. `parent` only places the object in the tree; the pointer owns it.
std::unique_ptr<PowerProfiles> createSystemPowerProfiles(QObject* parent = nullptr);

} // namespace nimbrel
