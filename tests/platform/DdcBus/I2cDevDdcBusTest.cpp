// The DRM connectors and their DDC buses on a sysfs fixture: which monitors are offered and
// why none can be reached.
#include "platform/DdcBus/I2cDevDdcBus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace nimbrel;

namespace {

// Makes the parent folders too, so writing a connector's first file also creates its directory.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two temporary folders stand in for the sysfs connector directory and /dev. A connector and its
// device node are made separately, so a test can have one without the other.
class I2cDevDdcBusTest : public ::testing::Test {
protected:
    // card0-<name>, with a DDC link to i2c-<bus> when bus >= 0.
    void connector(const QString& name, const char* status, int bus, const QByteArray& edid) {
        const QString dir = sys.path() + "/card0-" + name;
        writeFile(dir + "/status", QByteArray(status) + "\n");
        writeFile(dir + "/edid", edid);
        // The link's target is never created. The bus number can be learned only from the target's
        // name, i2c-5 for bus 5.
        if (bus >= 0)
            QFile::link(sys.path() + "/../i2c-" + QString::number(bus), dir + "/ddc");
    }
    void device(int bus, int mode) {
        const QString path = dev.path() + "/i2c-" + QString::number(bus);
        writeFile(path, "");
        ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
    }

    QTemporaryDir sys;
    QTemporaryDir dev;
};

TEST_F(I2cDevDdcBusTest, OffersConnectedExternalMonitorsWithTheirEdid) {
    // Each connector but DP-1 misses one condition: eDP-1 is a built-in panel, HDMI-A-1 has
    // nothing connected and DP-2 has no DDC link.
    connector("eDP-1", "connected", 1, "panel");
    connector("DP-1", "connected", 5, "monitor-a");
    connector("HDMI-A-1", "disconnected", 6, "");
    connector("DP-2", "connected", -1, "no-ddc");
    writeFile(sys.path() + "/version", "x"); // not a connector
    I2cDevDdcBus bus(sys.path(), dev.path());
    const QList<DdcPort> ports = bus.ports();
    // An assertion that ends the test, because ports[0] is read next.
    ASSERT_EQ(ports.size(), 1);
    EXPECT_EQ(ports[0].connector, QStringLiteral("DP-1"));
    EXPECT_EQ(ports[0].bus, 5);
    EXPECT_EQ(ports[0].edid, QByteArray("monitor-a"));
}

// One bus object is asked again after each change to the fixture, so its answer must follow the
// files as they are now, not as they were at construction.
TEST_F(I2cDevDdcBusTest, SaysWhyTheBusesCannotBeReached) {
    I2cDevDdcBus bus(sys.path(), dev.path());
    EXPECT_EQ(bus.access(), DdcAccess::noBuses);
    connector("DP-1", "connected", 5, "monitor-a");
    EXPECT_EQ(bus.access(), DdcAccess::noI2cDev) << "no /dev/i2c-5: module not loaded";
    device(5, 0600);
    EXPECT_EQ(bus.access(), DdcAccess::ok);
    EXPECT_FALSE(bus.read(DdcPort{QStringLiteral("DP-1"), 5, {}, false}, 12))
        << "a plain file is no I2C adapter";
}

TEST_F(I2cDevDdcBusTest, AnAdapterTheUserMayNotOpenIsNoPermission) {
    // Root opens files whatever their mode, so the mode 0 node below would count as reachable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    I2cDevDdcBus bus(sys.path(), dev.path());
    connector("DP-1", "connected", 5, "monitor-a");
    device(5, 0);
    EXPECT_EQ(bus.access(), DdcAccess::noPermission);
    ::chmod(QFile::encodeName(dev.path() + "/i2c-5").constData(), 0600);
    EXPECT_EQ(bus.access(), DdcAccess::ok);
}

} // namespace
