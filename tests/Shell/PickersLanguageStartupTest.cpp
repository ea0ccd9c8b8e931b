// The settings window that the application's start-up makes, its pickers set away from their
// defaults, while the interface language changes from German to Korean: every menu picker
// keeps the stored choice and shows it in Korean, and every segmented control keeps its
// selection.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Localization/L10n.h"
#include "tests/support/StartupFixture.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace nimbrel {
namespace {

// A picker as the user sees it: the row it shows and its text; for a segmented control, the
// selected tag.
struct Shown {
    QString name;
    int index = -1;
    QString text;
    QVariant selection;
};

void collect(QQuickItem* item, const QString& path, QList<Shown>& out) {
    for (QQuickItem* child : item->childItems()) {
        const QString here =
            path + u'/' +
            (child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                           : child->objectName());
        if (child->inherits("QQuickComboBox")) {
            out.append({here,
                        child->property("currentIndex").toInt(),
                        child->property("displayText").toString(),
                        {}});
            continue;
        }
        // The segmented pill control: a selection among tagged items.
        if (child->property("items").isValid() && child->property("selection").isValid() &&
            child->metaObject()->indexOfSignal("activated(QVariant)") >= 0) {
            out.append({here, -1, {}, child->property("selection")});
        }
        collect(child, here, out);
    }
}

QList<Shown> pickersIn(QQuickItem* root) {
    QList<Shown> out;
    collect(root, QString(), out);
    return out;
}

// The text a combo box shows for its row `index` now.
QString rowText(QQuickItem* root, const QString& name, int index) {
    std::function<QQuickItem*(QQuickItem*, const QString&)> find =
        [&](QQuickItem* item, const QString& path) -> QQuickItem* {
        for (QQuickItem* child : item->childItems()) {
            const QString here = path + u'/' +
                                 (child->objectName().isEmpty()
                                      ? QString::fromLatin1(child->metaObject()->className())
                                      : child->objectName());
            if (here == name)
                return child;
            if (QQuickItem* found = find(child, here))
                return found;
        }
        return nullptr;
    };
    QQuickItem* box = find(root, QString());
    if (!box)
        return QStringLiteral("<gone>");
    QString text;
    QMetaObject::invokeMethod(box, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, index));
    return text;
}

struct PaneCase {
    const char* name;
    // The Widgets tab's pane of this kind; none for the General tab.
    std::optional<WidgetKind> kind;
    // Sets the pane's pickers away from their defaults.
    std::function<void(Settings&)> setUp;
    // How many of the pane's pickers there are at least.
    int pickers;
    // The General tab's background sheet instead of a pane.
    bool backgroundSheet = false;
};

class PickersLanguageStartup : public test::StartupFixture {};

TEST_F(PickersLanguageStartup, EveryPickerKeepsItsChoiceWhenTheLanguageChanges) {
    const PaneCase cases[] = {
        {"general", std::nullopt,
         [](Settings& s) {
             s.setActivateMode(ActivateMode::click);
             s.setCompactIslandEnabled(true);
             s.setCompactSlotLeft(CompactSlot::water);
             s.setCompactSlotRight(CompactSlot::systemMonitor);
         },
         4},
        {"music", WidgetKind::music,
         [](Settings& s) {
             s.setArtworkStyle(ArtworkStyle::circle);
             s.setArtworkSource(ArtworkSource::gallery);
             s.setCompactVisualizer(VisualizerType::gif);
             s.setGifQuality(GifQuality::pixelPerfect);
             s.setMusicSource(MusicSource::automatic);
         },
         4},
        {"clock", WidgetKind::clock,
         [](Settings& s) {
             s.setClockEnabled(true);
             s.setClockStyle(ClockStyle::analog);
             s.setAnalogTheme(AnalogTheme::bold);
         },
         1},
        {"charge", WidgetKind::charge,
         [](Settings& s) {
             s.setChargeSoundEnabled(true);
             s.setChargeSoundName(QStringLiteral("Submarine"));
         },
         1},
        {"agent", WidgetKind::agentMonitor,
         [](Settings& s) {
             s.setAgentSoundEnabled(true);
             s.setAgentSoundName(QStringLiteral("Submarine"));
             s.setAgentWaitingSoundName(QStringLiteral("Ping"));
         },
         2},
        {"water", WidgetKind::water,
         [](Settings& s) {
             s.setWaterSoundEnabled(true);
             s.setWaterSoundName(QStringLiteral("Glass"));
         },
         1},
        {"lock screen", WidgetKind::lockScreen,
         [](Settings& s) {
             s.setLockScreenStyle(ClockStyle::analog);
             s.setLockScreenAnalogTheme(AnalogTheme::modern);
         },
         1},
        {"ticker", WidgetKind::ticker,
         [](Settings& s) { s.setTickerCurrency(TickerCurrency::eur); }, 1},
        {"translate", WidgetKind::translate,
         [](Settings& s) {
             s.setTranslateEnabled(true);
             s.setTranslateFrom(QStringLiteral("ja"));
             s.setTranslateTo(QStringLiteral("fr"));
         },
         2},
        {"background sheet", std::nullopt,
         [](Settings& s) {
             s.setIslandBackground(IslandBackground::weather);
             s.setWeatherTestMode(true);
             s.setSeasonType(SeasonType::winter);
         },
         2, true},
    };

    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    delegate.settingsWindow()->show();
    QQuickView* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window, 60000));

    for (const PaneCase& pane : cases) {
        SCOPED_TRACE(pane.name);
        settings->setLanguage(AppLang::de);
        pane.setUp(*settings);
        QQuickItem* root = nullptr;
        if (pane.kind) {
            root = openWidgetPane(delegate, *pane.kind);
        } else if (pane.backgroundSheet) {
            window->rootObject()->setProperty("tab", 0);
            auto* sheet =
                window->rootObject()->findChild<QObject*>(QStringLiteral("backgroundSheet"));
            root = sheet ? sheet->property("contentItem").value<QQuickItem*>() : nullptr;
        } else {
            window->rootObject()->setProperty("tab", 0);
            root = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("generalPane"));
        }
        ASSERT_TRUE(root);
        QList<Shown> before;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                before = pickersIn(root);
                int combos = 0;
                for (const Shown& p : before)
                    combos += p.index >= 0 ? 1 : 0;
                return combos >= pane.pickers;
            },
            60000))
            << "the pane shows fewer pickers than expected";
        // Every picker shows a choice before the switch, and one of them not its first row.
        bool awayFromFirst = false;
        for (const Shown& p : before) {
            if (!p.selection.isValid()) {
                EXPECT_GE(p.index, 0) << p.name.toStdString();
                awayFromFirst = awayFromFirst || p.index > 0;
            }
        }
        EXPECT_TRUE(awayFromFirst);

        settings->setLanguage(AppLang::ko);
        ASSERT_EQ(L(QStringLiteral("common.cancel")), QStringLiteral("취소"));
        QCoreApplication::processEvents();
        const QList<Shown> after = pickersIn(root);
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            const Shown& was = before.at(i);
            const Shown& now = after.at(i);
            SCOPED_TRACE(now.name.toStdString());
            // The language picker itself shows the new language.
            if (now.name.endsWith(u"/languagePicker")) {
                EXPECT_EQ(now.index, AppLang(AppLang::ko).index());
                continue;
            }
            if (was.selection.isValid()) {
                EXPECT_EQ(now.selection, was.selection);
                continue;
            }
            EXPECT_EQ(now.index, was.index);
            // The text of the kept row, in Korean.
            EXPECT_EQ(now.text, rowText(root, now.name, now.index));
        }
    }

    // The General tab's slot pickers, named: the stored slots in Korean.
    window->rootObject()->setProperty("tab", 0);
    auto* general = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("generalPane"));
    ASSERT_TRUE(general);
    settings->setLanguage(AppLang::de);
    QQuickItem* left = test::findItem(general, QStringLiteral("compactSlotLeftPicker"));
    QQuickItem* right = test::findItem(general, QStringLiteral("compactSlotRightPicker"));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->property("displayText").toString(), L(QStringLiteral("config.slot.water")));
    settings->setLanguage(AppLang::ko);
    QCoreApplication::processEvents();
    EXPECT_EQ(left->property("displayText").toString(), L(QStringLiteral("config.slot.water")));
    EXPECT_EQ(right->property("displayText").toString(),
              L(QStringLiteral("config.slot.systemMonitor")));
    EXPECT_NE(left->property("displayText").toString(), L(QStringLiteral("config.slot.none")));
    EXPECT_EQ(settings->compactSlotLeft(), CompactSlot::water);
    EXPECT_EQ(settings->compactSlotRight(), CompactSlot::systemMonitor);
    // No warning from the views of the settings window.
    QStringList warnings = qmlLog.texts();
    warnings.removeIf([](const QString& t) { return !t.contains(u".qml"); });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    delegate.applicationWillTerminate();
}

// The settings window's previews as start-up makes them: the size sliders say what the
// preview beside them says, the expanded mock shows the nook's first page, and the top-bar
// miniature keeps the tabs out from under the status cluster.
TEST_F(PickersLanguageStartup, ThePreviewsShowWhatTheIslandShows) {
    settings->setCompactIslandEnabled(true);
    settings->setCompactSlotLeft(CompactSlot::clock);
    settings->setCompactSlotRight(CompactSlot::battery);
    // Every tool tab on, with their titles: far more than the miniature's width.
    settings->setFileTrayEnabled(true);
    settings->setClipboardEnabled(true);
    settings->setCalculatorEnabled(true);
    settings->setTranslateEnabled(true);
    settings->setFocusToolEnabled(true);
    settings->setMirrorEnabled(true);
    settings->setPokemonEnabled(true);
    settings->setToolTabIconMode(false);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    delegate.settingsWindow()->show();
    QQuickView* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window, 60000));
    window->rootObject()->setProperty("tab", 0);
    auto* general = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("generalPane"));
    ASSERT_TRUE(general);

    // The sliders read the preview's width and height: the island's, not an offset.
    QQuickItem* width = test::findItem(general, QStringLiteral("widthSlider"));
    QQuickItem* height = test::findItem(general, QStringLiteral("heightSlider"));
    ASSERT_TRUE(width && height);
    const QString widthText = width->property("readout").toString();
    const QString heightText = height->property("readout").toString();
    EXPECT_TRUE(widthText.startsWith(QStringLiteral("365"))) << widthText.toStdString();
    EXPECT_TRUE(heightText.startsWith(QStringLiteral("38"))) << heightText.toStdString();
    settings->setCollapsedHeight(40);
    EXPECT_TRUE(height->property("readout").toString().startsWith(QStringLiteral("40")));

    // The expanded mock holds the first nook page's widgets by name.
    QQuickItem* expanded = test::findItem(general, QStringLiteral("expandedContent"));
    ASSERT_TRUE(expanded);
    const auto pages = settings->nookPages();
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_FALSE(pages.first().isEmpty());
    QStringList shown;
    std::function<void(QQuickItem*)> texts = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->isVisible() && child->property("text").isValid())
                shown << child->property("text").toString();
            texts(child);
        }
    };
    texts(expanded);
    for (NookWidget widget : pages.first())
        EXPECT_TRUE(shown.contains(localizedName(widget))) << localizedName(widget).toStdString();
    EXPECT_GT(expanded->width() * expanded->scale(), 0);

    // The Layout tab's status corner: the tabs end before the status cluster begins.
    window->rootObject()->setProperty("tab", 2);
    auto* layoutPane = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("layoutPane"));
    ASSERT_TRUE(layoutPane);
    QObject* layout = layoutPane->property("model").value<QObject*>();
    ASSERT_TRUE(layout);
    layout->setProperty("section", 1);
    QQuickItem* tabsArea = nullptr;
    QQuickItem* cluster = nullptr;
    QQuickItem* tabs = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tabsArea = test::findItem(layoutPane, QStringLiteral("tabsArea"));
            cluster = test::findItem(layoutPane, QStringLiteral("statusCluster"));
            tabs = test::findItem(layoutPane, QStringLiteral("tabsCluster"));
            return tabsArea && cluster && tabs && cluster->width() > 0 &&
                   tabs->width() > tabsArea->width();
        },
        60000))
        << "the tab row should be wider than the room beside the cluster";
    EXPECT_TRUE(tabsArea->clip());
    const QRectF area =
        tabsArea->mapRectToScene(QRectF(0, 0, tabsArea->width(), tabsArea->height()));
    const QRectF status =
        cluster->mapRectToScene(QRectF(0, 0, cluster->width(), cluster->height()));
    EXPECT_LE(area.right() + 12, status.left() + 0.5);
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
