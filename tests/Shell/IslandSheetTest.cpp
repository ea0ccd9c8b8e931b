// The island in each of its states, drawn on a 2× display with Qt Quick's OpenGL renderer
// (shader effects included) and gathered into one labelled contact sheet for eyeballing.
// Each state is built afresh, shown closed, then driven into its state the way the shell
// drives it (island setters, settings, the neighbours' answers), so every spring runs as
// it does on screen before the frame is grabbed. The checks are coarse on purpose: they
// catch a view that warns, an idle island that draws, a state whose body is missing or
// left at the wrong size, and a tab header that shows without the pointer.
#include "app/Application/IslandQmlPlugins.h"
#include "tests/Shell/ShellFixture.h"

#include "app/Agent/AgentMonitor.h"
#include "app/Agent/EventSender.h"
#include "app/Agent/TranscriptReader.h"
#include "app/Drawing/IslandSprings.h"
#include "app/FileTray/FileTray.h"
#include "app/Island/State/NotchViewModel.h"
#include "app/Music/Visuals/AnimationClock.h"
#include "app/Weather/Views/ClockItems.h"
#include "app/Weather/Views/SkySceneItem.h"
#include "app/Weather/WeatherController.h"
#include "tests/Island/Looks/FakeMusic.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

namespace nimbrel::test {
namespace {

using Spring = IslandSpring::Kind;

// A desktop blue: the black island, its shadow and its transparent parts all stand out.
const QColor kBackdrop(0x3a, 0x6e, 0xa5);
// Room around the island for its shadows, in points.
constexpr double kShadowMargin = 24;

bool nearBlack(QRgb p) {
    return qAlpha(p) == 255 && std::max({qRed(p), qGreen(p), qBlue(p)}) <= 40;
}
// The island's own pixels: its black body and anything coloured on it (a glow rim, its
// content), but not the backdrop or the island's shadow on it, which are the backdrop's
// colour darkened.
bool onIsland(QRgb p) {
    if (nearBlack(p))
        return true;
    const double b[] = {kBackdrop.redF(), kBackdrop.greenF(), kBackdrop.blueF()};
    const double c[] = {qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0};
    const double k =
        (c[0] * b[0] + c[1] * b[1] + c[2] * b[2]) / (b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off += (c[i] - k * b[i]) * (c[i] - k * b[i]);
    return std::sqrt(off) > 0.15;
}
// Text and icons on the island: white at some opacity over black.
bool bright(QRgb p) {
    return std::min({qRed(p), qGreen(p), qBlue(p)}) >= 110;
}

// Device pixels of a rectangle given in points.
QRect devicePixels(const QRectF& points, qreal dpr) {
    return QRectF(points.topLeft() * dpr, points.size() * dpr).toAlignedRect();
}

int countWhere(const QImage& image, const QRect& region, const std::function<bool(QRgb)>& test) {
    const QRect area = region.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

QRect boundsWhere(const QImage& image, const QRect& region, const std::function<bool(QRgb)>& test) {
    const QRect area = region.intersected(image.rect());
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// One island with everything its views read, on fakes the state can set.
struct IslandWorld {
    IslandWorld(std::unique_ptr<Settings> s, Clock& clock, Scheduler& scheduler)
        : settings(std::move(s)), agents(agentConfig(), clock, scheduler, transcripts),
          notch(mainScreen(), ScreenNotch::Deps{*settings, services, clock, scheduler,
                                                [] { return QPointF(100, 100); },
                                                [] { return std::optional<QSizeF>(); }, &uploader}),
          view(NotchViewModel::Deps{notch, *settings, services, events, [] { return std::nullopt; },
                                    [this](const QList<QUrl>& urls) { tray.add(urls); },
                                    [this] {
                                        return tray.draggingOut();
                                    }}),
          weather(*settings, scheduler) {
        services.musicTitle = [this] {
            return musicTitle;
        };
        services.agentWaitingCount = [this] {
            return agentWaiting;
        };
        services.agentHasActive = [this] {
            return agentActive;
        };
        services.welcomeActive = [this] {
            return welcomeActive;
        };
        // The weather the island shows, as a render sets it.
        weather.setNow(WeatherNow{21, 63, true, QStringLiteral("Huế"), 23, 88, 12, 42});
    }

    // A track plays; the shell hears of it and the islands look again.
    void play(const QString& title) {
        music.setTrack(title, true, 243, 61);
        music.setArtworkColor(QColor(0xd0, 0x5a, 0x3c));
        musicTitle = title;
        emit events.changed();
    }
    void peek(PeekKind kind) {
        notch.setPeekKind(kind);
        notch.setPeeking(true, kind == PeekKind::charge ? Spring::chargePop : Spring::liquid);
    }
    // A coding agent reports `event` for session `id`, over the monitor's own socket; the
    // shell hears of it once the monitor has published it.
    void agentEvent(const std::string& id, const std::string& event, const std::string& project) {
        agents.start();
        const int before = agentPublications;
        const AgentEvent e{id, AgentKind::claude, event, "/work/" + project, {}, {}, {}, 0};
        ASSERT_TRUE(EventSender::writeToSocket(encodeEvent(e) + "\n", agentConfig().socketPath));
        QElapsedTimer waited;
        waited.start();
        while (agentPublications == before && waited.elapsed() < 3000)
            QTest::qWait(5);
        ASSERT_GT(agentPublications, before) << event;
        agentWaiting = agents.waitingCount();
        agentActive = agents.hasActive();
        emit events.changed();
    }
    void hover(PanelTab tab = PanelTab::nook) {
        notch.setTab(tab);
        notch.setHovering(true, Spring::liquid);
    }

    AgentMonitor::Config agentConfig() const {
        return AgentMonitor::Config::inHome(agentHome.path().toStdString());
    }

    std::unique_ptr<Settings> settings;
    QTemporaryDir agentHome;
    TranscriptReader transcripts{agentHome.path().toStdString()};
    AgentMonitor agents;
    int agentPublications = 0;
    QMetaObject::Connection countingPublications =
        QObject::connect(&agents, &AgentMonitor::sessionsChanged, [this] { ++agentPublications; });
    ShellServices services;
    ShellEvents events;
    FakeUploader uploader;
    FileTray tray{&uploader};
    FakeMusic music;
    QString musicTitle;
    int agentWaiting = 0;
    bool agentActive = false;
    bool welcomeActive = false;
    ScreenNotch notch;
    NotchViewModel view;
    WeatherController weather;
};

// What the sheet expects of a state's frame.
enum class Drawn {
    nothing, // an idle island: not a pixel
    compact, // the closed island, widened around its content
    open,    // the open island with a pane
};

struct SheetState {
    const char* name;
    Drawn drawn;
    // The compact content ("charge", "music", "slots", "agent") or the pane it shows.
    const char* shows;
    bool pointerOver; // the tab header belongs to the hovered island only
    std::function<void(IslandWorld&)> enter;
    bool pageDots = false; // the nook is paged: its dots show below the pages
    // A sky background instead of the black body: the checks that find the island by its
    // black against the desktop do not apply.
    bool skyBody = false;
};

const std::vector<SheetState>& sheetStates() {
    static const std::vector<SheetState> states{
        {"plainly closed", Drawn::nothing, "", false,
         [](IslandWorld& w) {
             w.settings->setCompactSlotLeft(CompactSlot::none);
             w.settings->setCompactSlotRight(CompactSlot::none);
         }},
        {"compact charge 42 %", Drawn::compact, "charge", false,
         [](IslandWorld& w) {
             w.notch.setCharge(42, false, false);
             w.peek(PeekKind::charge);
         }},
        {"compact music", Drawn::compact, "music", false,
         [](IslandWorld& w) {
             w.play("Midnight City");
         }},
        {"compact slots (clock + battery)", Drawn::compact, "slots", false,
         [](IslandWorld& w) {
             w.settings->setCompactSlotLeft(CompactSlot::clock);
             w.settings->setCompactSlotRight(CompactSlot::battery);
         }},
        {"compact agent (waiting)", Drawn::compact, "agent", false,
         [](IslandWorld& w) {
             w.agentEvent("w", "Notification", "nimbrel");
             w.agentEvent("a", "PreToolUse", "api");
         }},
        {"nook, 3 widgets", Drawn::open, "nook", true,
         [](IslandWorld& w) {
             w.settings->setPokemonWidgetEnabled(false);
             w.hover();
         }},
        {"nook pager (1 per page)", Drawn::open, "nook", true,
         [](IslandWorld& w) {
             w.settings->setNookPerPage(1);
             w.hover();
         },
         true},
        {"tray (empty)", Drawn::open, "khay", true,
         [](IslandWorld& w) {
             w.hover(PanelTab::khay);
         }},
        {"tray with files", Drawn::open, "khay", true,
         [](IslandWorld& w) {
             w.tray.add({QUrl::fromLocalFile(QDir::home().filePath("report.pdf")),
                         QUrl::fromLocalFile(QDir::home().filePath("photo.png"))});
             w.hover(PanelTab::khay);
         }},
        {"Bluetooth pane", Drawn::open, "bluetooth", true,
         [](IslandWorld& w) {
             w.hover(PanelTab::bluetooth);
         }},
        {"calculator tab", Drawn::open, "calculator", true,
         [](IslandWorld& w) {
             w.settings->setCalculatorEnabled(true);
             w.hover(PanelTab::calculator);
         }},
        {"equaliser tab", Drawn::open, "equalizer", true,
         [](IslandWorld& w) {
             w.settings->setEqEnabled(true);
             w.hover(PanelTab::equalizer);
         }},
        {"Pokémon tab", Drawn::open, "pokemon", true,
         [](IslandWorld& w) {
             w.hover(PanelTab::pokemon);
         }},
        {"music peek", Drawn::open, "musicPeek", false,
         [](IslandWorld& w) {
             w.play("Midnight City");
             w.peek(PeekKind::music);
         }},
        {"water peek", Drawn::open, "waterPeek", false,
         [](IslandWorld& w) {
             w.peek(PeekKind::water);
         }},
        {"agent peek", Drawn::open, "agentPeek", false,
         [](IslandWorld& w) {
             w.notch.setAgentPeek(AgentState::waiting, QStringLiteral("Needs your answer"),
                                  QStringLiteral("nimbrel"));
             w.peek(PeekKind::agent);
         }},
        {"Pokémon capture peek", Drawn::open, "pokemonPeek", false,
         [](IslandWorld& w) {
             w.notch.setPokemonPeek(PeekPokemon{25, false}, false);
             w.peek(PeekKind::pokemon);
         }},
        {"Pokémon peek, no payload", Drawn::open, "musicPeek", false,
         [](IslandWorld& w) {
             w.play("Midnight City");
             w.peek(PeekKind::pokemon);
         }},
        {"quick upload (2)", Drawn::open, "quickUpload", false,
         [](IslandWorld& w) {
             w.notch.startQuickUpload({QUrl::fromLocalFile("/tmp/Screenshot 1.png"),
                                       QUrl::fromLocalFile("/tmp/Screenshot 2.png")},
                                      std::nullopt);
             w.uploader.progress(0, 0.42);
             w.uploader.succeed(1, QStringLiteral("https://files.example/x7k2.png"));
         }},
        {"file drag (drop zones)", Drawn::open, "dropZones", false,
         [](IslandWorld& w) {
             w.notch.setDragHasImage(true);
             w.notch.setDragOver(true, Spring::liquid);
         }},
        {"welcome", Drawn::open, "welcome", false,
         [](IslandWorld& w) {
             w.welcomeActive = true;
             emit w.events.changed();
         }},
        {"neon background", Drawn::open, "nook", true,
         [](IslandWorld& w) {
             w.settings->setIslandBackground(IslandBackground::neon);
             w.hover();
         }},
        {"led background", Drawn::open, "nook", true,
         [](IslandWorld& w) {
             w.settings->setIslandBackground(IslandBackground::led);
             w.hover();
         }},
        {"weather background, raining, with the character", Drawn::open, "nook", true,
         [](IslandWorld& w) {
             w.settings->setIslandBackground(IslandBackground::weather);
             w.hover();
         },
         false, true},
        {"weather background, closed", Drawn::compact, "slots", false,
         [](IslandWorld& w) {
             w.settings->setIslandBackground(IslandBackground::weather);
             w.settings->setCompactSlotRight(CompactSlot::weather);
         },
         false, true},
        {"winter background with the child", Drawn::open, "nook", true,
         [](IslandWorld& w) {
             w.settings->setIslandBackground(IslandBackground::season);
             w.settings->setSeasonType(SeasonType::winter);
             w.hover();
         },
         false, true},
        {"icon mode header", Drawn::open, "nook", true,
         [](IslandWorld& w) {
             w.settings->setToolTabIconMode(true);
             w.settings->setCalculatorEnabled(true);
             w.settings->setEqEnabled(true);
             w.hover();
         }},
    };
    return states;
}

// The first item made from the QML type `type` (its class is named after the file).
QQuickItem* findByType(QQuickItem& root, const char* type) {
    const QByteArray prefix = QByteArray(type) + "_QMLTYPE_";
    for (QQuickItem* item : root.findChildren<QQuickItem*>()) {
        if (QByteArray(item->metaObject()->className()).startsWith(prefix))
            return item;
    }
    return nullptr;
}

// The welcome writes its word for ~3 s before its button shows, starting afresh whenever
// it becomes visible; once it is, jump its own clock to the written word instead of
// waiting.
void finishWelcomeWord(QQuickItem& root) {
    QQuickItem* welcome = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        welcome = findByType(root, "WelcomeIslandView");
        return welcome && welcome->isVisible();
    }));
    welcome->findChild<QObject*>(QStringLiteral("scriptRun"))->setProperty("running", false);
    welcome->findChild<QObject*>(QStringLiteral("scriptClock"))->setProperty("time", 3.1);
}

// One grabbed state, cropped to its island and shadow.
struct Cell {
    QString name;
    QImage image; // device pixels
};

// Lays the cells out in rows, each under its name, on a dark sheet.
QImage composeSheet(const std::vector<Cell>& cells, qreal dpr) {
    constexpr int kGap = 16;
    constexpr int kLabel = 22;
    constexpr int kMaxRowWidth = 2600;
    struct Placed {
        const Cell* cell;
        QPoint at; // points
    };
    std::vector<Placed> placed;
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    int sheetWidth = 0;
    for (const Cell& cell : cells) {
        const QSize size = (QSizeF(cell.image.size()) / dpr).toSize();
        if (x > kGap && x + size.width() + kGap > kMaxRowWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({&cell, QPoint(x, y)});
        x += size.width() + kGap;
        rowHeight = std::max(rowHeight, kLabel + size.height());
        sheetWidth = std::max(sheetWidth, x);
    }
    const QSize sheetSize(sheetWidth, y + rowHeight + kGap);

    QImage sheet((QSizeF(sheetSize) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(QColor(0x26, 0x26, 0x2a));
    QPainter painter(&sheet);
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (const Placed& p : placed) {
        painter.drawText(QRect(p.at.x(), p.at.y(), 600, kLabel - 4),
                         Qt::AlignLeft | Qt::AlignVCenter, p.cell->name);
        QImage image = p.cell->image;
        image.setDevicePixelRatio(dpr);
        painter.drawImage(QPoint(p.at.x(), p.at.y() + kLabel), image);
    }
    painter.end();
    return sheet;
}

class IslandSheet : public SettingsFixture {
protected:
    IslandSheet() {
        window.setColor(kBackdrop);
        window.setFlags(Qt::FramelessWindowHint);
        // The skies and clocks stand still at the test clock's time, so the views come to
        // rest and agree with the status corner; the music visuals (bars, a spinning disc)
        // stand at one moment, so a state that shows them settles like any other.
        SkySceneItem::setFrameSource(&clock, &scheduler);
        ClockTime::setTimeSource(&clock, &scheduler);
        AnimationClock::shared().pin(kSheetTime);
    }
    ~IslandSheet() override {
        SkySceneItem::setFrameSource(nullptr, nullptr);
        ClockTime::setTimeSource(nullptr, nullptr);
        AnimationClock::shared().unpin();
    }
    static constexpr double kSheetTime = 800000000.0;

    // The same settle time for every state: the longest of the island's springs, and a
    // little for the fades that trail them.
    static int settleMs() {
        const SpringCurve springs[] = {SpringCurve::make(0.6, 0.62), SpringCurve::make(0.5, 0.68),
                                       SpringCurve::make(0.42, 0.52)};
        int longest = 0;
        for (const SpringCurve& s : springs)
            longest = std::max(longest, s.duration);
        return longest + 300;
    }

    QQuickWindow window;
};

TEST_F(IslandSheet, EveryStateDrawsItsIslandOnTheSheet) {
    std::vector<Cell> cells;
    qreal dpr = 0;
    for (const SheetState& state : sheetStates()) {
        SCOPED_TRACE(state.name);
        IslandWorld world(pristine(), clock, scheduler);
        world.settings->setLanguage(AppLang::en);
        QmlLoadTest qml; // after the world: its views go first
        auto* root = qobject_cast<QQuickItem*>(
            qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/NotchView.qml")),
                       islandViewProperties(world.notch,
                                            {.view = &world.view,
                                             .settings = world.settings.get(),
                                             .agents = &world.agents,
                                             .tray = &world.tray,
                                             .weather = &world.weather},
                                            &world.music)));
        ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
        root->setParentItem(window.contentItem());

        state.enter(world);
        // The island's window, as the shell sizes it for these settings. It may reach past
        // the test screen's edge (1920 device pixels are 960 points here); GL still draws
        // there.
        const QSize container = world.notch.containerSize().toSize();
        window.setGeometry(0, 0, container.width(), container.height());
        root->setSize(container);
        if (!window.isVisible()) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
            dpr = window.devicePixelRatio();
            EXPECT_EQ(dpr, 2) << "the sheet is drawn at twice the scale (QT_SCALE_FACTOR=2)";
        }
        if (QLatin1String(state.shows) == QLatin1String("welcome"))
            finishWelcomeWord(*root);

        const QImage frame = test::grabSettled(window, settleMs(), 4000);
        ASSERT_FALSE(frame.isNull());
        const QSizeF size = world.view.size();
        const QRectF islandPoints((container.width() - size.width()) / 2, 0, size.width(),
                                  size.height());
        const QRect island = devicePixels(islandPoints, dpr);
        const QRect crop = devicePixels(
            islandPoints.adjusted(-kShadowMargin, 0, kShadowMargin, kShadowMargin), dpr);
        cells.push_back({QString::fromUtf8(state.name), frame.copy(crop)});

        if (state.drawn == Drawn::nothing) {
            EXPECT_EQ(countDifferingPixels(frame, crop, kBackdrop, 8), 0)
                << "an idle island draws nothing";
        } else if (!state.skyBody) {
            // The island is drawn to its walls and bottom: the springs have settled on the
            // state's size. The ears flare past the walls at the top only.
            const double walls = size.width() - 2 * world.view.topRadius();
            const QRect across = boundsWhere(
                frame, devicePixels(QRectF(0, size.height() / 2 - 1, container.width(), 2), dpr),
                onIsland);
            const QRect down = boundsWhere(
                frame,
                devicePixels(QRectF(islandPoints.center().x() - 1, 0, 2, container.height()), dpr),
                onIsland);
            const double slack = 4 * dpr;
            EXPECT_NEAR(across.width(), walls * dpr, slack) << "width between the walls";
            EXPECT_NEAR(across.center().x(), island.center().x(), slack) << "centred";
            EXPECT_NEAR(down.top(), 0, slack) << "hangs from the top edge";
            EXPECT_NEAR(down.bottom() + 1, island.bottom() + 1, slack) << "height";
        }
        if (state.drawn == Drawn::compact) {
            const QString layer = QString::fromLatin1(state.shows) + QStringLiteral("Layer");
            auto* shown = root->findChild<QQuickItem*>(layer);
            ASSERT_TRUE(shown) << layer.toStdString();
            // Shows: its fade has come to its end (on a busy machine the frame may be taken a
            // hair before the last step of the fade, which no eye can tell from its end).
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown->opacity() > 0.99; }, 60000))
                << layer.toStdString() << " shows (opacity " << shown->opacity() << ")";
            EXPECT_GT(countWhere(frame, island, bright), 20) << "the compact content is drawn";
        }
        if (state.drawn == Drawn::open) {
            if (QLatin1String(state.shows) == QLatin1String("dropZones")) {
                QQuickItem* zones = findByType(*root, "DropZones");
                ASSERT_TRUE(zones);
                EXPECT_EQ(zones->opacity(), 1);
            } else {
                EXPECT_EQ(world.view.pane(), QLatin1String(state.shows));
            }
            const QRect bottomBand = devicePixels(
                QRectF(islandPoints.center().x() - 40, size.height() - 12, 80, 8), dpr);
            if (!state.skyBody) {
                EXPECT_GE(countWhere(frame, bottomBand, nearBlack),
                          bottomBand.width() * bottomBand.height() * 9 / 10)
                    << "black island at the centre of the bottom band";
            }

            QQuickItem* header = findByType(*root, "TabHeader");
            ASSERT_TRUE(header);
            const QRect headerArea =
                devicePixels(header->mapRectToScene(header->boundingRect()), dpr)
                    .intersected(island);
            ASSERT_FALSE(headerArea.isEmpty());
            const int lit = countWhere(frame, headerArea, bright);
            if (state.pointerOver)
                EXPECT_GT(lit, 20) << "the tab header shows under the pointer";
            else
                EXPECT_EQ(lit, 0) << "no tab header without the pointer";
        }
        if (state.pageDots) {
            auto* dots = root->findChild<QQuickItem*>(QStringLiteral("dots"));
            ASSERT_TRUE(dots) << "the nook is not paged";
            const QRect area = devicePixels(dots->mapRectToScene(dots->boundingRect()), dpr);
            EXPECT_GT(countWhere(frame, area, bright), 20) << "the page dots show";
        }
        EXPECT_TRUE(qml.noWarnings());
        root->setParentItem(nullptr);
    }

    const QImage sheet = composeSheet(cells, dpr);
    const QString path = artifactPath(QDir::currentPath(), QStringLiteral("island-sheet.png"));
    QString error;
    ASSERT_TRUE(writePng(sheet, path, &error)) << error.toStdString();
    std::cout << "island sheet: " << path.toStdString() << '\n';
}

} // namespace
} // namespace nimbrel::test
