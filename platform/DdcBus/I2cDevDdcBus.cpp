/*
 * Finds monitors that can be controlled over DDC by walking the connector entries under m_sysRoot,
 * and exchanges raw messages with them through the i2c device nodes under m_devRoot. scan() turns
 * each connected entry with a usable bus link into a DdcPort; ports() drops the internal panels,
 * and access() judges the device nodes of what remains. write() and read() need only the port's
 * bus number, and open and close the node on each call, so no descriptor or bus state is kept
 * between calls. Failures come back as false, nullopt or an empty list.
 */
#include "platform/DdcBus/I2cDevDdcBus.h"

#include "platform/DdcBus/DdcBusLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDdcBus, "nimbrel.ddc")

namespace nimbrel {

namespace {

// EDIDs are 128 bytes a block, at most a few blocks; anything larger is not one.
constexpr qint64 kMaxEdidBytes = 32 * 1024;
constexpr qint64 kMaxStatusBytes = 64;

// A missing path, a directory and a file that cannot be opened all give an empty array, so callers
// cannot tell them from an empty file. A file longer than `cap` is cut there, not refused.
QByteArray readSmallFile(const QString& path, qint64 cap) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(cap);
}

// "card0-DP-1" → "DP-1"; an entry without the card prefix is no connector.
QString connectorName(const QString& entry) {
    // The first dash is the one that counts, since connector names contain dashes themselves:
    // "card0-HDMI-A-1" gives "HDMI-A-1", while a plain "card0" has none and gives an empty name.
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    if (!entry.startsWith(QLatin1String("card")) || dash < 0)
        return {};
    return entry.mid(dash + 1);
}

bool isInternalConnector(const QString& name) {
    return name.startsWith(QLatin1String("eDP")) || name.startsWith(QLatin1String("LVDS")) ||
           name.startsWith(QLatin1String("DSI"));
}

// The bus number of an "i2c-N" link target, -1 otherwise.
int busNumberOf(const QString& target) {
    const QString base = QFileInfo(target).fileName();
    if (!base.startsWith(QLatin1String("i2c-")))
        return -1;
    bool ok = false;
    // The whole rest must be a number: "i2c-7" gives 7, while "i2c-" and "i2c-7x" leave `ok` false
    // and give -1.
    const int n = base.mid(4).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

// Closes the descriptor however the transfer ends.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

I2cDevDdcBus::I2cDevDdcBus(QString sysRoot, QString devRoot)
    : m_sysRoot(std::move(sysRoot)), m_devRoot(std::move(devRoot)) {}

QString I2cDevDdcBus::devicePath(int bus) const {
    return m_devRoot + QStringLiteral("/i2c-") + QString::number(bus);
}

QList<DdcPort> I2cDevDdcBus::scan() const {
    QList<DdcPort> found;
    QDir dir(m_sysRoot);
    QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    // Plain string order decides the order of the ports, so "card0-DP-10" comes before
    // "card0-DP-2".
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries) {
        const QString name = connectorName(entry);
        if (name.isEmpty())
            continue;
        const QString base = dir.filePath(entry);
        const QByteArray status = readSmallFile(base + QStringLiteral("/status"), kMaxStatusBytes);
        // The file ends in a newline, hence the trim. The comparison is exact because
        // "disconnected" contains the wanted word too.
        if (status.trimmed() != "connected")
            continue;
        const QFileInfo ddc(base + QStringLiteral("/ddc"));
        // exists() follows links and is false for a dangling one. Such a link is still accepted,
        // as only the name of its target is needed for the bus number.
        if (!ddc.isSymLink() && !ddc.exists())
            continue;
        const int bus = busNumberOf(ddc.symLinkTarget().isEmpty() ? ddc.absoluteFilePath()
                                                                  : ddc.symLinkTarget());
        if (bus < 0)
            continue;
        // An unreadable EDID does not drop the port; it is listed with an empty one.
        found.append(DdcPort{name, bus,
                             readSmallFile(base + QStringLiteral("/edid"), kMaxEdidBytes),
                             isInternalConnector(name)});
    }
    return found;
}

QList<DdcPort> I2cDevDdcBus::ports() {
    QList<DdcPort> external;
    for (const DdcPort& port : scan())
        if (!port.internal)
            external.append(port);
    return external;
}

// One external port whose node can be read and written is enough for ok. Otherwise the answer
// tells nodes that exist but are closed to this user (noPermission) from nodes that are absent
// altogether (noI2cDev).
DdcAccess I2cDevDdcBus::access() {
    const QList<DdcPort> all = ports();
    if (all.isEmpty())
        return DdcAccess::noBuses;
    bool anyDevice = false;
    for (const DdcPort& port : all) {
        const QByteArray path = QFile::encodeName(devicePath(port.bus));
        if (::access(path.constData(), F_OK) != 0)
            continue;
        anyDevice = true;
        if (::access(path.constData(), R_OK | W_OK) == 0)
            return DdcAccess::ok;
    }
    return anyDevice ? DdcAccess::noPermission : DdcAccess::noI2cDev;
}

bool I2cDevDdcBus::write(const DdcPort& port, const QByteArray& message) {
    if (port.bus < 0)
        return false;
    const Fd fd(::open(QFile::encodeName(devicePath(port.bus)).constData(), O_RDWR | O_CLOEXEC));
    // The slave address belongs to this open descriptor, so it has to be set again after every
    // open, before any transfer.
    if (fd.get() < 0 || ::ioctl(fd.get(), I2C_SLAVE, kMonitorAddress) < 0)
        return false;
    QByteArray packet;
    packet.reserve(message.size() + 1);
    packet.append(char(kSourceAddress));
    packet.append(message);
    // One write() call is one I2C transfer, so the source address and the message must go out in a
    // single buffer. A short write counts as failure.
    return ::write(fd.get(), packet.constData(), size_t(packet.size())) == packet.size();
}

std::optional<QByteArray> I2cDevDdcBus::read(const DdcPort& port, int length) {
    // Lengths from 1 to 64 are accepted; the check also keeps the later conversion to size_t from
    // seeing a negative number.
    if (port.bus < 0 || length <= 0 || length > 64)
        return std::nullopt;
    const Fd fd(::open(QFile::encodeName(devicePath(port.bus)).constData(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0 || ::ioctl(fd.get(), I2C_SLAVE, kMonitorAddress) < 0)
        return std::nullopt;
    QByteArray buffer(length, '\0');
    // A partial answer is dropped whole, so a caller that gets a value has exactly `length` bytes.
    if (::read(fd.get(), buffer.data(), size_t(length)) != length)
        return std::nullopt;
    return buffer;
}

} // namespace nimbrel
