#include "platform/PowerSource/SysfsPowerSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// Attributes are a number or a word; anything longer is not what we look for.
constexpr qint64 kMaxAttributeBytes = 128;
// A machine has a handful of supplies; a folder with hundreds is not the kernel's.
constexpr int kMaxSupplies = 64;

std::optional<QString> attribute(const QDir& supply, const char* name) {
    QFile file(supply.filePath(QString::fromLatin1(name)));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromLatin1(file.read(kMaxAttributeBytes)).trimmed();
}

std::optional<qint64> number(const QDir& supply, const char* name) {
    const auto text = attribute(supply, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// One battery's level as a pair of amounts, so several batteries add up by capacity.
struct Level {
    enum class Unit { Energy, Charge, Percent } unit;
    double now;
    double full;
};

std::optional<Level> levelOf(const QDir& battery) {
    const auto pair = [&](const char* nowName, const char* fullName,
                          Level::Unit unit) -> std::optional<Level> {
        const auto now = number(battery, nowName);
        const auto full = number(battery, fullName);
        if (!now || !full || *full <= 0 || *now < 0)
            return std::nullopt;
        return Level{unit, double(*now), double(*full)};
    };
    if (auto energy = pair("energy_now", "energy_full", Level::Unit::Energy))
        return energy;
    if (auto charge = pair("charge_now", "charge_full", Level::Unit::Charge))
        return charge;
    if (const auto capacity = number(battery, "capacity"); capacity && *capacity >= 0)
        return Level{Level::Unit::Percent, double(*capacity), 100.0};
    return std::nullopt;
}

int combinedPercent(const std::vector<Level>& levels) {
    const bool sameUnit = std::all_of(levels.begin(), levels.end(), [&](const Level& l) {
        return l.unit == levels.front().unit;
    });
    double fraction = 0;
    if (sameUnit) {
        double now = 0, full = 0;
        for (const Level& l : levels) {
            now += l.now;
            full += l.full;
        }
        fraction = now / full;
    } else {
        // Energy and charge do not add up; each battery then counts the same.
        for (const Level& l : levels)
            fraction += l.now / l.full;
        fraction /= double(levels.size());
    }
    // Worn cells often report a little more than their last full charge.
    return int(std::lround(std::clamp(fraction * 100.0, 0.0, 100.0)));
}

} // namespace

SysfsPowerSource::SysfsPowerSource(QString root, QObject* parent)
    : PowerSource(parent), m_root(std::move(root)) {}

std::optional<BatteryReading> SysfsPowerSource::read() const {
    const QDir root(m_root);
    // Entries in the real folder are symbolic links to the devices' folders.
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);

    std::vector<Level> levels;
    bool charging = false;
    bool statusSaysPowered = false;
    bool adapterKnown = false;
    bool adapterOnline = false;

    for (const QString& name : names.mid(0, kMaxSupplies)) {
        const QDir supply(root.filePath(name));
        const QString type = attribute(supply, "type").value_or(QString());
        if (type == QLatin1String("Mains") || type.startsWith(QLatin1String("USB"))) {
            if (const auto online = number(supply, "online")) {
                adapterKnown = true;
                adapterOnline = adapterOnline || *online > 0;
            }
            continue;
        }
        if (type != QLatin1String("Battery"))
            continue;
        // Mice, keyboards and headsets report their batteries here too, scoped "Device".
        if (attribute(supply, "scope") == QStringLiteral("Device"))
            continue;
        // An empty battery bay.
        if (number(supply, "present") == 0)
            continue;
        const auto level = levelOf(supply);
        if (!level)
            continue;
        levels.push_back(*level);
        const QString status = attribute(supply, "status").value_or(QString());
        if (status == QLatin1String("Charging"))
            charging = true;
        if (status == QLatin1String("Full") || status == QLatin1String("Not charging"))
            statusSaysPowered = true;
    }

    if (levels.empty())
        return std::nullopt;
    BatteryReading reading;
    reading.percent = combinedPercent(levels);
    reading.charging = charging;
    // A battery taking charge has power from somewhere. "Full" and "Not charging" mean
    // mains power only where no adapter says otherwise: some firmware keeps "Full" for a
    // while after the cable is pulled.
    reading.plugged = adapterOnline || charging || (!adapterKnown && statusSaysPowered);
    return reading;
}

} // namespace nimbrel
