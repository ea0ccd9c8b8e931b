/*
 * Sets and reads the brightness of external monitors over DDC/CI. Slow bus work is posted to a
 * queue, the lane, whose state lives in Lane; results return through toMain before they touch the
 * object's own fields or reach a caller. A scan pairs displays with bus ports by EDID, and both
 * reading and writing depend on that pairing, so a level set before the first scan is dropped.
 * Writes are paced per display and keep just the newest level. The probe runs the same scan and
 * read inline and prints what it finds.
 */
#include "app/SystemControls/QuickControls/DdcBrightness.h"

#include "app/SystemControls/QuickControls/DdcQueue.h"
#include "app/SystemControls/SystemControlsLog.h"
#include "platform/DdcBus/I2cDevDdcBus.h"
#include "platform/DdcBus/XOutputEdids.h"
#include "platform/Time/Scheduler.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// The part of the DDC/CI checksum shared by all set messages: 0x6E ^ 0x51 ^ 0x84 ^ 0x03 ^ 0x10 =
// 0xA8. The two addresses count although the message does not contain them; the value bytes are
// folded in later.
constexpr quint8 kSetChecksumFold = 0xA8;
constexpr int kReplyLength = 12;

// Recognises built-in panels by connector name, which the scan then skips: "eDP-1" matches, "DP-1"
// and "HDMI-1" do not.
bool internalName(const QString& name) {
    return name.startsWith(QLatin1String("eDP")) || name.startsWith(QLatin1String("LVDS")) ||
           name.startsWith(QLatin1String("DSI"));
}

// Two EDIDs name the same monitor when their base blocks agree (one side may carry
// extension blocks the other left out).
bool sameMonitor(const QByteArray& a, const QByteArray& b) {
    // A missing or truncated EDID matches nothing, so two displays without one are never taken for
    // the same monitor.
    if (a.size() < 128 || b.size() < 128)
        return false;
    return a.left(128) == b.left(128);
}

// Hashes the same 128 bytes that sameMonitor compares, so a display and its connector show equal
// marks in the log.
QString shortHash(const QByteArray& edid) {
    if (edid.isEmpty())
        return QStringLiteral("nil");
    return QString::fromLatin1(
        QCryptographicHash::hash(edid.left(128), QCryptographicHash::Sha1).toHex().left(12));
}

QString describeAccess(DdcAccess access) {
    switch (access) {
    case DdcAccess::ok:
        return QStringLiteral("ok");
    case DdcAccess::noBuses:
        return QStringLiteral("no connector reports a DDC bus");
    case DdcAccess::noI2cDev:
        return QStringLiteral("/dev/i2c-* missing (load the i2c-dev module: modprobe i2c-dev)");
    case DdcAccess::noPermission:
        return QStringLiteral("/dev/i2c-* not accessible (add yourself to the i2c group)");
    }
    return {};
}

} // namespace

// What lives on the lane; closures on the lane hold it weakly.
struct DdcBrightness::Lane {
    DdcBus& bus;
    DdcQueue& queue;
    // The port of each controllable display, by display id, as the last adopted scan found it.
    QMap<QString, DdcPort> services;
    QMap<QString, double> maxLevel;
    // Displays whose maximum could not be read: written on the usual scale of 100.
    QSet<QString> maxUnreadable;
    // Levels from 0 to 1 still waiting to be written. A newer one replaces the older, so a fast
    // drag does not pile up writes.
    QMap<QString, double> latest;
    // Displays whose drain chain is running. A second chain for the same display would break the
    // pacing between writes.
    QSet<QString> draining;

    Lane(DdcBus& b, DdcQueue& q) : bus(b), queue(q) {}

    // Sends the get request, waits, then reads the answer, because a monitor needs time to prepare
    // its reply. A failed write, a failed read and an unusable reply all cost one attempt. It
    // sleeps on the lane, so other work there waits meanwhile.
    std::optional<VcpReading> readLevel(const DdcPort& port) {
        for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
            const bool sent = bus.write(port, getRequest());
            queue.sleep(kPace);
            const auto reply = sent ? bus.read(port, kReplyLength) : std::nullopt;
            if (const auto reading = reply ? parseReply(*reply) : std::nullopt)
                return reading;
            queue.sleep(kPace);
        }
        return std::nullopt;
    }

    void learnMaximum(const QString& display, const VcpReading& reading) {
        // The floor of 1 keeps the divisor used by read() above zero. A later successful read also
        // ends the fallback to a scale of 100.
        maxLevel[display] = std::max(1.0, double(reading.maximum));
        maxUnreadable.remove(display);
    }

    struct ScanResult {
        QMap<QString, DdcPort> services;
        DdcAccess access = DdcAccess::ok;
        int externals = 0;
    };

    // Works out the pairing without changing the lane, so the probe can share it; rescan() stores
    // the outcome through adopt(). The log may be null.
    ScanResult scan(const QList<DdcDisplay>& displays, QStringList* log) {
        ScanResult result;
        result.access = bus.access();
        QList<DdcPort> ports = bus.ports();
        QList<DdcDisplay> externals;
        for (const DdcDisplay& d : displays) {
            if (d.builtIn)
                continue;
            externals.append(d);
            if (log)
                log->append(QStringLiteral("ddc: display %1 edid=%2").arg(d.id, shortHash(d.edid)));
        }
        result.externals = int(externals.size());
        if (externals.isEmpty()) {
            if (log)
                log->append(QStringLiteral("ddc: không có màn rời nào đang active"));
            return result;
        }
        for (const DdcPort& p : ports)
            if (log)
                log->append(QStringLiteral("ddc: node %1 bus=i2c-%2 edid=%3")
                                .arg(p.connector)
                                .arg(p.bus)
                                .arg(shortHash(p.edid)));
        // Without access the pairing stays empty, and adopting it withdraws control from displays
        // that had it before.
        if (result.access == DdcAccess::ok) {
            // By identity only: a display whose EDID no connector shares stays without control.
            for (const DdcDisplay& d : externals) {
                const auto it = std::find_if(ports.begin(), ports.end(), [&](const DdcPort& p) {
                    return sameMonitor(p.edid, d.edid);
                });
                if (it == ports.end()) {
                    if (log)
                        log->append(QStringLiteral("ddc: display %1: no connector with its EDID")
                                        .arg(d.id));
                    continue;
                }
                result.services.insert(d.id, *it);
                // Each port is given out once, so two monitors with identical base blocks end up
                // on two different ports instead of sharing the first.
                ports.erase(it);
            }
        }
        if (log)
            log->append(QStringLiteral("ddc: ghép được %1/%2 màn rời")
                            .arg(result.services.size())
                            .arg(externals.size()));
        return result;
    }

    // What was learnt about a maximum survives a rescan while the display stays paired, and is
    // forgotten once it is not.
    void adopt(const QMap<QString, DdcPort>& result) {
        services = result;
        for (auto it = maxLevel.begin(); it != maxLevel.end();)
            it = result.contains(it.key()) ? std::next(it) : maxLevel.erase(it);
        for (auto it = maxUnreadable.begin(); it != maxUnreadable.end();)
            it = result.contains(*it) ? std::next(it) : maxUnreadable.erase(it);
    }

    // Writes the waiting level, then calls itself again after kPace until nothing waits. If 0.2 is
    // written at once and 0.5 and 0.8 arrive during the pause, the next step writes 0.8 and 0.5 is
    // skipped. The step after that finds nothing and ends the chain, so a later set() starts a new
    // one.
    void drain(const std::shared_ptr<Lane>& self, const QString& display) {
        const auto pending = latest.find(display);
        if (pending == latest.end()) {
            draining.remove(display);
            return;
        }
        const double level = *pending;
        latest.erase(pending);
        if (const auto service = services.find(display); service != services.end()) {
            // The maximum is learnt before the first write: monitors differ (100 is common,
            // not universal), and a guess would set a wrong level.
            if (!maxLevel.contains(display) && !maxUnreadable.contains(display)) {
                if (const auto reading = readLevel(*service))
                    learnMaximum(display, *reading);
                else
                    maxUnreadable.insert(display);
            }
            const double m = maxLevel.value(display, 100.0);
            // A level of 0.35 on a maximum of 80 is sent as 28; with the maximum unreadable it is
            // sent as 35.
            bus.write(*service, setMessage(int(std::lround(m * level))));
        }
        // A waiting step must not keep the lane alive: once its owner is gone the lock fails and
        // the chain stops.
        const std::weak_ptr<Lane> weak = self;
        queue.after(kPace, [weak, display] {
            if (const auto lane = weak.lock())
                lane->drain(lane, display);
        });
    }
};

// The lane keeps references to the bus and the queue, so both must outlive it.
DdcBrightness::DdcBrightness(DdcBus& bus, DdcQueue& queue, Scheduler& mainScheduler,
                             DisplayLister displays, QObject* parent)
    : QObject(parent), m_queue(queue), m_main(mainScheduler), m_displays(std::move(displays)),
      m_lane(std::make_shared<Lane>(bus, queue)) {}

DdcBrightness::~DdcBrightness() = default;

// The DDC/CI request for VCP code 0x10, brightness, with its checksum as the last byte. It never
// varies, hence the constant.
QByteArray DdcBrightness::getRequest() {
    return QByteArray::fromHex("820110ac");
}

// The value goes out high byte first. For 300, which is 0x012C, the bytes are 0x01 and 0x2C and
// the checksum is 0x01 ^ 0x2C ^ 0xA8 = 0x85.
QByteArray DdcBrightness::setMessage(int value) {
    const auto clamped = quint16(std::clamp(value, 0, 0xFFFF));
    const auto high = quint8(clamped >> 8);
    const auto low = quint8(clamped & 0xFF);
    QByteArray message;
    message.append(char(0x84)).append(char(0x03)).append(char(0x10));
    message.append(char(high)).append(char(low)).append(char(high ^ low ^ kSetChecksumFold));
    return message;
}

std::optional<DdcBrightness::VcpReading> DdcBrightness::parseReply(const QByteArray& reply) {
    // Ten bytes are needed because the last word read ends at index 9. Bytes 2 and 4 must mark a
    // VCP reply about code 0x10, so an answer to something else is refused.
    if (reply.size() < 10 || quint8(reply[2]) != 0x02 || quint8(reply[4]) != 0x10)
        return std::nullopt;
    auto word = [&reply](int at) {
        return (int(quint8(reply[at])) << 8) | int(quint8(reply[at + 1]));
    };
    // The maximum comes before the current value in the reply: bytes 6 to 9 of 00 64 00 32 mean 50
    // out of 100. A maximum of zero is no usable scale and counts as a failed read.
    const VcpReading reading{word(8), word(6)};
    if (reading.maximum == 0)
        return std::nullopt;
    return reading;
}

void DdcBrightness::start() {
    rescan();
}

void DdcBrightness::scheduleRescan() {
    // Each call outdates the earlier ones, so a burst of screen changes leads to one rescan,
    // kRescanDelay after the last of them.
    const quint64 gen = ++m_rescanGen;
    QPointer<DdcBrightness> self(this);
    m_main.after(kRescanDelay, [self, gen] {
        if (self && self->m_rescanGen == gen)
            self->rescan();
    });
}

void DdcBrightness::rescan() {
    // The displays are listed here, on the caller's thread, and handed over as a copy, since Qt's
    // screens belong to the GUI thread and not to the lane.
    const QList<DdcDisplay> displays = m_displays ? m_displays() : QList<DdcDisplay>();
    const std::weak_ptr<Lane> weak = m_lane;
    QPointer<DdcBrightness> self(this);
    DdcQueue* queue = &m_queue;
    m_queue.post([weak, self, queue, displays] {
        const auto lane = weak.lock();
        if (!lane)
            return;
        const auto result = lane->scan(displays, nullptr);
        lane->adopt(result.services);
        QSet<QString> keys;
        for (auto it = result.services.begin(); it != result.services.end(); ++it)
            keys.insert(it.key());
        const DdcAccess access = result.access;
        const int externals = result.externals;
        queue->toMain([self, keys, access, externals] {
            if (!self)
                return;
            // Compared before the fields are overwritten, so listeners hear only of a real change
            // in the set of displays or in access.
            const bool changed = keys != self->m_controllable || access != self->m_access;
            self->m_controllable = keys;
            self->m_access = access;
            // Said once: without the module or the permission no monitor can be reached.
            if (externals > 0 && access != DdcAccess::ok && access != DdcAccess::noBuses &&
                !self->m_reportedAccess) {
                self->m_reportedAccess = true;
                qCWarning(lcSystemControls, "⚠️ DDC: external brightness unavailable: %s",
                          qPrintable(describeAccess(access)));
            }
            if (changed)
                emit self->servicesChanged();
        });
    });
}

// The completion gets nothing when the display is not paired or does not answer, and is not called
// at all once this object is gone. A reading of 30 on a maximum of 120 arrives as 0.25.
void DdcBrightness::read(const QString& display,
                         std::function<void(std::optional<double>)> completion) {
    const std::weak_ptr<Lane> weak = m_lane;
    DdcQueue* queue = &m_queue;
    QPointer<DdcBrightness> self(this);
    m_queue.post([weak, queue, self, display, completion = std::move(completion)] {
        std::optional<double> level;
        if (const auto lane = weak.lock()) {
            if (const auto service = lane->services.find(display);
                service != lane->services.end()) {
                if (const auto reading = lane->readLevel(*service)) {
                    lane->learnMaximum(display, *reading);
                    level = std::clamp(double(reading->current) / lane->maxLevel.value(display),
                                       0.0, 1.0);
                }
            }
        }
        queue->toMain([self, completion, level] {
            if (self && completion)
                completion(level);
        });
    });
}

void DdcBrightness::set(const QString& display, double level) {
    // Clamping alone would let NaN through, so a level that is not finite becomes 0 first.
    const double clamped = std::clamp(std::isfinite(level) ? level : 0.0, 0.0, 1.0);
    const std::weak_ptr<Lane> weak = m_lane;
    m_queue.post([weak, display, clamped] {
        const auto lane = weak.lock();
        if (!lane)
            return;
        lane->latest[display] = clamped;
        // A running chain picks up the new level at its next step; only an idle display needs one
        // started.
        if (!lane->draining.contains(display)) {
            lane->draining.insert(display);
            lane->drain(lane, display);
        }
    });
}

// Runs on the caller's thread and blocks through the real pauses between requests. It asks for the
// level but sets none, so the picture does not change.
int DdcBrightness::probe(QTextStream& out, DdcBus& bus, const QList<DdcDisplay>& displays) {
    InlineDdcQueue queue(nullptr, /*realSleep=*/true);
    Lane lane(bus, queue);
    out << "== DDC probe ==\n";
    out << "bus: " << describeAccess(bus.access()) << "\n";
    QStringList log;
    const auto result = lane.scan(displays, &log);
    for (const QString& line : log)
        out << line << "\n";
    if (result.services.isEmpty())
        out << "-> KHÔNG có màn rời điều khiển được (cắm màn trực tiếp / bật DDC-CI trong menu OSD "
               "rồi chạy lại)\n";
    for (auto it = result.services.begin(); it != result.services.end(); ++it) {
        if (const auto reading = lane.readLevel(*it))
            out << "display " << it.key() << ": brightness " << reading->current << "/"
                << reading->maximum << " " << QString(QChar(0x2705)) << "\n";
        else
            out << "display " << it.key()
                << ": đọc VCP 0x10 FAIL (có thể màn chỉ cho GHI — cứ thử kéo cung trên đảo)\n";
    }
    out.flush();
    return 0;
}

namespace {

QList<DdcDisplay> systemDisplays() {
    QList<DdcDisplay> list;
    // Screens of another platform (offscreen) are no monitors.
    if (QGuiApplication::platformName() != u"xcb")
        return list;
    // A screen without a known EDID gets an empty one. It still counts as external unless its name
    // says otherwise, but is paired with no port.
    const QMap<QString, QByteArray> edids = xOutputEdids();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QString name = screen->name();
        list.append(DdcDisplay{name, edids.value(name), internalName(name)});
    }
    return list;
}

} // namespace

int DdcBrightness::probe(QTextStream& out) {
    I2cDevDdcBus bus;
    return probe(out, bus, systemDisplays());
}

DdcBrightness* DdcBrightness::shared() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // The bus and the queue come first because the instance is built on references to them. No
    // scan happens here: displays become controllable after start() or a screen change.
    static DdcBus* const bus = new I2cDevDdcBus();
    static DdcQueue* const queue = new ThreadDdcQueue(QCoreApplication::instance());
    static DdcBrightness* const instance = [] {
        auto* ddc = new DdcBrightness(*bus, *queue, Scheduler::main(), &systemDisplays);
        auto rescan = [ddc] {
            ddc->scheduleRescan();
        };
        // Screen signals exist only in a GUI application; under a plain core application nothing
        // triggers a rescan by itself.
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QObject::connect(app, &QGuiApplication::screenAdded, ddc, rescan);
            QObject::connect(app, &QGuiApplication::screenRemoved, ddc, rescan);
            QObject::connect(app, &QGuiApplication::primaryScreenChanged, ddc, rescan);
        }
        return ddc;
    }();
    return instance;
}

} // namespace nimbrel
