// The Linux stand-in for the controller and the helper's machine backend, against a fixture
// tree in a temporary directory.
#include "NBSMCLib/SMC.h"
#include "NBSMCLib/SysfsSMCConnection.h"
#include "nbsmc/SystemBackend.h"
#include "tests/NBSMC/SysfsTree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nimbrel;
using nimbrel::test::behaviours;
using nimbrel::test::SysfsTree;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view CHTE = SMC::chargeInhibitKey;

// Each of these three helpers opens its own connection, so it sees the tree as it stands at the
// time of the call, including batteries added since the last one.
std::optional<std::uint32_t> keySize(const SysfsTree& tree) {
    SysfsSMCConnection connection(tree.root());
    return SMC::keySize(connection, CHTE);
}

std::optional<std::uint32_t> read(const SysfsTree& tree) {
    SysfsSMCConnection connection(tree.root());
    return SMC::readUInt(connection, CHTE);
}

bool write(const SysfsTree& tree, std::uint32_t value) {
    SysfsSMCConnection connection(tree.root());
    return SMC::writeUInt(connection, CHTE, value);
}

// A fixture file is not a kernel attribute: a write replaces its first bytes only.
bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A supply counts when its type is Battery, its scope is absent or System, its name is plain, and
// its charge_behaviour parses and offers inhibit-charge. Its class entry also has to be a link
// that ends inside the devices directory. Apart from the missing class directory, each negative
// case breaks one of these conditions, so a failure points to the check involved.
TEST(SysfsBatteryDiscovery, OnlyPlainSystemBatteriesWithChargeControl) {
    struct Case {
        const char* name;
        std::function<void(SysfsTree&)> build;
        bool found;
    };
    const Case cases[] = {
        {"battery without scope", [](SysfsTree& t) { t.addBattery("BAT0"); }, true},
        {"system scope", [](SysfsTree& t) { t.write(t.addBattery("BAT0") / "scope", "System\n"); },
         true},
        {"device scope (a mouse)",
         [](SysfsTree& t) { t.write(t.addBattery("hid-mouse-battery") / "scope", "Device\n"); },
         false},
        {"mains supply",
         [](SysfsTree& t) {
             // The charge_behaviour is valid here, so the type alone has to rule this supply out.
             t.addSupply("AC", {{"type", "Mains\n"}, {"charge_behaviour", behaviours("auto")}});
         },
         false},
        {"no charge_behaviour",
         [](SysfsTree& t) {
             t.addSupply("BAT0", {{"type", "Battery\n"}});
         },
         false},
        {"inhibit-charge not offered",
         [](SysfsTree& t) {
             // The text parses, but without inhibit-charge among the choices there is nothing to
             // write for the value 1.
             t.addSupply("BAT0",
                         {{"type", "Battery\n"}, {"charge_behaviour", "[auto] force-discharge\n"}});
         },
         false},
        {"unreadable charge_behaviour",
         [](SysfsTree& t) {
             // The bracket is never closed, so the text does not parse and the supply is passed
             // over.
             t.addSupply("BAT0", {{"type", "Battery\n"}, {"charge_behaviour", "[auto\n"}});
         },
         false},
        {"name with a space", [](SysfsTree& t) { t.addBattery("BAT 0"); }, false},
        {"class entry that is not a link into devices",
         [](SysfsTree& t) {
             // Both attributes are right; the entry fails because it is a real directory and not a
             // link.
             const fs::path dir = t.root() / "sys/class/power_supply/BAT0";
             t.write(dir / "type", "Battery\n");
             t.write(dir / "charge_behaviour", behaviours("auto"));
         },
         false},
        {"link leading out of devices",
         [](SysfsTree& t) {
             // The target lies within the fixture root but outside sys/devices, so staying under
             // the root is not enough.
             const fs::path elsewhere = t.root() / "elsewhere/BAT0";
             t.write(elsewhere / "type", "Battery\n");
             t.write(elsewhere / "charge_behaviour", behaviours("auto"));
             fs::create_directory_symlink(elsewhere, t.root() / "sys/class/power_supply/BAT0");
         },
         false},
        {"symlinked type",
         [](SysfsTree& t) {
             // The battery is complete except that its type is reached through a link. The linked
             // text is correct, so the link itself is the reason for refusal.
             const fs::path bat = t.addSupply("BAT0", {{"charge_behaviour", behaviours("auto")}});
             t.write(t.root() / "type-source", "Battery\n");
             fs::create_symlink(t.root() / "type-source", bat / "type");
         },
         false},
        {"no power_supply class at all",
         [](SysfsTree& t) { fs::remove_all(t.root() / "sys/class"); }, false},
        {"a mouse and the system battery",
         [](SysfsTree& t) {
             // The rejected mouse must not end the search: BAT1 still has to be found.
             t.write(t.addBattery("BAT0a") / "scope", "Device\n");
             t.addBattery("BAT1");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SysfsTree tree;
        c.build(tree);
        // The key is one byte long whenever a battery qualifies, and absent otherwise.
        EXPECT_EQ(keySize(tree), c.found ? std::optional<std::uint32_t>(1) : std::nullopt);
        // Every battery expected to be found has auto active, which reads as 0, so a value has to
        // be present.
        EXPECT_EQ(read(tree).has_value(), c.found);
    }
}

// Letters, digits, dashes, underscores and colons pass, the last because some controllers put a
// hardware address in the name. A leading dash, a dot entry, a slash, whitespace and non-ASCII
// letters do not.
TEST(SysfsBatteryDiscovery, PlainSupplyNames) {
    for (const char* name : {"BAT0", "CMB1", "macsmc-battery", "hidpp_battery_0",
                             "ps-controller-battery-aa:bb:cc:dd:ee:ff", "sbs-5-000b"})
        EXPECT_TRUE(isPlainSupplyName(name)) << name;
    for (const char* name : {"", ".", "..", "-BAT0", "BAT 0", "BAT/0", "BAT\n0", "bät"})
        EXPECT_FALSE(isPlainSupplyName(name)) << name;
    // Length is limited too: 65 otherwise acceptable letters are refused.
    EXPECT_FALSE(isPlainSupplyName(std::string(65, 'B')));
}

// auto reads as 0 and inhibit-charge as 1; force-discharge fits neither and gives no value. With
// several batteries the answer is 1 only if all are inhibited, so inhibit-charge plus auto gives
// 0, since one battery is still charging.
TEST(SysfsChargeInhibit, ReadsTheActiveBehaviour) {
    struct Case {
        const char* name;
        std::vector<std::string> active; // one battery each
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"charging", {"auto"}, 0},
        {"inhibited", {"inhibit-charge"}, 1},
        {"force-discharge is neither", {"force-discharge"}, std::nullopt},
        {"both batteries inhibited", {"inhibit-charge", "inhibit-charge"}, 1},
        {"one of two still charging", {"inhibit-charge", "auto"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SysfsTree tree;
        for (std::size_t i = 0; i < c.active.size(); ++i)
            tree.addBattery("BAT" + std::to_string(i), c.active[i]);
        // The size is 1 even for force-discharge: the key exists, it just has no value to report.
        EXPECT_EQ(keySize(tree), 1u);
        EXPECT_EQ(read(tree), c.value);
    }
}

// The battery is usable, so these failures come from the key name and not from an empty tree.
TEST(SysfsChargeInhibit, OtherKeysAreAbsent) {
    SysfsTree tree;
    tree.addBattery("BAT0");
    SysfsSMCConnection connection(tree.root());
    EXPECT_EQ(SMC::keySize(connection, "CHTA"), std::nullopt);
    EXPECT_FALSE(SMC::writeUInt(connection, "CHTA", 1));
}

// A 1 writes inhibit-charge and a 0 writes auto, whatever was active before. A 0 therefore also
// ends a forced discharge.
TEST(SysfsChargeInhibit, WritesTheFixedTokenToEveryBattery) {
    struct Case {
        const char* active;
        std::uint32_t value;
        const char* token;
    };
    // A fixture file does not re-render after a write as the kernel's does, so each write
    // starts from a fresh tree.
    const Case cases[] = {
        {"auto", 1, "inhibit-charge"},
        {"inhibit-charge", 0, "auto"},
        {"force-discharge", 0, "auto"},
        {"auto", 0, "auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.active) + " <- " + std::to_string(c.value));
        SysfsTree tree;
        const fs::path bat0 = tree.addBattery("BAT0", c.active);
        const fs::path bat1 = tree.addBattery("BAT1", c.active);
        // The write goes out even if the wanted behaviour is already active. With auto active the
        // file begins with "[auto]", so finding a bare "auto" at its start afterwards shows that
        // it was written.
        ASSERT_TRUE(write(tree, c.value));
        EXPECT_TRUE(startsWith(tree.read(bat0 / "charge_behaviour"), c.token));
        EXPECT_TRUE(startsWith(tree.read(bat1 / "charge_behaviour"), c.token));
    }
}

// The value is not folded to on or off: 2 is an error, and the attribute keeps its old text.
TEST(SysfsChargeInhibit, RefusesValuesOtherThanZeroAndOne) {
    SysfsTree tree;
    const fs::path bat = tree.addBattery("BAT0");
    const std::string before = tree.read(bat / "charge_behaviour");
    EXPECT_FALSE(write(tree, 2));
    EXPECT_EQ(tree.read(bat / "charge_behaviour"), before);
}

// Following a link would let whoever controls the entry point a write at another file. The target
// holds a valid behaviour text, so nothing but the link can cause the refusals below.
TEST(SysfsChargeInhibit, NeverFollowsASymlinkedAttribute) {
    SysfsTree tree;
    const fs::path target = tree.root() / "precious";
    tree.write(target, behaviours("auto"));

    {
        SCOPED_TRACE("link in place when the connection opens");
        // The battery is built without charge_behaviour, which leaves the name free for the link.
        const fs::path bat = tree.addSupply("BAT0", {{"type", "Battery\n"}});
        fs::create_symlink(target, bat / "charge_behaviour");
        EXPECT_EQ(keySize(tree), std::nullopt);
        EXPECT_FALSE(write(tree, 1));
        EXPECT_EQ(tree.read(target), behaviours("auto"));
    }
    {
        SCOPED_TRACE("link swapped in after the connection opened");
        const fs::path bat = tree.addBattery("BAT1");
        // The connection has to open before the swap, so that it accepts BAT1 while the attribute
        // is still a regular file. The later read and write then have to notice the link
        // themselves; a check made only at opening would let them reach the target.
        SysfsSMCConnection connection(tree.root());
        fs::remove(bat / "charge_behaviour");
        fs::create_symlink(target, bat / "charge_behaviour");
        EXPECT_FALSE(SMC::writeUInt(connection, CHTE, 1));
        EXPECT_EQ(SMC::readUInt(connection, CHTE), std::nullopt);
        EXPECT_EQ(tree.read(target), behaviours("auto"));
    }
}

// The backend takes the same key and values as the connection, with the root directory passed
// through to it.
TEST(SystemBackend, ReachesTheBatteryUnderItsRoot) {
    SysfsTree tree;
    const fs::path bat = tree.addBattery("BAT0", "inhibit-charge");
    nbsmc::SystemBackend backend(tree.root());
    EXPECT_EQ(backend.readUInt(CHTE), 1u);
    EXPECT_TRUE(backend.writeUInt(CHTE, 0));
    EXPECT_TRUE(startsWith(tree.read(bat / "charge_behaviour"), "auto"));
}

// For low power the backend picks low-power, or quiet if that is what the machine offers;
// otherwise it picks balanced. Failed means that the interface exists but has no fitting choice,
// while Unavailable means that there is no interface. ToolTest.cpp expects a different error
// message for each.
TEST(SystemBackend, PlatformProfileFromTheOfferedChoices) {
    using Result = nbsmc::Backend::ProfileResult;
    struct Case {
        const char* name;
        std::optional<std::string> choices; // none: no platform profile at all
        bool lowPower;
        Result result;
        const char* written; // nullptr: the profile file is left as it was
    };
    const Case cases[] = {
        {"low-power offered", "low-power balanced performance\n", true, Result::Done, "low-power"},
        {"quiet in its place", "quiet balanced performance\n", true, Result::Done, "quiet"},
        {"back to balanced", "low-power balanced performance\n", false, Result::Done, "balanced"},
        {"nothing low offered", "cool balanced performance\n", true, Result::Failed, nullptr},
        {"no balanced offered", "low-power performance\n", false, Result::Failed, nullptr},
        {"no platform profile", std::nullopt, true, Result::Unavailable, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SysfsTree tree;
        const fs::path acpi = tree.root() / "sys/firmware/acpi";
        // None of the expected words begins this text, so a match at the start of the file proves
        // a write. Only the leading bytes change, for example "quiet" over "performance" leaves
        // "quietrmance", hence the prefix comparison.
        const std::string before = "performance\n";
        if (c.choices) {
            tree.write(acpi / "platform_profile_choices", *c.choices);
            tree.write(acpi / "platform_profile", before);
        }
        nbsmc::SystemBackend backend(tree.root());
        EXPECT_EQ(backend.setPlatformProfile(c.lowPower), c.result);
        // Without choices no profile file was created, so there is nothing to read back.
        if (!c.choices)
            continue;
        const std::string after = tree.read(acpi / "platform_profile");
        if (c.written)
            EXPECT_TRUE(startsWith(after, c.written)) << after;
        else
            EXPECT_EQ(after, before);
    }
}

// low-power is offered, so a choice exists and the link is the one obstacle. The result is Failed
// and not Unavailable, because the interface is there.
TEST(SystemBackend, PlatformProfileNeverThroughALink) {
    SysfsTree tree;
    const fs::path target = tree.root() / "precious";
    tree.write(target, "keep\n");
    const fs::path acpi = tree.root() / "sys/firmware/acpi";
    tree.write(acpi / "platform_profile_choices", "low-power balanced\n");
    fs::create_symlink(target, acpi / "platform_profile");

    nbsmc::SystemBackend backend(tree.root());
    EXPECT_EQ(backend.setPlatformProfile(true), nbsmc::Backend::ProfileResult::Failed);
    EXPECT_EQ(tree.read(target), "keep\n");
}

} // namespace
