/*
 * Drives the shell controller over simulated screens and checks the windows, log lines and hover
 * state that follow, then tests the gift inbox and the developer command-line switches. In the
 * controller tests a change of screens rebuilds the islands at once, while a settings change lands
 * only after advance(0). A gift path stays pending in its inbox until showPending finds an island
 * to open. The last test changes the process-wide language and has to put it back before it ends.
 */
#include "tests/Shell/ShellFixture.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Settings/Settings.h"
#include "app/Shell/DeveloperSwitches.h"
#include "app/Shell/GiftInbox.h"
#include "platform/Storage/UserDefaults.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace nimbrel::test {
namespace {

using SettingsValues::PanelTab;

class ControllerTest : public ShellFixture {};

TEST_F(ControllerTest, OneIslandPerScreenWithItsLogLine) {
    LogCapture log({QStringLiteral("nimbrel.shell")}, QtInfoMsg);
    screens.setScreens({mainScreen(), rightScreen()});
    controller();
    ASSERT_EQ(controller().notches().size(), 2u);
    EXPECT_EQ(windows.size(), 2u);
    // The whole log is compared, so the capture has to exist before controller() builds the
    // islands. The rectangles count y upwards from the bottom: on the first screen x = (1440 -
    // 200) / 2 = 620 and y = 900 - 32 = 868; on the second x = 1440 + (1280 - 200) / 2 = 1980 and
    // y = 800 - 32 = 768.
    EXPECT_EQ(log.texts(),
              (QStringList{"[screen 0] 'DUMMY0' frame={{0, 0}, {1440, 900}} safeTop=0 hasNotch=no "
                           "notchRect={{620, 868}, {200, 32}}",
                           "[screen 1] 'DUMMY1' frame={{1440, 0}, {1280, 800}} safeTop=0 "
                           "hasNotch=no notchRect={{1980, 768}, {200, 32}}"}));
    EXPECT_TRUE(windows[0]->isShown() && windows[1]->isShown());
    EXPECT_TRUE(windows[0]->ignoresMouseEvents()) << "new windows let clicks through";
}

TEST_F(ControllerTest, ScreenChangeRebuildsWithOneLine) {
    controller();
    LogCapture log({QStringLiteral("nimbrel.shell")}, QtInfoMsg);
    screens.setScreens({mainScreen()}); // also when nothing changed
    EXPECT_EQ(log.count("dựng lại 1 notch"), 1);
    EXPECT_EQ(log.texts().last(), "Màn hình thay đổi -> dựng lại 1 notch");
    // Losing every screen is still a rebuild: it leaves no islands and logs a count of 0.
    screens.setScreens({});
    EXPECT_TRUE(controller().notches().empty());
    EXPECT_EQ(log.texts().last(), "Màn hình thay đổi -> dựng lại 0 notch");
}

TEST_F(ControllerTest, EnabledHidesAndShowsEveryIsland) {
    screens.setScreens({mainScreen(), rightScreen()});
    moveTo(kTopCentre);
    ASSERT_TRUE(island(0).hovering());
    settings->setEnabled(false);
    EXPECT_TRUE(windows[0]->isShown()) << "applied on the next turn of the event loop";
    advance(0);
    EXPECT_FALSE(island(0).hovering());
    EXPECT_FALSE(windows[0]->isShown() || windows[1]->isShown());
    // A rebuild while switched off keeps the new windows off screen.
    screens.setScreens({mainScreen()});
    EXPECT_FALSE(windowOf(0).isShown());
    settings->setEnabled(true);
    advance(0);
    EXPECT_TRUE(windowOf(0).isShown());
    // The pointer has not moved since kTopCentre, yet showing the island again does not bring its
    // hover back.
    EXPECT_FALSE(island().hovering());
}

TEST(GiftInbox, AcceptsExactlyOneGiftFile) {
    struct Case {
        QStringList paths;
        bool accepted;
    };
    // The suffix matches in either case but needs its dot, so "/tmp/pokegift" is refused. Two
    // gifts together are refused outright rather than the first being taken.
    const Case cases[] = {
        {{"/tmp/a.pokegift"}, true},
        {{"/tmp/A.POKEGIFT"}, true},
        {{}, false},
        {{"/tmp/a.pokegift", "/tmp/b.pokegift"}, false},
        {{"/tmp/a.json"}, false},
        {{"/tmp/pokegift"}, false},
    };
    for (const Case& c : cases) {
        // A fresh inbox for each row, so that pending() can only reflect that row's paths.
        GiftInbox inbox;
        EXPECT_EQ(inbox.open(c.paths), c.accepted) << c.paths.join(',').toStdString();
        EXPECT_EQ(inbox.pending().has_value(), c.accepted);
    }
}

TEST_F(ControllerTest, GiftWaitsForAnIslandThenOpensThePokemonTab) {
    GiftInbox inbox;
    QStringList previewed;
    auto preview = [&](const QString& path) {
        previewed.append(path);
    };
    ASSERT_TRUE(inbox.open({"/tmp/friend.pokegift"}));
    screens.setScreens({});
    // With no island the path must stay pending and preview must not run; the single entry
    // expected in previewed further down proves the latter.
    inbox.showPending(&controller(), preview);
    EXPECT_TRUE(inbox.pending().has_value()) << "no island yet";

    screens.setScreens({mainScreen(), rightScreen()});
    inbox.showPending(&controller(), preview);
    EXPECT_EQ(previewed, QStringList{"/tmp/friend.pokegift"});
    EXPECT_FALSE(inbox.pending().has_value());
    EXPECT_EQ(island(0).tab(), PanelTab::pokemon);
    EXPECT_TRUE(island(0).hovering());
    EXPECT_FALSE(island(1).hovering());
    // Held open for 15 s although the pointer is elsewhere.
    moveTo(kFarAway);
    advance(14.9);
    // A second move outside just before the deadline: the hold has to outlast pointer movement
    // too. The next step brings the total to 14.9 + 0.2 = 15.1 s, past the 15 s hold, and the
    // island closes.
    moveTo(kFarAway);
    EXPECT_TRUE(island(0).hovering());
    advance(0.2);
    EXPECT_FALSE(island(0).hovering());
}

TEST(DeveloperSwitches, FirstInTableOrderWins) {
    const auto table = developerSwitches();
    auto found = [&](QStringList args) {
        const auto s = findDeveloperSwitch(table, args);
        return s ? s->name : QString();
    };
    // --grid-sizes comes first in the arguments, but --contact-sheet stands earlier in the table
    // and wins.
    EXPECT_EQ(found({"--grid-sizes", "--contact-sheet"}), "--contact-sheet");
    EXPECT_EQ(found({"x", "y", "--ddc-probe"}), "--ddc-probe");
    EXPECT_EQ(found({"--welcome"}), QString());
    EXPECT_EQ(found({"--EQ-SHEET"}), QString());
    QStringList names;
    for (const auto& s : table)
        names.append(s.name);
    // The order is part of the expectation, since it decides which switch wins when several are
    // given.
    EXPECT_EQ(names, (QStringList{"--contact-sheet", "--eq-sheet", "--qc-sheet", "--ddc-probe",
                                  "--grid-sheet", "--island-match", "--grid-sizes",
                                  "--pokemon-detail-sheet", "--pokedex-sheet", "--journey-sheet"}));
}

TEST(DeveloperSwitches, LangNamesTheLanguageOfTheSheet) {
    const struct {
        QStringList args;
        std::optional<AppLang> lang;
        bool error;
    } rows[] = {
        {{"--grid-sheet"}, std::nullopt, false},
        {{"--grid-sheet", "--lang", "de"}, AppLang::de, false},
        {{"--lang", "pt-BR", "--island-match"}, AppLang::ptBR, false},
        {{"--grid-sheet", "--lang", "DE"}, std::nullopt, true},
        {{"--grid-sheet", "--lang"}, std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.join(u' ').toStdString());
        const LanguageArgument argument = languageArgument(row.args);
        EXPECT_EQ(argument.lang, row.lang);
        EXPECT_EQ(!argument.error.isEmpty(), row.error) << argument.error.toStdString();
    }
}

// A sheet draws in the stored language, or in the one `--lang` names, and so does every
// settings object it builds; the stored file is not touched.
TEST(DeveloperSwitches, SheetsDrawInTheStoredLanguageOrTheOneAskedFor) {
    TempHome home;
    const QString file = home.configHome() + QStringLiteral("/Nimbrel/defaults.json");
    const QByteArray document = R"({"settings.v1": {"language": "ko"}})";
    // writeFile gets the path relative to the temporary home, hence the conversion from the
    // absolute one.
    home.writeFile(QDir(home.path()).relativeFilePath(file), document);

    ASSERT_TRUE(applyDeveloperLanguage({"--grid-sheet"}));
    EXPECT_EQ(currentAppLang(), AppLang::ko);

    ASSERT_TRUE(applyDeveloperLanguage({"--grid-sheet", "--lang", "fr"}));
    EXPECT_EQ(currentAppLang(), AppLang::fr);
    // This store is empty, so French can only reach the settings object through the detached
    // language, not from saved data.
    MemoryUserDefaults memory;
    const Settings sheetSettings(SettingsEnvironment::detached(memory));
    EXPECT_EQ(sheetSettings.language(), AppLang::fr);
    EXPECT_EQ(currentAppLang(), AppLang::fr);

    EXPECT_FALSE(applyDeveloperLanguage({"--grid-sheet", "--lang", "xx"}));
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even rewriting the file with the same settings in another layout
    // would fail.
    EXPECT_EQ(stored.readAll(), document);

    // Both values outlive the test; left set, they would leak French into later tests in the same
    // process.
    SettingsEnvironment::setDetachedLanguage(std::nullopt);
    setCurrentAppLang(AppLang::vi);
}

} // namespace
} // namespace nimbrel::test
