// The weather and clock views offscreen: each loads without a warning, shows what its
// model says, reports rain surfaces to its island, and animates only while it is shown.
#include "app/Localization/L10n.h"
#include "app/Weather/Views/ClockItems.h"
#include "app/Weather/Views/RainCollide.h"
#include "app/Weather/Views/SkySceneItem.h"
#include "app/Weather/Views/WeatherContactSheet.h"
#include "app/Weather/WeatherController.h"
#include "app/Weather/WeatherViewLogic.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(NimbrelWeatherPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

namespace nimbrel {
namespace {

QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Weather/%1.qml").arg(QLatin1String(file)));
}

class WeatherViews : public test::SettingsFixture {
protected:
    QQuickItem* make(const char* file, QVariantMap properties = {}) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(view(file), properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    QVariant obj(QObject* o) { return QVariant::fromValue(o); }
    static bool shown(QQuickItem* root, const char* name) {
        auto* item = root->findChild<QQuickItem*>(QLatin1String(name));
        return item && item->isVisible();
    }

    std::unique_ptr<Settings> settings = pristine();
    WeatherController weather{*settings, scheduler};
    test::QmlLoadTest qml;
};

TEST_F(WeatherViews, EveryFileLoadsWithoutWarnings) {
    for (const char* file :
         {"WeatherView", "MiniWeatherView", "ClockView", "MiniClockView", "WeatherContactSheet"})
        EXPECT_TRUE(make(file)) << file;
    EXPECT_TRUE(
        make("WeatherView", {{"weather", obj(&weather)}, {"settings", obj(settings.get())}}));
    EXPECT_TRUE(make("ClockView", {{"settings", obj(settings.get())}}));
    settings->setClockStyle(ClockStyle::analog);
    EXPECT_TRUE(make("ClockView", {{"settings", obj(settings.get())}}));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(WeatherViews, WidgetShowsSpinnerThenMessageThenCard) {
    QQuickItem* root = make("WeatherView", {{"weather", obj(&weather)},
                                            {"settings", obj(settings.get())},
                                            {"width", 300},
                                            {"height", 120}});
    ASSERT_TRUE(root);
    EXPECT_TRUE(weather.loading()) << "no data while the widget is on: it asked for a refresh";
    EXPECT_TRUE(shown(root, "spinner"));
    EXPECT_FALSE(shown(root, "failed"));

    scheduler.runDue(); // this controller has no services: the refresh finds nothing
    EXPECT_TRUE(weather.failed());
    EXPECT_TRUE(shown(root, "failed"));
    EXPECT_FALSE(shown(root, "spinner"));

    weather.setNow(WeatherNow{-3, 61, true, QString(), -7, 90, 20, 42});
    EXPECT_TRUE(shown(root, "card"));
    EXPECT_FALSE(shown(root, "failed"));
    EXPECT_FALSE(shown(root, "city")) << "no city line for an empty city";
    auto* metrics = root->findChild<QObject*>(QStringLiteral("metrics"));
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->property("count").toInt(), 3) << "felt, humidity and air quality";
    settings->setWeatherShowWind(true);
    settings->setWeatherShowAQI(false);
    EXPECT_EQ(metrics->property("count").toInt(), 3) << "felt, humidity and wind";
    EXPECT_TRUE(qml.noWarnings());
}

// The air-quality reading is never cut: from a wide nook down to a narrow grid tile it is
// the whole line, then the index above the band's words, then the index alone, in that
// order as the card narrows, in every language, always within the card's padding; the
// band's words take a line of their own only where the card has the height for it.
// Every reading of the card, in every language and down to the narrowest card: the whole
// line, the value above its words, or the value alone; never cut, never a word broken
// across lines, always within the card's padding.
TEST_F(WeatherViews, EveryReadingTakesTheFormItsRoomAllows) {
    settings->setWeatherShowWind(true);
    QQuickWindow window;
    window.resize(420, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    const struct {
        int height;
        bool stacks; // the air quality, in English, at some width
    } cards[] = {
        {80, false},  // a low card: the column already fills it
        {110, false}, // a 2 × 2 tile's, less its padding
        {220, true},  // a tall card
    };
    for (const AppLang language : AppLang::allCases()) {
        SCOPED_TRACE(language.rawValue().toStdString());
        setCurrentAppLang(language);
        const WeatherNow now{21, 63, true, QStringLiteral("Thành phố Hồ Chí Minh"),
                             23, 88, 12,   117};
        weather.setNow(std::nullopt);
        weather.setNow(now);
        // Each reading's forms from the most room to the least.
        QList<QStringList> readings;
        for (const WeatherViewLogic::MetricRow& row :
             WeatherViewLogic::metrics(now, {true, true, true, true})) {
            ASSERT_FALSE(row.band.isEmpty()) << row.text.toStdString();
            readings.append({row.text, row.value + QLatin1Char('\n') + row.band, row.value});
        }
        ASSERT_EQ(readings.size(), 4);
        EXPECT_EQ(readings.last().first(),
                  QStringLiteral("AQI 117 · ") + L(QStringLiteral("weather.aqiPoor")));
        for (const auto& c : cards) {
            SCOPED_TRACE(c.height);
            QQuickItem* root = make("WeatherView", {{"weather", obj(&weather)},
                                                    {"settings", obj(settings.get())},
                                                    {"width", 420},
                                                    {"height", c.height}});
            ASSERT_TRUE(root);
            root->setParentItem(window.contentItem());
            const auto shownReadings = [root] {
                QList<QQuickItem*> found;
                QList<QQuickItem*> items{root};
                while (!items.isEmpty()) {
                    QQuickItem* item = items.takeFirst();
                    if (item->objectName() == QLatin1String("reading"))
                        found << item;
                    items += item->childItems();
                }
                return found;
            };
            QList<qsizetype> forms(readings.size(), 0);
            bool stacked = false;
            // Down to a little below the narrowest tile that shows the card: 2 × 2 cells at
            // the grid editor's geometry, less the tile's padding.
            for (int width = 420; width >= 180; width -= 10) {
                SCOPED_TRACE(width);
                root->setWidth(width);
                // Lays the card's column out, as a frame does.
                window.grabWindow();
                const QList<QQuickItem*> shown = shownReadings();
                ASSERT_EQ(shown.size(), readings.size());
                for (QQuickItem* text : shown) {
                    const QString written = text->property("text").toString();
                    SCOPED_TRACE(written.toStdString());
                    qsizetype which = -1;
                    qsizetype now = -1;
                    for (qsizetype i = 0; i < readings.size() && which < 0; ++i) {
                        now = readings[i].indexOf(written);
                        if (now >= 0)
                            which = i;
                    }
                    ASSERT_GE(which, 0) << "one of a reading's forms";
                    EXPECT_GE(now, forms[which]) << "a narrower card never takes a roomier form";
                    forms[which] = now;
                    EXPECT_FALSE(text->property("truncated").toBool());
                    EXPECT_EQ(text->property("lineCount").toInt(), written.count(u'\n') + 1)
                        << "lines break where the form breaks them, never inside a word";
                    EXPECT_LE(text->mapToItem(root, QPointF(text->width(), 0)).x(),
                              root->width() - 14);
                    if (now == 1) {
                        if (which == readings.size() - 1)
                            stacked = true;
                        // The column, the words' line and all, within the card's padding.
                        const QQuickItem* column = text->parentItem()->parentItem();
                        EXPECT_LE(column->height(), c.height - 16 + 0.5);
                    }
                    if (width == 420) {
                        EXPECT_EQ(now, 0) << "a wide card shows the whole line";
                    }
                }
            }
            EXPECT_GE(forms.last(), 1) << "the narrowest card has no room for the whole line";
            if (language == AppLang::en) {
                EXPECT_EQ(stacked, c.stacks);
                EXPECT_EQ(forms.last(), 2)
                    << "nor for the English band's words on a line of their own";
            }
            if (language == AppLang::de) {
                EXPECT_GE(forms[1], 1) << "\"Luftfeuchtigkeit 88%\" is too wide for the narrowest";
            }
            root->setParentItem(nullptr);
        }
    }
    EXPECT_TRUE(qml.noWarnings());
}

// The condition is never cut: in every language, for every condition, on cards down to the
// narrowest that shows them, it is one line at its size or a little smaller, or two lines
// broken between words in the city line's place, or, with a word wider than the room, not
// shown at all beside the symbol that tells the weather.
TEST_F(WeatherViews, TheConditionTakesTheFormItsRoomAllows) {
    QQuickWindow window;
    window.resize(420, 110);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    // One code of each condition text.
    const int codes[] = {0, 1, 2, 3, 45, 51, 56, 61, 65, 66, 71, 80, 82, 85, 95, 99};
    QQuickItem* root = make("WeatherView", {{"weather", obj(&weather)},
                                            {"settings", obj(settings.get())},
                                            {"width", 420},
                                            {"height", 110}});
    ASSERT_TRUE(root);
    root->setParentItem(window.contentItem());
    auto* condition = root->findChild<QQuickItem*>(QStringLiteral("condition"));
    auto* city = root->findChild<QQuickItem*>(QStringLiteral("city"));
    ASSERT_TRUE(condition && city);
    QSet<QString> forms; // of the narrowest card
    for (const AppLang language : AppLang::allCases()) {
        SCOPED_TRACE(language.rawValue().toStdString());
        setCurrentAppLang(language);
        for (const int code : codes) {
            weather.setNow(WeatherNow{21, code, true, QStringLiteral("Hà Nội"), 23, 88, 12, 117});
            const QString text = WeatherCode::text(code);
            SCOPED_TRACE(text.toStdString());
            ASSERT_EQ(condition->property("text").toString(), text);
            for (const int width : {420, 180}) {
                SCOPED_TRACE(width);
                root->setWidth(width);
                window.grabWindow();
                const int size = condition->property("font").value<QFont>().pixelSize();
                const int lines =
                    condition->isVisible() ? condition->property("lineCount").toInt() : 0;
                if (lines > 0) {
                    EXPECT_FALSE(condition->property("truncated").toBool());
                    EXPECT_LE(condition->property("contentWidth").toReal(),
                              condition->width() + 0.5)
                        << "no word wider than the column";
                    EXPECT_GE(size, 10);
                    EXPECT_LE(lines, 2);
                } else {
                    // Only a word that would not fit even at the smallest size hides it.
                    QFont smallest = condition->property("font").value<QFont>();
                    smallest.setPixelSize(10);
                    const QFontMetricsF metrics(smallest);
                    qreal widest = 0;
                    for (const QString& word : text.split(u' '))
                        widest = std::max(widest, metrics.horizontalAdvance(word));
                    EXPECT_GT(widest + 1, condition->parentItem()->property("room").toReal())
                        << "hidden though a form fits";
                }
                EXPECT_EQ(city->isVisible(), lines != 2) << "two lines take the city's";
                if (width == 420) {
                    EXPECT_EQ(size, 12) << "a wide card has the whole line";
                    EXPECT_EQ(lines, 1);
                } else {
                    forms.insert(lines == 0   ? QStringLiteral("none")
                                 : lines == 2 ? QStringLiteral("two lines")
                                 : size < 12  ? QStringLiteral("smaller")
                                              : QStringLiteral("whole"));
                }
            }
        }
    }
    // The narrowest card needs every form in some language.
    EXPECT_EQ(forms, (QSet<QString>{QStringLiteral("whole"), QStringLiteral("smaller"),
                                    QStringLiteral("two lines"), QStringLiteral("none")}))
        << QStringList(forms.values()).join(u", ").toStdString();
    root->setParentItem(nullptr);
    setCurrentAppLang(AppLang::vi);
    EXPECT_TRUE(qml.noWarnings());
}

// The failure view's "Try again" asks at once.
TEST_F(WeatherViews, TryAgainOnTheFailureViewRefreshes) {
    QQuickItem* root = make("WeatherView", {{"weather", obj(&weather)},
                                            {"settings", obj(settings.get())},
                                            {"width", 300},
                                            {"height", 120}});
    ASSERT_TRUE(root);
    QQuickWindow window;
    window.resize(300, 120);
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    scheduler.runDue();
    ASSERT_TRUE(weather.failed());
    auto* button = root->findChild<QQuickItem*>(QStringLiteral("tryAgain"));
    ASSERT_TRUE(button && button->isVisible());

    QTest::mouseClick(
        &window, Qt::LeftButton, {},
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    EXPECT_TRUE(weather.loading());
    EXPECT_TRUE(shown(root, "spinner"));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(WeatherViews, PreviewShowsAnyCodeOverTheSample) {
    settings->setWeatherTestMode(true);
    settings->setWeatherTestCode(95);
    settings->setWeatherTestDay(false);
    settings->setWeatherThemeBackground(true);
    QQuickItem* root = make("WeatherView", {{"weather", obj(&weather)},
                                            {"settings", obj(settings.get())},
                                            {"width", 300},
                                            {"height", 120}});
    ASSERT_TRUE(root);
    EXPECT_TRUE(shown(root, "card"));
    auto* sky = root->findChild<WeatherSceneItem*>(QStringLiteral("cardSky"));
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->code(), 95);
    EXPECT_FALSE(sky->isDay());
    EXPECT_TRUE(sky->isVisible());
    EXPECT_EQ(root->findChild<QObject*>(QStringLiteral("condition"))->property("text").toString(),
              L(QStringLiteral("weather.thunderstorm")));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(WeatherViews, CompactWeatherShowsTheTemperatureOrADash) {
    QQuickItem* root = make("MiniWeatherView", {{"weather", obj(&weather)}});
    ASSERT_TRUE(root);
    auto text = [root] {
        return root->findChild<QObject*>(QStringLiteral("temperature"))
            ->property("text")
            .toString();
    };
    auto symbol = [root] {
        return root->findChild<QObject*>(QStringLiteral("symbol"))->property("name").toString();
    };
    EXPECT_EQ(text(), QStringLiteral("—"));
    EXPECT_EQ(symbol(), QStringLiteral("cloud.fill"));
    settings->setWeatherTestMode(true); // the preview is the widget's, not the slot's
    weather.setNow(WeatherNow{-3, 0, false, QStringLiteral("Sa Pa"), -5, 80, 4, std::nullopt});
    EXPECT_EQ(text(), QStringLiteral("-3°"));
    EXPECT_EQ(symbol(), QStringLiteral("moon.stars.fill"));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(WeatherViews, ClockShowsTheChosenFace) {
    QQuickItem* root =
        make("ClockView", {{"settings", obj(settings.get())}, {"width", 260}, {"height", 120}});
    ASSERT_TRUE(root);
    auto face = [root] {
        return root->findChild<QObject*>(QStringLiteral("face"))
            ->property("item")
            .value<QQuickItem*>();
    };
    ASSERT_TRUE(face());
    EXPECT_TRUE(face()->findChild<QQuickItem*>(QStringLiteral("time")));
    settings->setClockStyle(ClockStyle::analog);
    ASSERT_TRUE(face());
    EXPECT_EQ(QString::fromLatin1(face()->metaObject()->className()),
              QStringLiteral("nimbrel::AnalogClockItem"));
    EXPECT_TRUE(qml.noWarnings());
}

// A running clock wakes when its text changes and not in between: at each whole minute, or
// each whole second while it shows seconds (the analog face's hands always do); stopped, it
// holds no wake-up at all.
TEST_F(WeatherViews, ClocksWakeOnlyWhenTheirTimeChanges) {
    using std::chrono::milliseconds;
    ManualScheduler wakes{clock};
    ClockTime::setTimeSource(&clock, &wakes);
    clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(9, 0, 20, 250), QTimeZone::utc()));

    MiniClockModel mini;
    mini.setRunning(true);
    EXPECT_EQ(wakes.nextDelay(), milliseconds(39'750));
    QSignalSpy changes(&mini, &MiniClockModel::changed);
    const QString before = mini.text();
    wakes.advance(milliseconds(39'749));
    EXPECT_TRUE(changes.isEmpty());
    wakes.advance(milliseconds(1));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_NE(mini.text(), before);
    EXPECT_EQ(wakes.nextDelay(), milliseconds(60'000));
    // Seconds shown: the next whole second.
    wakes.advance(milliseconds(400));
    mini.setProperty("showSeconds", true);
    EXPECT_EQ(wakes.nextDelay(), milliseconds(600));
    mini.setProperty("showSeconds", false);
    EXPECT_EQ(wakes.nextDelay(), milliseconds(59'600));
    mini.setRunning(false);
    EXPECT_EQ(wakes.pendingCount(), 0u);

    ClockFaceModel face;
    face.setSettings(settings.get());
    face.setRunning(true);
    EXPECT_EQ(wakes.nextDelay(), milliseconds(59'600));
    settings->setClockStyle(ClockStyle::analog);
    EXPECT_EQ(wakes.nextDelay(), milliseconds(600));
    QSignalSpy faceChanges(&face, &ClockFaceModel::changed);
    wakes.advance(milliseconds(600));
    EXPECT_EQ(faceChanges.size(), 1);
    EXPECT_EQ(face.now().time().msec(), 0);
    face.setRunning(false);
    EXPECT_EQ(wakes.pendingCount(), 0u);
    ClockTime::setTimeSource(nullptr, nullptr);
}

TEST_F(WeatherViews, CompactClockDigitsKeepTheirWidth) {
    QQuickItem* a = make("MiniClockView", {{"text", "11:11"}});
    ASSERT_TRUE(a);
    // The view's own binding sets the time; pin it to two texts of the same shape.
    a->setProperty("text", QStringLiteral("11:11"));
    const qreal narrow = a->implicitWidth();
    a->setProperty("text", QStringLiteral("00:00"));
    EXPECT_EQ(a->implicitWidth(), narrow);
}

// A view carrying RainCollide reports its frame to the space it is in, only while the
// space collides and the view is shown.
TEST_F(WeatherViews, ViewsReportTheirFramesAsRainSurfaces) {
    QObject* root = qml.createFromSource(R"(
import QtQuick
import Nimbrel.Weather

Item {
    width: 400; height: 200
    RainSurfaceSpace.collide: true
    Item {
        x: 50; y: 20
        Rectangle { objectName: "widget"; x: 10; y: 40; width: 100; height: 30
                    RainCollide.enabled: true }
    }
    WeatherScene { objectName: "sky"; anchors.fill: parent; collides: true; animated: false }
}
)");
    auto* island = qobject_cast<QQuickItem*>(root);
    ASSERT_TRUE(island) << qml.warnings().join(u'\n').toStdString();
    auto* space = RainSurfaceSpace::find(island);
    ASSERT_TRUE(space);
    auto* sky = island->findChild<QQuickItem*>(QStringLiteral("sky"));
    EXPECT_EQ(space->surfaces(sky), (RainSurfaces{{QRectF(60, 60, 100, 30)}}));
    auto* widget = island->findChild<QQuickItem*>(QStringLiteral("widget"));
    widget->setOpacity(0);
    EXPECT_TRUE(space->surfaces(sky).isEmpty()) << "faded out";
    widget->setOpacity(1);
    space->setCollide(false);
    EXPECT_TRUE(space->surfaces(sky).isEmpty()) << "no particle background";
    space->setCollide(true);
    delete widget;
    EXPECT_TRUE(space->surfaces(sky).isEmpty());
    EXPECT_TRUE(qml.noWarnings());
}

// The sky draws frames only while it is animated, running and on screen.
TEST_F(WeatherViews, SkyTicksOnlyWhileShownAndAnimated) {
    ManualScheduler frames(clock);
    SkySceneItem::setFrameSource(&clock, &frames);
    {
        QQuickWindow window;
        window.resize(200, 60);
        auto* sky = new WeatherSceneItem(window.contentItem());
        sky->setSize(QSizeF(200, 60));
        sky->setCode(61);
        EXPECT_FALSE(sky->ticking()) << "its window is not shown";
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
        EXPECT_TRUE(sky->ticking());
        EXPECT_EQ(frames.nextDelay(), SkySceneItem::kFrameInterval);
        sky->setVisible(false);
        EXPECT_FALSE(sky->ticking());
        sky->setVisible(true);
        sky->setRunning(false);
        EXPECT_FALSE(sky->ticking()) << "the island is idle";
        sky->setRunning(true);
        sky->setAnimated(false);
        EXPECT_FALSE(sky->ticking()) << "a still gradient";
        sky->setAnimated(true);
        sky->setTime(1000);
        EXPECT_FALSE(sky->ticking()) << "pinned to one moment";
        sky->setTime(qQNaN());
        EXPECT_TRUE(sky->ticking());
        window.hide();
        EXPECT_FALSE(sky->ticking());
    }
    EXPECT_EQ(frames.pendingCount(), 0u);
    SkySceneItem::setFrameSource(nullptr, nullptr);
}

// Skies at different rates move on one beat: one timer for all of them, so their frames
// fall together, and none left once they stop.
TEST_F(WeatherViews, SkiesShareOneBeat) {
    ManualScheduler frames(clock);
    SkySceneItem::setFrameSource(&clock, &frames);
    {
        QQuickWindow window;
        window.resize(200, 120);
        auto* open = new WeatherSceneItem(window.contentItem());
        open->setSize(QSizeF(200, 60));
        open->setCode(61);
        auto* closed = new SeasonSceneItem(window.contentItem());
        closed->setSize(QSizeF(200, 60));
        closed->setFrameInterval(66);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
        ASSERT_TRUE(open->ticking() && closed->ticking());
        EXPECT_EQ(frames.pendingCount(), 1u);
        EXPECT_EQ(frames.nextDelay(), FrameTicker::kInterval);
        open->setRunning(false);
        EXPECT_TRUE(FrameTicker::of(frames).isTicking());
        closed->setRunning(false);
        EXPECT_FALSE(FrameTicker::of(frames).isTicking());
        EXPECT_EQ(frames.pendingCount(), 0u);
    }
    SkySceneItem::setFrameSource(nullptr, nullptr);
}

// A live sky keeps its still layers (gradient, character, clouds) in a picture of their own
// and draws only the moving ones (the rain) in each frame: frame after frame, across the
// clouds' steps and changes of every kind, it paints exactly what drawing every layer paints.
TEST_F(WeatherViews, LiveSkyPaintsWhatDrawingEveryLayerPaints) {
    ManualScheduler frames(clock);
    SkySceneItem::setFrameSource(&clock, &frames);
    auto make = [] {
        auto sky = std::make_unique<WeatherSceneItem>();
        sky->setSize(QSizeF(200, 60));
        sky->setCode(63);
        sky->setOutline(true);
        sky->setProperty("topRadius", 6.0);
        sky->setProperty("bottomRadius", 14.0);
        sky->setCharacterShown(true);
        sky->setCharacter(1);
        return sky;
    };
    const auto kept = make();
    const auto whole = make();
    qreal dpr = 1;
    auto paint = [&](WeatherSceneItem& sky, bool keep) {
        SkySceneItem::setKeepsStillLayers(keep);
        QImage image((sky.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        sky.paint(&painter);
        return image;
    };
    struct Step {
        const char* name;
        std::function<void(WeatherSceneItem&)> change;
    };
    const std::chrono::milliseconds frame{33};
    const Step steps[] = {
        {"first frame",
         [](WeatherSceneItem&) {
         }},
        {"next frame",
         [&](WeatherSceneItem&) {
             clock.advance(frame);
         }},
        {"the clouds step on",
         [&](WeatherSceneItem&) {
             clock.advance(frame * 4);
         }},
        {"heavy rain",
         [](WeatherSceneItem& s) {
             s.setCode(65);
         }},
        {"a storm at night",
         [](WeatherSceneItem& s) {
             s.setCode(95);
             s.setIsDay(false);
         }},
        {"snow",
         [](WeatherSceneItem& s) {
             s.setCode(73);
         }},
        {"rounder corners",
         [](WeatherSceneItem& s) {
             s.setProperty("bottomRadius", 22.0);
         }},
        {"no character",
         [](WeatherSceneItem& s) {
             s.setCharacterShown(false);
         }},
        {"taller",
         [](WeatherSceneItem& s) {
             s.setSize(QSizeF(220, 120));
         }},
        {"two pixels to the point",
         [&](WeatherSceneItem&) {
             dpr = 2;
         }},
        {"a frame later",
         [&](WeatherSceneItem&) {
             clock.advance(frame);
         }},
    };
    QImage previous;
    for (const Step& step : steps) {
        step.change(*kept);
        step.change(*whole);
        const QImage painted = paint(*kept, true);
        EXPECT_EQ(painted, paint(*whole, false)) << step.name;
        EXPECT_NE(painted, previous) << step.name << ": the frame shows it";
        previous = painted;
    }
    SkySceneItem::setKeepsStillLayers(true);
    SkySceneItem::setFrameSource(nullptr, nullptr);
}

TEST_F(WeatherViews, ContactSheetWritesTheSmallCellsSheet) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chip.png"));
    ASSERT_EQ(WeatherContactSheet::render(true, path), 0);
    const QImage sheet(path);
    ASSERT_FALSE(sheet.isNull());
    const qreal scale = sheet.width() / 564.0; // two 260-point cells, 12 apart, 16 padding
    EXPECT_NEAR(scale, qRound(scale), 0.01) << sheet.width();
    EXPECT_GT(sheet.height(), (6 * 54 + 5 * 12 + 32) * scale);
    EXPECT_EQ(WeatherContactSheet::cases().size(), 12);
    EXPECT_EQ(WeatherContactSheet::outputPath(false),
              QDir::temp().filePath(QStringLiteral("weather_contact.png")));
    EXPECT_EQ(WeatherContactSheet::cellSize(false), QSizeF(520, 150));
}

} // namespace
} // namespace nimbrel
