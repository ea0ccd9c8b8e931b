// Whether the welcome is due and when it shows, across launches of the application.
#include "app/Island/Welcome/WelcomeCenter.h"
#include "platform/Storage/JsonFileUserDefaults.h"
#include "platform/Storage/UserDefaults.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace nimbrel {
namespace {

const QString kSeen = QString::fromLatin1(WelcomeCenter::kSeenKey);
const QStringList kPlain{QStringLiteral("/usr/bin/Nimbrel")};
// The switch stands last, behind another one, so it has to be found anywhere among the arguments.
const QStringList kAsked{QStringLiteral("/usr/bin/Nimbrel"), QStringLiteral("--verbose"),
                         QStringLiteral("--welcome")};

// Each launch is a new center over the same store on disk, as the application would see it.
class WelcomeLaunches : public ::testing::Test {
protected:
    // Replaces the store as well as the center. A center from an earlier launch refers to the old
    // store, so finish working with it before launching again. Only what reached the file carries
    // over.
    std::unique_ptr<WelcomeCenter> launch(const QStringList& arguments = kPlain) {
        defaults = std::make_unique<JsonFileUserDefaults>(dir.filePath("defaults.json"));
        auto center = std::make_unique<WelcomeCenter>(*defaults);
        // This step decides whether the welcome is due, so it has to come before startIfNeeded.
        center->noteLaunch(arguments);
        return center;
    }

    QTemporaryDir dir;
    std::unique_ptr<JsonFileUserDefaults> defaults;
};

TEST_F(WelcomeLaunches, FirstStartShowsItAndFinishingEndsItForGood) {
    auto first = launch();
    EXPECT_TRUE(first->pending());
    EXPECT_FALSE(first->active()) << "nothing on screen until the start step";
    QSignalSpy changes(first.get(), &WelcomeCenter::activeChanged);
    first->startIfNeeded();
    EXPECT_TRUE(first->active());
    EXPECT_FALSE(first->pending());
    first->finish();
    EXPECT_FALSE(first->active());
    // One signal for appearing and one for ending.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(defaults->boolValue(kSeen), true);

    auto second = launch();
    EXPECT_FALSE(second->pending());
    second->startIfNeeded();
    EXPECT_FALSE(second->active());
}

TEST_F(WelcomeLaunches, QuittingWithoutFinishingShowsItAgainNextTime) {
    {
        // The end of this block destroys the center and stands for quitting while the welcome is
        // on screen.
        auto first = launch();
        first->startIfNeeded();
        ASSERT_TRUE(first->active());
    }
    // Showing the welcome must write nothing; the key may appear only on finishing, or an
    // interrupted welcome would be lost.
    EXPECT_FALSE(defaults->contains(kSeen));
    auto second = launch();
    EXPECT_TRUE(second->pending());
    second->startIfNeeded();
    EXPECT_TRUE(second->active());
}

TEST_F(WelcomeLaunches, AskingOnTheCommandLineShowsItEvenWhenSeen) {
    // Finishing without having started still stores the key, which makes this a short way to a
    // store that has seen the welcome.
    launch()->finish();
    ASSERT_EQ(defaults->boolValue(kSeen), true);

    auto again = launch(kAsked);
    EXPECT_TRUE(again->pending());
    again->startIfNeeded();
    EXPECT_TRUE(again->active());
    again->finish();
    EXPECT_FALSE(again->active());
    EXPECT_EQ(defaults->boolValue(kSeen), true) << "finishing keeps it seen";
}

TEST(WelcomeCenter, OnlyATrueSeenValueSkipsIt) {
    struct Case {
        const char* name;
        QVariant stored;
        bool due;
    };
    // The text "true" and the integer 1 would both convert to true in a QVariant, yet the welcome
    // stays due. Only a stored boolean true counts, so a damaged or foreign value shows it once
    // too often rather than never.
    const Case cases[] = {
        {"missing", QVariant(), true},   {"false", false, true},
        {"true", true, false},           {"text", QStringLiteral("true"), true},
        {"integer", qlonglong(1), true},
    };
    for (const Case& c : cases) {
        MemoryUserDefaults defaults;
        // An invalid value stands for the missing key, so nothing is written for it.
        if (c.stored.isValid()) {
            ASSERT_TRUE(defaults.setValue(kSeen, c.stored));
        }
        WelcomeCenter center(defaults);
        center.noteLaunch(kPlain);
        EXPECT_EQ(center.pending(), c.due) << c.name;
    }
}

TEST(WelcomeCenter, StoresTheKeyBeforeObserversHearItEnded) {
    MemoryUserDefaults defaults;
    WelcomeCenter center(defaults);
    center.noteLaunch(kPlain);
    center.startIfNeeded();
    ASSERT_TRUE(center.active());

    // Stays empty if the signal never comes, so the final comparison fails for a missing signal as
    // well as for a key stored too late.
    std::optional<bool> seenWhenHidden;
    QObject::connect(&center, &WelcomeCenter::activeChanged, [&] {
        if (!center.active())
            seenWhenHidden = defaults.boolValue(kSeen);
    });
    center.finish();
    EXPECT_EQ(seenWhenHidden, true);
}

TEST(WelcomeCenter, StartsOnlyOncePerProcess) {
    MemoryUserDefaults defaults;
    WelcomeCenter center(defaults);
    QSignalSpy changes(&center, &WelcomeCenter::activeChanged);

    center.noteLaunch(kPlain);
    center.startIfNeeded();
    // The second call must not announce anything, which is why the count stays at 1.
    center.startIfNeeded();
    EXPECT_EQ(changes.count(), 1);
    center.finish();
    center.startIfNeeded();
    EXPECT_FALSE(center.active()) << "a finished welcome does not come back in the same run";

    // Not due at start-up: a later launch note does not make it appear in this run.
    MemoryUserDefaults seen;
    seen.setValue(kSeen, true);
    WelcomeCenter late(seen);
    late.noteLaunch(kPlain);
    // Shows nothing, but still uses up the one start of this run. That is why the later launch
    // note with the switch and the second start have no effect.
    late.startIfNeeded();
    late.noteLaunch(kAsked);
    late.startIfNeeded();
    EXPECT_FALSE(late.active());
}

} // namespace
} // namespace nimbrel
