// The helper's command line against a scripted machine: what it prints, its exit status, and
// what it touched.
#include "nbsmc/Tool.h"
#include "nbsmc/ChildStarter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>

using namespace nimbrel::nbsmc;

namespace {

using Strings = std::vector<std::string>;
using Profile = Backend::ProfileResult;

constexpr const char* kUsageLine = "dung: nbsmc version|status|charge-inhibit 0|1|lowpower 0|1\n";
// The two places where the tool is looked for, in this order.
constexpr const char* kPpd = "/usr/bin/powerprofilesctl";
constexpr const char* kPpdSbin = "/usr/sbin/powerprofilesctl";

// What the scripted machine has.
struct Machine {
    // The defaults describe a bare machine: no key, writes accepted, no platform profile and no
    // powerprofilesctl. This is what {} means in the table of cases.
    std::optional<std::uint32_t> chte;
    bool writeAccepted = true;
    Profile profile = Profile::Unavailable;
    // The exit status of powerprofilesctl in /usr/bin and in /usr/sbin; none: not there.
    std::optional<int> binTool;
    std::optional<int> sbinTool;
};

Machine withKey(std::uint32_t value) {
    Machine m;
    m.chte = value;
    return m;
}

Machine refusingWrites() {
    Machine m;
    m.writeAccepted = false;
    return m;
}

Machine withTools(std::optional<int> bin, std::optional<int> sbin) {
    Machine m;
    m.binTool = bin;
    m.sbinTool = sbin;
    return m;
}

Machine withProfile(Profile profile) {
    Machine m;
    m.profile = profile;
    return m;
}

// Stands in for the hardware: it logs each call and then gives the scripted answer, whatever key
// or value was passed. A wrong key therefore shows up in the log and not in the result.
class ScriptedBackend final : public Backend {
public:
    explicit ScriptedBackend(const Machine& machine) : machine_(machine) {}

    std::optional<std::uint32_t> readUInt(std::string_view key) override {
        calls.push_back("read " + std::string(key));
        return machine_.chte;
    }
    bool writeUInt(std::string_view key, std::uint32_t value) override {
        calls.push_back("write " + std::string(key) + " " + std::to_string(value));
        return machine_.writeAccepted;
    }
    Profile setPlatformProfile(bool lowPower) override {
        calls.push_back(lowPower ? "profile low" : "profile balanced");
        return machine_.profile;
    }

    Strings calls;

private:
    // Held by reference, so the machine has to outlive the backend. In the table tests it belongs
    // to the test parameter.
    const Machine& machine_;
};

// Starts no process. It logs the command line and then answers for the two known paths from the
// script; another path is treated as not installed.
class ScriptedChildren final : public ChildStarter {
public:
    explicit ScriptedChildren(const Machine& machine) : machine_(machine) {}

    ChildExit run(const std::string& program, const Strings& arguments) override {
        std::string line = program;
        for (const std::string& a : arguments)
            line += " " + a;
        // Logged before the lookup, so attempts to run a missing tool appear as well. That is how
        // the tests see the order of the fallbacks.
        runs.push_back(line);
        const std::optional<int> status = program == kPpd       ? machine_.binTool
                                          : program == kPpdSbin ? machine_.sbinTool
                                                                : std::nullopt;
        // A tool that is not there reports started as false with ENOENT, which differs from one
        // that ran and returned an error. The fallback to the next path depends on that
        // difference.
        if (!status)
            return {false, 0, ENOENT};
        return {true, *status, 0};
    }

    Strings runs;

private:
    const Machine& machine_;
};

struct Case {
    const char* name;
    Strings args; // after the program path
    Machine machine;
    std::string out;
    std::string err;
    int status;
    Strings calls;
    Strings runs;
};

// googletest finds this overload by argument type and uses it to print a parameter, so a failure
// shows the case name and not a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CommandLine : public testing::TestWithParam<Case> {};

// Both streams, the exit status and the two logs are compared in full, so an extra call, a
// repeated one or one in the wrong order fails the case, as does a stray character of output.
TEST_P(CommandLine, PrintsExitsAndTouchesOnlyWhatItShould) {
    const Case& c = GetParam();
    // runTool takes the whole argument vector with the program path first, so the command word is
    // the second element.
    Strings args{"/usr/local/libexec/nbsmc"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ScriptedBackend backend(c.machine);
    ScriptedChildren children(c.machine);
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(runTool(args, backend, children, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(backend.calls, c.calls);
    EXPECT_EQ(children.runs, c.runs);
}

const Machine kInhibited = withKey(1);
const Machine kNoKey;
const Machine kWriteRefused = refusingWrites();
const Machine kPpdWorks = withTools(0, std::nullopt);
// The copy in /usr/sbin would succeed. If the helper wrongly moved on after the first tool failed,
// the case would show a second run and status 0.
const Machine kPpdFails = withTools(1, 0);
const Machine kPpdInSbin = withTools(std::nullopt, 0);
const Machine kProfileOnly = withProfile(Profile::Done);
const Machine kProfileRefused = withProfile(Profile::Failed);

const char* const kWriteFailed = "ghi SMC CHTE that bai (can root? may khong ho tro?)\n";
const char* const kChargeUsage = "charge-inhibit 0|1\n";
const char* const kLowPowerUsage = "lowpower 0|1\n";

// lowpower tries /usr/bin, then /usr/sbin if the first did not start, and the platform profile
// only when neither started. A tool that ran and failed ends the attempt. charge-inhibit parses a
// number, so "+1" and "01" pass, while lowpower accepts just the exact words 0 and 1. Bad
// arguments leave both logs empty. The literal with \x9b is split because the c after it would be
// read as another hex digit. Tests are named by position, since googletest names cannot hold
// spaces, so inserting a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLine,
    testing::Values(
        Case{"no command", {}, {}, "", kUsageLine, 1, {}, {}},
        Case{"version", {"version"}, {}, "1\n", "", 0, {}, {}},
        Case{"version ignores further words", {"version", "x", "y"}, {}, "1\n", "", 0, {}, {}},
        Case{"command words are case-sensitive",
             {"VERSION"},
             {},
             "",
             "lenh khong biet: VERSION\n",
             1,
             {},
             {}},
        Case{"mixed case", {"Status"}, {}, "", "lenh khong biet: Status\n", 1, {}, {}},
        Case{"empty command word", {""}, {}, "", "lenh khong biet: \n", 1, {}, {}},
        Case{"unknown word loses its control characters",
             {"a\x1b[2J\nb\r\x7f\xc2\x9b"
              "c"},
             {},
             "",
             "lenh khong biet: a[2Jbc\n",
             1,
             {},
             {}},
        Case{"status with the key", {"status"}, kInhibited, "chte=1\n", "", 0, {"read CHTE"}, {}},
        Case{"status with the largest value",
             {"status"},
             withKey(4294967295u),
             "chte=4294967295\n",
             "",
             0,
             {"read CHTE"},
             {}},
        Case{"status without the key", {"status"}, kNoKey, "chte=n/a\n", "", 0, {"read CHTE"}, {}},
        Case{"charge-inhibit 1", {"charge-inhibit", "1"}, {}, "", "", 0, {"write CHTE 1"}, {}},
        Case{"charge-inhibit 0", {"charge-inhibit", "0"}, {}, "", "", 0, {"write CHTE 0"}, {}},
        Case{"charge-inhibit +1", {"charge-inhibit", "+1"}, {}, "", "", 0, {"write CHTE 1"}, {}},
        Case{"charge-inhibit 01", {"charge-inhibit", "01"}, {}, "", "", 0, {"write CHTE 1"}, {}},
        Case{"charge-inhibit -0", {"charge-inhibit", "-0"}, {}, "", "", 0, {"write CHTE 0"}, {}},
        Case{"charge-inhibit ignores further words",
             {"charge-inhibit", "1", "2"},
             {},
             "",
             "",
             0,
             {"write CHTE 1"},
             {}},
        Case{"charge-inhibit write refused",
             {"charge-inhibit", "1"},
             kWriteRefused,
             "",
             kWriteFailed,
             1,
             {"write CHTE 1"},
             {}},
        Case{"charge-inhibit alone", {"charge-inhibit"}, {}, "", kChargeUsage, 1, {}, {}},
        Case{"charge-inhibit 2", {"charge-inhibit", "2"}, {}, "", kChargeUsage, 1, {}, {}},
        Case{"charge-inhibit -1", {"charge-inhibit", "-1"}, {}, "", kChargeUsage, 1, {}, {}},
        Case{"charge-inhibit beyond 32 bits",
             {"charge-inhibit", "4294967296"},
             {},
             "",
             kChargeUsage,
             1,
             {},
             {}},
        Case{"lowpower 1",
             {"lowpower", "1"},
             kPpdWorks,
             "",
             "",
             0,
             {},
             {"/usr/bin/powerprofilesctl set power-saver"}},
        Case{"lowpower 0",
             {"lowpower", "0"},
             kPpdWorks,
             "",
             "",
             0,
             {},
             {"/usr/bin/powerprofilesctl set balanced"}},
        Case{"lowpower tool fails",
             {"lowpower", "1"},
             kPpdFails,
             "",
             "powerprofilesctl loi 1\n",
             1,
             {},
             {"/usr/bin/powerprofilesctl set power-saver"}},
        Case{"lowpower tool in sbin",
             {"lowpower", "1"},
             kPpdInSbin,
             "",
             "",
             0,
             {},
             {"/usr/bin/powerprofilesctl set power-saver",
              "/usr/sbin/powerprofilesctl set power-saver"}},
        Case{"lowpower through the platform profile",
             {"lowpower", "1"},
             kProfileOnly,
             "",
             "",
             0,
             {"profile low"},
             {"/usr/bin/powerprofilesctl set power-saver",
              "/usr/sbin/powerprofilesctl set power-saver"}},
        Case{"lowpower platform profile refused",
             {"lowpower", "0"},
             kProfileRefused,
             "",
             "ghi platform_profile that bai\n",
             1,
             {"profile balanced"},
             {"/usr/bin/powerprofilesctl set balanced", "/usr/sbin/powerprofilesctl set balanced"}},
        Case{"lowpower with nothing to switch",
             {"lowpower", "1"},
             {},
             "",
             "khong chay duoc powerprofilesctl\n",
             1,
             {"profile low"},
             {"/usr/bin/powerprofilesctl set power-saver",
              "/usr/sbin/powerprofilesctl set power-saver"}},
        Case{"lowpower alone", {"lowpower"}, kPpdWorks, "", kLowPowerUsage, 1, {}, {}},
        Case{"lowpower 01", {"lowpower", "01"}, kPpdWorks, "", kLowPowerUsage, 1, {}, {}},
        Case{"lowpower +1", {"lowpower", "+1"}, kPpdWorks, "", kLowPowerUsage, 1, {}, {}},
        Case{"lowpower true", {"lowpower", "true"}, kPpdWorks, "", kLowPowerUsage, 1, {}, {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

// Here even the program path is missing, so the helper has to check the length before it looks at
// any element. The outcome matches that of a call without a command.
TEST(CommandLine, EmptyArgumentVectorIsUsage) {
    Machine machine;
    ScriptedBackend backend(machine);
    ScriptedChildren children(machine);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runTool({}, backend, children, out, err), 1);
    EXPECT_EQ(err.str(), kUsageLine);
    EXPECT_TRUE(backend.calls.empty());
}

// The accepted form is one optional sign followed by ASCII digits, with a value of 0 or 1. Leading
// zeros are unlimited, as the 24-digit 1 shows, so the length of the text must not be used to
// detect overflow. A minus sign is fine only in front of zero.
TEST(ChargeInhibitValue, UnsignedDecimalBelowTwo) {
    const std::pair<const char*, std::uint32_t> accepted[] = {
        {"0", 0},    {"1", 1},    {"01", 1},
        {"0001", 1}, {"+1", 1},   {"+0", 0},
        {"-0", 0},   {"-000", 0}, {"000000000000000000000001", 1},
    };
    for (const auto& [text, value] : accepted)
        EXPECT_EQ(parseChargeInhibitValue(text), value) << text;

    // 4294967296 is 2 to the power of 32 and would wrap to 0 in 32 bits, so it has to be refused
    // as out of range and not cut down. Spaces, a second sign, other notations and digits from
    // other scripts fail as well.
    const char* const refused[] = {
        "2",        "10",         "-1",         "1.0",         " 1",  "1 ",  "true", "",    "+",
        "-",        "4294967296", "4294967295", "-4294967296", "++1", "+-0", "0x1",  "1e0",
        "\xd9\xa1", // ARABIC-INDIC DIGIT ONE
    };
    for (const char* text : refused)
        EXPECT_EQ(parseChargeInhibitValue(text), std::nullopt) << '"' << text << '"';
}

// The word is echoed to a terminal in error messages, so control characters and malformed UTF-8
// are removed while the rest stays. Dropping the escape byte leaves "[0m" behind as harmless text.
// In "a\xff\xc3(b\xe2\x82" the \xc3 has no continuation byte, so it goes but the bracket after it
// is kept, and the cut-off sequence at the end disappears.
TEST(PrintableWord, KeepsTextDropsControlsAndBrokenBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"hello", "hello"},
        {"Tiếng Việt", "Tiếng Việt"},
        {"a\tb\nc\x1b[0m", "abc[0m"},
        {"\x7f\xc2\x85\xc2\x9b"
         "x",
         "x"},                          // DEL and C1 controls
        {"\xc2\xa0", "\xc2\xa0"},       // no-break space is text
        {"a\xff\xc3(b\xe2\x82", "a(b"}, // stray and cut-off bytes
        {"\xc0\xaf\xed\xa0\x80z", "z"}, // overlong and surrogate forms
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(printableWord(in), expected) << in;

    const std::string longWord(1000, 'w');
    // Output is capped at 256 bytes, counted in bytes and not in characters.
    EXPECT_EQ(printableWord(longWord), std::string(256, 'w'));
    // The cut never splits a character.
    std::string accents;
    // 200 two-byte letters make 400 bytes, well over the cap.
    for (int i = 0; i < 200; ++i)
        accents += "\xc3\xa9";
    // 128 whole letters fill the 256 bytes exactly.
    EXPECT_EQ(printableWord(accents).size(), 256u);
    // The leading x shifts every letter by one byte: 1 + 127 * 2 = 255, and one more letter would
    // need 257, so the result stops a byte short of the cap.
    EXPECT_EQ(printableWord("x" + accents).size(), 255u);
}

// When started is false the status is not compared; the test then asks for a nonzero error
// instead.
struct SpawnCase {
    const char* name;
    std::string program;
    Strings arguments;
    bool started;
    int status;
};

// Unlike the scripted cases, this runs real programs. The marker is set in the test's own
// environment first, so a child that inherited it would fail the "environment cleared" case.
TEST(SpawnChildStarter, RunsByAbsolutePathWithoutEnvironment) {
    ::setenv("NBSMC_TEST_MARKER", "leaked", 1);
    // A child ended by a signal reports 128 plus the signal number, as shells do: SIGTERM is 15,
    // giving 143. In the "arguments stay whole" case the extra "sh" becomes $0, which makes "a
    // b;c" arrive as $1; the space and semicolon survive only if no shell splits the arguments on
    // the way. A path that does not start with a slash is refused, and a bare name is not searched
    // for.
    const SpawnCase cases[] = {
        {"exit 0", "/bin/true", {}, true, 0},
        {"exit 1", "/bin/false", {}, true, 1},
        {"status passed on", "/bin/sh", {"-c", "exit 7"}, true, 7},
        {"ended by a signal", "/bin/sh", {"-c", "kill -TERM $$"}, true, 128 + 15},
        {"arguments stay whole",
         "/bin/sh",
         {"-c", "test \"$1\" = 'a b;c'", "sh", "a b;c"},
         true,
         0},
        {"environment cleared",
         "/bin/sh",
         {"-c", "test -z \"$NBSMC_TEST_MARKER\" && test -z \"$HOME\""},
         true,
         0},
        {"missing program", "/nonexistent/powerprofilesctl", {}, false, 0},
        {"relative path refused", "bin/true", {}, false, 0},
        {"no search path", "true", {}, false, 0},
    };
    SpawnChildStarter starter;
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildExit exit = starter.run(c.program, c.arguments);
        EXPECT_EQ(exit.started, c.started);
        if (c.started)
            EXPECT_EQ(exit.status, c.status);
        else
            EXPECT_NE(exit.error, 0);
    }
    ::unsetenv("NBSMC_TEST_MARKER");
}

} // namespace
