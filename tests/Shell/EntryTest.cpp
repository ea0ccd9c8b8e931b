// The program's entry as a user meets it from a terminal: the usage, and a start without
// a usable X display. Runs the real executable.
#include "EntryUsage.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Shell/DeveloperSwitches.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace nimbrel::test {
namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// The entry with a private home and no display, unless `display` names one; with Qt's
// default platform, unless `platform` names one.
Outcome runEntry(const QStringList& args, const QString& display = {},
                 const QString& platform = {}) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NIMBREL_EXECUTABLE), args);
    p.closeWriteChannel();
    Outcome run;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

TEST(EntryUsage, NamesTheHookAndEveryDeveloperSwitch) {
    const QString usage = QString::fromStdString(entry::usageText());
    EXPECT_TRUE(usage.contains(QStringLiteral("Nimbrel hook --agent")));
    EXPECT_TRUE(usage.contains(QStringLiteral("--welcome")));
    for (const DeveloperSwitch& s : developerSwitches())
        EXPECT_TRUE(usage.contains(s.name)) << s.name.toStdString();
}

TEST(EntryProcess, HelpPrintsTheUsageWithoutADisplay) {
    const std::string usage = entry::usageText();
    for (const QStringList& args :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--eq-sheet", "--help"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome run = runEntry(args);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), usage);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

// "--help" after "hook" belongs to the hook, which prints nothing and never fails.
TEST(EntryProcess, HookArgumentsAreNotTheUsage) {
    const Outcome run = runEntry({QStringLiteral("hook"), QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

// A mistyped switch is reported instead of starting the island without it. Qt's own options
// are Qt's: they are taken before the check and never named.
TEST(EntryProcess, AnUnknownSwitchIsNamedWithTheUsageAndStatusTwo) {
    struct Case {
        QStringList args;
        const char* unknown;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-platform", "offscreen", "--bogus"}, "--bogus"},
        {{"-reverse", "-qwindowtitle", "Island", "--nope"}, "--nope"},
        {{"--welcome", "gift.pokegift", "-x"}, "-x"},
        {{"-"}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = runEntry(c.args, {}, QStringLiteral("offscreen"));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.toStdString(), entry::unknownSwitchText(c.unknown));
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_TRUE(QString::fromStdString(entry::unknownSwitchText("--bogus"))
                    .startsWith(QStringLiteral("Nimbrel: unknown switch --bogus\n")));
    // The hook's own arguments are the hook's: it never fails.
    EXPECT_EQ(runEntry({QStringLiteral("hook"), QStringLiteral("--bogus")}).status, 0);
}

TEST(EntryUsage, TheWelcomeSwitchStartsTheIsland) {
    EXPECT_EQ(entry::unknownSwitch({WelcomeCenter::kWelcomeSwitch, "gift.pokegift"}), "");
}

TEST(EntryProcess, WithoutAUsableDisplayOneLineAndStatusOne) {
    struct Case {
        const char* what;
        QString display;
        QString line; // the whole of standard error, without its line break
    };
    // No X server listens on display 4093 here: its socket would be /tmp/.X11-unix/X4093.
    const Case cases[] = {
        {"DISPLAY unset", {}, QStringLiteral("Nimbrel needs an X11 display; DISPLAY is not set")},
        {"nobody there", QStringLiteral(":4093"),
         QStringLiteral("Nimbrel needs an X11 display; cannot connect to \":4093\": no X server "
                        "answers there, or it refused the connection")},
        {"not a display name", QStringLiteral("nonsense"),
         QStringLiteral("Nimbrel needs an X11 display; cannot connect to \"nonsense\": the "
                        "display name is not valid")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = runEntry({}, c.display);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.line + QLatin1Char('\n'));
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

} // namespace
} // namespace nimbrel::test
