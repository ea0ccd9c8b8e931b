/*
 * Answers SMC commands for the charge-inhibit key by reading and writing the charge_behaviour
 * attribute of the machine's batteries. The constructor lists the supplies, filters them and keeps
 * an open directory descriptor for those that qualify. call() then checks the key and hands reads
 * to readValue and writes to writeValue, which go through those descriptors. If no battery
 * qualified, the key is answered as not found.
 */
#include "NBSMCLib/SysfsSMCConnection.h"

#include "NBSMCLib/ChargeBehaviour.h"
#include "NBSMCLib/SMC.h"

#include <algorithm>
#include <string>

namespace nimbrel {

namespace {

constexpr const char* kChargeBehaviour = "charge_behaviour";
// More supplies than any machine has; keeps a strange tree from costing much.
constexpr std::size_t kMaxSupplies = 64;
// Result byte for a command the key cannot carry out (bad size, value or state).
constexpr std::uint8_t kCommandFailed = 0x85;

// Reads the attribute anew on every call, so the active word is the current one. A missing file
// and text that does not parse both give none.
std::optional<ChargeBehaviour> chargeBehaviour(int battery) {
    const std::optional<std::string> text = sysfs::readAttribute(battery, kChargeBehaviour);
    if (!text)
        return std::nullopt;
    return parseChargeBehaviour(*text);
}

bool isSystemBattery(int supply) {
    const std::optional<std::string> type = sysfs::readAttribute(supply, "type");
    if (!type || sysfs::trimmed(*type) != "Battery")
        return false;
    // Older kernels have no scope attribute; its absence means a system battery.
    const std::optional<std::string> scope = sysfs::readAttribute(supply, "scope");
    return !scope || sysfs::trimmed(*scope) != "Device";
}

bool offersInhibit(int battery) {
    const std::optional<ChargeBehaviour> behaviour = chargeBehaviour(battery);
    // writeValue may write either word, so a battery that lacks one of them is not used.
    return behaviour && behaviour->offers(ChargeBehaviour::autoCharge) &&
           behaviour->offers(ChargeBehaviour::inhibitCharge);
}

} // namespace

bool isPlainSupplyName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.' || name.front() == '-')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == ':' || c == '+' || c == '-';
    });
}

SysfsSMCConnection::SysfsSMCConnection(const std::filesystem::path& root) {
    const std::optional<std::filesystem::path> base = sysfs::resolve(root);
    // batteries_ stays empty, so call() reports the key as not found.
    if (!base)
        return;
    const std::filesystem::path devices = *base / "sys" / "devices";

    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(*base / "sys" / "class" / "power_supply", ec);
    // An error, including a missing power_supply directory, ends the listing with the names
    // gathered so far. Only accepted names count towards the limit.
    for (; !ec && it != std::filesystem::directory_iterator() && names.size() < kMaxSupplies;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (isPlainSupplyName(name))
            names.push_back(std::move(name));
    }
    // Directory order is arbitrary; keep runs reproducible.
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        // The class entries are symbolic links into sys/devices; they are resolved first because
        // openDirectory refuses a link in last place.
        const std::optional<std::filesystem::path> real =
            sysfs::resolve(*base / "sys" / "class" / "power_supply" / name);
        if (!real || !sysfs::isInside(*real, devices))
            continue;
        std::optional<sysfs::FileDescriptor> supply = sysfs::openDirectory(*real);
        // The checks use the descriptor that is kept, so they concern the same directory as later
        // reads and writes.
        if (!supply || !isSystemBattery(supply->get()) || !offersInhibit(supply->get()))
            continue;
        batteries_.push_back(std::move(*supply));
    }
}

std::optional<SMCParam> SysfsSMCConnection::call(const SMCParam& request) {
    SMCParam answer;
    answer.key = request.key;
    if (request.key != fourcc(SMC::chargeInhibitKey) || batteries_.empty()) {
        answer.result = kSMCKeyNotFound;
        return answer;
    }
    switch (request.command) {
    case SMCParam::KeyInfo:
        answer.keyInfo.dataSize = 1;
        answer.keyInfo.dataType = fourcc("ui8 ");
        return answer;
    case SMCParam::ReadKey:
        if (request.keyInfo.dataSize == 1) {
            // No value, as when a battery is in force-discharge, leaves the switch and ends in
            // kCommandFailed.
            if (const std::optional<std::uint8_t> value = readValue()) {
                answer.keyInfo.dataSize = 1;
                answer.bytes[0] = *value;
                return answer;
            }
        }
        break;
    case SMCParam::WriteKey:
        if (request.keyInfo.dataSize == 1 && writeValue(request.bytes[0]))
            return answer;
        break;
    default:
        break;
    }
    answer.result = kCommandFailed;
    return answer;
}

std::optional<std::uint8_t> SysfsSMCConnection::readValue() const {
    // Holds until a battery on auto is found: one inhibited and one on auto read as 0. An empty
    // list would give 1, but call() has answered before that.
    bool allInhibited = true;
    for (const sysfs::FileDescriptor& battery : batteries_) {
        const std::optional<ChargeBehaviour> behaviour = chargeBehaviour(battery.get());
        // Another active behaviour (force-discharge) is neither value.
        if (!behaviour || !behaviour->active)
            return std::nullopt;
        if (*behaviour->active == ChargeBehaviour::autoCharge)
            allInhibited = false;
        else if (*behaviour->active != ChargeBehaviour::inhibitCharge)
            return std::nullopt;
    }
    return allInhibited ? 1 : 0;
}

bool SysfsSMCConnection::writeValue(std::uint8_t value) const {
    // Refused before any battery is touched.
    if (value > 1)
        return false;
    const std::string_view token =
        value == 1 ? ChargeBehaviour::inhibitCharge : ChargeBehaviour::autoCharge;
    bool ok = true;
    // The write stands left of &&, so a failure does not keep later batteries from being written;
    // false can therefore mean that some took the new token.
    for (const sysfs::FileDescriptor& battery : batteries_)
        ok = sysfs::writeAttribute(battery.get(), kChargeBehaviour, token) && ok;
    return ok;
}

} // namespace nimbrel
