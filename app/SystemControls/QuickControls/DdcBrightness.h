#pragma once

#include "platform/DdcBus/DdcBus.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTextStream;

namespace nimbrel {

class DdcQueue;
class Scheduler;

// One X screen as the brightness control sees it: its name (the display id used
// everywhere), the EDID its output reports and whether it is the built-in panel.
struct DdcDisplay {
    QString id;
    QByteArray edid;
    bool builtIn = false;
};

// Brightness of external monitors over DDC/CI (MCCS feature 0x10, luminance). Each X screen
// is paired with the DRM connector whose EDID is the same; a screen without such a twin gets
// no control, so a monitor is never dimmed in another's place. All bus traffic runs on one
// serial lane (DdcQueue); writes are coalesced to one per 40 ms per display, always of the
// newest level. Main thread, except what it runs on the lane.
class DdcBrightness final : public QObject {
    Q_OBJECT
public:
    using DisplayLister = std::function<QList<DdcDisplay>()>;

    static constexpr std::chrono::milliseconds kPace{40};
    static constexpr std::chrono::milliseconds kRescanDelay{2000};
    static constexpr int kReadAttempts = 3;

    // `displays` lists the X screens (main thread); `mainScheduler` debounces rescans.
    DdcBrightness(DdcBus& bus, DdcQueue& queue, Scheduler& mainScheduler, DisplayLister displays,
                  QObject* parent = nullptr);
    ~DdcBrightness() override;

    // The application's one instance on the real buses, created on first use; it rescans
    // when the screens change.
    static DdcBrightness* shared();

    // Performs the first scan.
    void start();
    // Rescans once, kRescanDelay after the last of a burst of calls.
    void scheduleRescan();
    // Whether the last completed scan found a bus for the display. Never blocks.
    bool hasService(const QString& display) const { return m_controllable.contains(display); }
    // Why nothing is controllable, as far as the bus tells; ok after a scan with access.
    DdcAccess access() const { return m_access; }
    // Reads the display's level (0…1); `completion` runs on the main thread, with nothing
    // when there is no service or the monitor did not answer.
    void read(const QString& display, std::function<void(std::optional<double>)> completion);
    // Asks for a level (0…1); returns at once.
    void set(const QString& display, double level);

    // The "--ddc-probe" report on the real buses: what was found and why a display has no
    // control. Answers the exit status (0).
    static int probe(QTextStream& out);
    // The same on given parts (for tests).
    static int probe(QTextStream& out, DdcBus& bus, const QList<DdcDisplay>& displays);

    // Wire formats: the Get VCP 0x10 request, the Set VCP 0x10 message for a raw value, and
    // a Get VCP reply's current value and maximum (nothing when it is not a valid answer).
    struct VcpReading {
        int current = 0;
        int maximum = 0;
    };
    static QByteArray getRequest();
    static QByteArray setMessage(int value);
    static std::optional<VcpReading> parseReply(const QByteArray& reply);

signals:
    void servicesChanged();

private:
    struct Lane;
    void rescan();

    DdcQueue& m_queue;
    Scheduler& m_main;
    DisplayLister m_displays;
    std::shared_ptr<Lane> m_lane;
    QSet<QString> m_controllable;
    DdcAccess m_access = DdcAccess::ok;
    quint64 m_rescanGen = 0;
    bool m_reportedAccess = false;
};

} // namespace nimbrel
