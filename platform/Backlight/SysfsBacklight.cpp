/*
 * Picks one backlight directory under the root at construction, then reads its level from sysfs
 * files and changes it through an asynchronous logind call. Reading and setting both fetch the
 * maximum again, so a level is a fraction of what the device reports at that moment. Without a
 * chosen device read() gives nothing and set() returns before it touches the bus.
 */
#include "platform/Backlight/SysfsBacklight.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcBacklight, "nimbrel.backlight")

namespace nimbrel {

namespace {

constexpr qint64 kMaxSmallFile = 64;

// Missing, unreadable and empty files all give an empty array, which toLongLong() later rejects as
// a number.
QByteArray readSmall(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kMaxSmallFile).trimmed();
}

int typeRank(const QByteArray& type) {
    if (type == "firmware")
        return 0;
    if (type == "platform")
        return 1;
    if (type == "raw")
        return 2;
    // An unknown or missing type still ranks below the starting best of 4, so such a device is
    // taken when nothing better exists.
    return 3;
}

} // namespace

SysfsBacklight::SysfsBacklight(QString root, QDBusConnection bus)
    : m_root(std::move(root)), m_bus(std::move(bus)) {
    QDir dir(m_root);
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    std::sort(names.begin(), names.end());
    int best = 4;
    for (const QString& name : names) {
        const int rank = typeRank(readSmall(dir.filePath(name) + QStringLiteral("/type")));
        const auto max = [&]() -> qint64 {
            bool ok = false;
            const qint64 v =
                readSmall(dir.filePath(name) + QStringLiteral("/max_brightness")).toLongLong(&ok);
            return ok ? v : 0;
        }();
        // The strict comparison keeps the first name within a type: a second raw device fails 2 <
        // 2 and is passed over.
        if (max > 0 && rank < best) {
            best = rank;
            m_device = name;
        }
    }
    if (m_device.isEmpty())
        qCInfo(lcBacklight, "Backlight: no panel backlight; brightness controls hidden");
    else
        qCInfo(lcBacklight, "Backlight: using %s", qPrintable(m_device));
}

SysfsBacklight::~SysfsBacklight() {
    *m_alive = false;
}

std::optional<qint64> SysfsBacklight::readNumber(const QString& file) const {
    if (m_device.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v =
        readSmall(m_root + QLatin1Char('/') + m_device + QLatin1Char('/') + file).toLongLong(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

bool SysfsBacklight::available() {
    return !m_device.isEmpty();
}

std::optional<double> SysfsBacklight::read() {
    const auto max = readNumber(QStringLiteral("max_brightness"));
    // The level the hardware really has; "brightness" is only what was last asked for.
    auto value = readNumber(QStringLiteral("actual_brightness"));
    if (!value)
        value = readNumber(QStringLiteral("brightness"));
    if (!max || *max <= 0 || !value)
        return std::nullopt;
    return std::clamp(double(*value) / double(*max), 0.0, 1.0);
}

quint32 SysfsBacklight::rawValue(double level, qint64 maximum) {
    // std::clamp lets NaN through and llround has no defined result for it, so non-finite levels
    // become 0, infinity included. With a maximum of 937, level 0.5 gives 468.5, which rounds to
    // 469.
    const double clamped = std::clamp(std::isfinite(level) ? level : 0.0, 0.0, 1.0);
    return quint32(std::llround(clamped * double(std::max<qint64>(maximum, 0))));
}

void SysfsBacklight::set(double level) {
    const auto max = readNumber(QStringLiteral("max_brightness"));
    if (!max || *max <= 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << m_device << rawValue(level, *max);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000));
    // The watcher is its own context object, so the lambda can run after this backlight is
    // destroyed. Its copy of the shared pointer keeps the flag readable, and *alive has to be
    // tested before m_warned, a member.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, alive = m_alive](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         if (!*alive || !w->isError() || m_warned)
                             return;
                         m_warned = true;
                         qCWarning(lcBacklight, "⚠️ Backlight: logind refused the change: %s",
                                   qPrintable(w->error().name()));
                     });
}

} // namespace nimbrel
