#pragma once

// The application as a user some days in sees it, for the layout check: the real start-up
// (AppDelegate, offscreen, in a temporary home) with a pet installed, a Pokémon game under
// way, a track with a long title playing, files in the tray, texts on the clipboard, coding
// agents at work and the weather known. Every view is then drawn from the objects the
// application made.

#include "app/Agent/AgentModels.h"
#include "app/Agent/AgentMonitor.h"
#include "app/Agent/EventSender.h"
#include "app/Drawing/DemoArt.h"
#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/FileTray.h"
#include "app/Grid/Sheets/SampleMusic.h"
#include "app/Island/State/ScreenNotch.h"
#include "app/Pets/PetStore.h"
#include "app/Pokemon/Sheets/PokemonSampleGame.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "app/Weather/WeatherController.h"
#include "tests/Layout/LayoutRun.h"
#include "tests/support/ManualAnimationDriver.h"
#include "tests/support/StartupFixture.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace nimbrel::test::layout {

class LayoutWorld : public StartupFixture {
public:
    using SettingsFixture::agentsActive;
    using SettingsFixture::clock;
    using SettingsFixture::defaults;
    using SettingsFixture::home;
    using StartupFixture::settings;
    // Long enough to need two lines or a cut anywhere it shows.
    static constexpr const char* kLongTitle =
        "The Extraordinarily Long Title of a Song That Keeps Going (Deluxe Remaster 2024)";

    LayoutWorld() {
        settings->setWeatherEnabled(true);
        settings->setPokemonEnabled(true);
        settings->setPetEnabled(true);
        // Standing still: a walking pet is wherever the wall clock puts it, and what it passes
        // under would differ from run to run.
        settings->setPetWalk(false);
        settings->setCalculatorEnabled(true);
        settings->setClipboardEnabled(true);
        settings->setEqEnabled(false);
        // The agents the world starts would open the island on their own.
        settings->setAgentTextNotifEnabled(false);
        settings->setAgentSoundEnabled(false);
    }
    ~LayoutWorld() override {
        if (delegate)
            delegate->applicationWillTerminate();
    }

    // Starts the application and fills it with the content above.
    void start() {
        delegate = std::make_unique<AppDelegate>(*settings, defaults);
        delegate->applicationDidFinishLaunching();

        PetStore& pets = PetStore::shared();
        if (!pets.catalog().isEmpty()) {
            pets.select(pets.catalog().front().slug, false);
            EXPECT_TRUE(QTest::qWaitFor([&] { return pets.hasSelectedPack(); }, 60000))
                << "the bundled pet installs";
        }
        PokemonStore& game = PokemonStore::shared();
        game.publishProgress(PokemonSampleGame::progress(game, PokemonSampleGame::Trip::underWay));

        // Freezing drizzle: rain, with a condition among the longest in many languages
        // ("Gefrierender Nieselregen", "Переохлаждённая морось").
        if (WeatherController* weather = delegate->weather())
            weather->setNow(
                WeatherNow{21, 57, true, QStringLiteral("Thành phố Hồ Chí Minh"), 23, 88, 12, 117});

        ClipboardStore* clipboard = delegate->clipboard();
        ASSERT_TRUE(clipboard);
        clipboard->add(QStringLiteral(
            "A clipboard entry long enough to run past the end of its row in every language"));
        clipboard->add(QStringLiteral("git commit -m \"Fix the layout\""));
    }

    // The first screen's island.
    ScreenNotch* notch() const {
        return delegate && !delegate->notch()->notches().empty()
                   ? delegate->notch()->notches().front().get()
                   : nullptr;
    }
    QQuickWindow* islandWindow() const {
        auto* window = notch() ? dynamic_cast<NotchWindow*>(notch()->window()) : nullptr;
        return window ? window->quickWindow() : nullptr;
    }
    // The island's root view (NotchView), with the sample track playing on it.
    QQuickItem* islandRoot() {
        QQuickWindow* window = islandWindow();
        if (!window || window->contentItem()->childItems().isEmpty())
            return nullptr;
        QQuickItem* root = window->contentItem()->childItems().front();
        if (root->property("music").value<QObject*>() != &music)
            root->setProperty("music", QVariant::fromValue<QObject*>(&music));
        return root;
    }
    QObject* islandView() {
        return islandRoot() ? islandRoot()->property("view").value<QObject*>() : nullptr;
    }

    // Two files with long names in the tray.
    void fillTray() {
        auto* tray = islandRoot() ? islandRoot()->property("tray").value<FileTray*>() : nullptr;
        if (!tray || tray->count() > 0)
            return;
        QList<QUrl> urls;
        for (const char* name : {"Quarterly report with a very long file name (final, v3).pdf",
                                 "Screenshot 2026-03-10 at 09.41.27.png", "notes.txt"}) {
            const QString path = QDir(home.path()).filePath(QString::fromUtf8(name));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("sample");
            urls << QUrl::fromLocalFile(path);
        }
        tray->add(urls);
    }

    // Coding agents at work: one waiting for an answer, one working, one done.
    void startAgents() {
        const std::string socket = AgentMonitor::Config::fromHome().socketPath;
        const struct {
            const char* id;
            const char* event;
            const char* project;
        } events[] = {
            {"w", "Notification", "an-unusually-long-project-folder-name"},
            {"a", "PreToolUse", "api"},
            {"d", "Stop", "website"},
        };
        for (const auto& e : events) {
            const AgentEvent event{
                e.id, AgentKind::claude, e.event, std::string("/work/") + e.project, {}, {}, {}, 0};
            EventSender::writeToSocket(encodeEvent(event) + "\n", socket);
        }
    }

    void setLanguage(AppLang language) {
        settings->setLanguage(language);
        QCoreApplication::processEvents();
    }

    ManualAnimationDriver time;
    SampleMusic music{QString::fromUtf8(kLongTitle),
                      QStringLiteral("An Artist With a Rather Long Name and Friends"),
                      DemoArt::cover(), DemoArt::coverColor()};
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace nimbrel::test::layout
