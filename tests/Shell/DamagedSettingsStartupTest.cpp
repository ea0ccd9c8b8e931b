// A settings file damaged on disk, as the application reads it at start: a value that cannot
// be read costs only its own setting, a value out of range is brought within it, and only a
// file that cannot be read at all is moved aside. Then the settings window's
// General tab says where the old file is, in the interface language.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

// Feeds damaged defaults.json files to the settings store and compares what is left with what is
// expected. A DamagedCase pairs raw bytes, mostly built by file(), with an Outcome based on kKept
// or kFresh. The parameterised test opens its own JsonFileUserDefaults on them and reads it
// through Settings, WelcomeCenter and the notice text. The second fixture goes through
// UserDefaults::standard() and a running AppDelegate up to the notice in the window. Both write
// the file before they touch the store.
Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Aquarium/AquariumSave.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/Shell/AppDelegate.h"
#include "platform/Storage/JsonFileUserDefaults.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/WaitUntilStarted.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// file() and some of the cases spell these two keys out as literals, so a change to either
// constant must be made there too.
const QString kWelcomeSeen = QString::fromLatin1(WelcomeCenter::kSeenKey);
const QString kAquarium = QString::fromLatin1(AquariumSave::kKey);

// What a start on the file leaves: the settings that survived, and what the user is told.
struct Outcome {
    QString language;
    QString weatherCity;
    double opacity = 0;
    double collapsedWidth = 0;
    bool welcomeSeen = false;
    bool aquariumKept = false;
    bool movedAside = false;
    // Not simply the opposite of welcomeSeen: after a file was moved aside both are false, while a
    // readable file without the flag makes this true.
    bool welcomeDue = false;
};

struct DamagedCase {
    // Becomes the last part of the GoogleTest name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    QByteArray contents;
    Outcome expected;
};

// The file as a user's machine may leave it: written by Nimbrel, then cut, edited by hand
// or overwritten with bytes of another encoding. The aquarium's save is "aGk=" ("hi").
QByteArray file(const QByteArray& settings, const QByteArray& rest = {}) {
    // The settings are spliced in unescaped, so a caller can damage the inside of the map while
    // the braces around it stay balanced. The text ends in "aGk="}}, so chopped(9) removes those
    // eight characters and the space before them, and the file stops right after the colon that
    // follows "$data".
    return R"({"settings.v1": {)" + settings +
           R"(}, "welcome.seen.v1": true, "aquarium.save.v1": {"$data": "aGk="})" + rest + "}";
}

class DamagedDefaults : public test::SettingsFixture,
                        public testing::WithParamInterface<DamagedCase> {
protected:
    QString path = QDir(home.configHome()).filePath(QStringLiteral("Nimbrel/defaults.json"));
};

TEST_P(DamagedDefaults, KeepsWhatCanBeReadAndTellsWhereTheRestWent) {
    const DamagedCase& c = GetParam();
    // This relative path and the path member must name the same file, and it has to be written
    // before the store is built on it.
    home.writeFile(QStringLiteral(".config/Nimbrel/defaults.json"), c.contents);
    JsonFileUserDefaults store(path);
    SettingsEnvironment e = env();
    e.defaults = &store;
    Settings settings(e);

    const Outcome& want = c.expected;
    EXPECT_EQ(settings.language().rawValue(), want.language);
    EXPECT_EQ(settings.weatherCity(), want.weatherCity);
    EXPECT_DOUBLE_EQ(settings.opacity(), want.opacity);
    EXPECT_DOUBLE_EQ(settings.collapsedWidth(), want.collapsedWidth);
    EXPECT_EQ(store.boolValue(kWelcomeSeen).value_or(false), want.welcomeSeen);
    EXPECT_EQ(store.dataValue(kAquarium) == QByteArray("hi"), want.aquariumKept);
    WelcomeCenter welcome(store);
    welcome.noteLaunch({});
    EXPECT_EQ(welcome.pending(), want.welcomeDue) << "a moved file is no first start";

    const QString notice = SettingsWindowController::defaultsNotice(store.movedAsidePath());
    if (want.movedAside) {
        ASSERT_FALSE(store.movedAsidePath().isEmpty());
        EXPECT_TRUE(QFile::exists(store.movedAsidePath()));
        // No new file may stand in the old place yet, although Settings and WelcomeCenter have
        // both used the store by now.
        EXPECT_FALSE(QFile::exists(path));
        // German, the language the fixture's system speaks when no setting survived.
        EXPECT_TRUE(notice.contains(store.movedAsidePath())) << notice.toStdString();
        EXPECT_TRUE(notice.startsWith(QStringLiteral("Die Einstellungsdatei")))
            << notice.toStdString();
    } else {
        EXPECT_TRUE(store.movedAsidePath().isEmpty());
        EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
        EXPECT_TRUE(QFile::exists(path));
    }
}

// The values follow the order of Outcome's fields; welcomeDue is left out and stays false.
const Outcome kFresh{QStringLiteral("de"), QString(), 1.0, 235.0, false, false, true};
const Outcome kKept{QStringLiteral("en"), QStringLiteral("Huế"), 0.8, 300.0, true, true, false};

// Takes the baseline by value, so kKept and kFresh themselves stay unchanged.
Outcome with(Outcome o, void (*change)(Outcome&)) {
    change(o);
    return o;
}

// Where the damage lies decides the baseline. In cityNotUtf8 the bytes e1 ba begin a three-byte
// character whose last byte is missing, but they lie inside a string, so only the city is lost. In
// notUtf8OutsideText the byte ff stands outside any string and the whole file counts as
// unreadable. The truncated case still holds a complete "language": "en", yet expects "de",
// because nothing is salvaged from a file that does not parse.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDefaults,
    testing::Values(
        DamagedCase{"intact", file(R"("language": "en", "weatherCity": "Huế", "opacity": 0.8,
                            "collapsedWidth": 300.0)"),
                    kKept},
        DamagedCase{"nullCity", file(R"("language": "en", "weatherCity": null, "opacity": 0.8,
                            "collapsedWidth": 300.0)"),
                    with(kKept, [](Outcome& o) { o.weatherCity.clear(); })},
        DamagedCase{"cityOfTheWrongKind",
                    file(R"("language": "en", "weatherCity": 7, "opacity": 0.8,
                            "collapsedWidth": 300.0)"),
                    with(kKept, [](Outcome& o) { o.weatherCity.clear(); })},
        DamagedCase{"cityNotUtf8",
                    file("\"language\": \"en\", \"weatherCity\": \"Hu\xe1\xba\", "
                         "\"opacity\": 0.8, \"collapsedWidth\": 300.0"),
                    with(kKept, [](Outcome& o) { o.weatherCity.clear(); })},
        DamagedCase{"unknownLanguage",
                    file(R"("language": "xx", "weatherCity": "Huế", "opacity": 0.8,
                            "collapsedWidth": 300.0)"),
                    with(kKept, [](Outcome& o) { o.language = QStringLiteral("de"); })},
        DamagedCase{"outOfRange", file(R"("language": "en", "weatherCity": "Huế", "opacity": -5,
                            "collapsedWidth": 1e308)"),
                    with(kKept,
                         [](Outcome& o) {
                             o.opacity = 0;
                             // 1e308 is still a finite double, so it reads as a number and is
                             // lowered to the upper bound instead of falling back to the default
                             // of 235.
                             o.collapsedWidth = 16384;
                         })},
        DamagedCase{"aquariumSaveDamaged",
                    R"({"settings.v1": {"language": "en", "weatherCity": "Huế", "opacity": 0.8,
                        "collapsedWidth": 300.0}, "welcome.seen.v1": true,
                        "aquarium.save.v1": {"$data": null}})",
                    with(kKept, [](Outcome& o) { o.aquariumKept = false; })},
        DamagedCase{"settingsNotAMap",
                    R"({"settings.v1": null, "welcome.seen.v1": true,
                        "aquarium.save.v1": {"$data": "aGk="}})",
                    with(kFresh,
                         [](Outcome& o) {
                             // Only settings.v1 is null: the settings take their defaults, but the
                             // neighbouring keys are still read and, the JSON being valid, the
                             // file stays in place.
                             o.welcomeSeen = o.aquariumKept = true;
                             o.movedAside = false;
                         })},
        DamagedCase{"welcomeNeverSeen",
                    R"({"settings.v1": {"language": "en", "weatherCity": "Huế", "opacity": 0.8,
                        "collapsedWidth": 300.0}, "aquarium.save.v1": {"$data": "aGk="}})",
                    with(kKept,
                         [](Outcome& o) {
                             // The file is readable and merely lacks the flag, so this counts as a
                             // first start; the kFresh cases lack it too, yet no welcome is due
                             // there.
                             o.welcomeSeen = false;
                             o.welcomeDue = true;
                         })},
        DamagedCase{"truncated", file(R"("language": "en")").chopped(9), kFresh},
        DamagedCase{"notUtf8OutsideText", file("\"language\": \"en\"\xff"), kFresh},
        DamagedCase{"notJson", "language=en\n", kFresh}),
    [](const auto& info) { return std::string(info.param.name); });

// Through the application's start-up, on the store it really makes: the file cannot be
// read, and the General tab says where it went, following the interface language.
class DamagedDefaultsStartup : public test::SettingsFixture {
protected:
    // Runs before the test body asks for UserDefaults::standard(), so the cut file is already in
    // place by then.
    DamagedDefaultsStartup() {
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", "9");
        home.writeFile(QStringLiteral(".config/Nimbrel/defaults.json"),
                       file(R"("language": "en", "weatherCity": "Huế")").chopped(9));
    }
    ~DamagedDefaultsStartup() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }
};

TEST_F(DamagedDefaultsStartup, TheGeneralTabSaysWhereTheOldFileIs) {
    UserDefaults& store = UserDefaults::standard();
    const QString aside = store.movedAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    SettingsEnvironment e = env();
    e.defaults = &store;
    Settings settings(e);
    settings.setEqEnabled(false);
    // The welcome of a first start would hold the island open.
    store.setValue(kWelcomeSeen, true);
    AppDelegate delegate(settings, store);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntilStarted(delegate));

    delegate.settingsWindow()->show();
    QQuickView* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window, 60000));
    auto* pane = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("generalPane"));
    ASSERT_TRUE(pane);
    QQuickItem* notice = test::findItem(pane, QStringLiteral("defaultsNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    const QString german = notice->property("text").toString();
    EXPECT_TRUE(german.contains(aside)) << german.toStdString();
    // The language changes while the window is open and the text is read straight after, with no
    // wait, so the same item must have its new text by the time setLanguage() returns.
    settings.setLanguage(AppLang::en);
    EXPECT_EQ(notice->property("text").toString(),
              QStringLiteral("Your settings file could not be read, so Nimbrel started with "
                             "its default settings. The old file was kept as %1.")
                  .arg(aside));
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
