// The view-models of the looks follow their Settings and inputs, and stay quiet when
// nothing they show changed.
#include "app/Island/Looks/LooksModels.h"
#include "app/Weather/WeatherController.h"
#include "platform/PowerSource/FakePowerSource.h"
#include "tests/Island/Looks/LooksFixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace nimbrel {
namespace {

// The model belongs to the derived fixture, so it is destroyed before the settings held by the
// base. It starts without settings, and each test attaches them when its case needs them.
class BackgroundLookModelTest : public test::LooksFixture {
protected:
    BackgroundLookModel model;
};

TEST_F(BackgroundLookModelTest, FollowsTheStoredKindUntilAKindIsGiven) {
    model.setSettings(settings.get());
    settings->setIslandBackground(IslandBackground::neon);
    EXPECT_EQ(model.rim(), int(IslandLooks::Rim::glow));

    // The given kind must differ from the stored one to prove anything: neon gives the glow rim,
    // liquid glass the glass rim.
    model.setKind(int(IslandBackground::liquidGlass));
    EXPECT_EQ(model.rim(), int(IslandLooks::Rim::glass)) << "a given kind wins";
    settings->setIslandBackground(IslandBackground::classic);
    EXPECT_EQ(model.rim(), int(IslandLooks::Rim::glass));

    // -1 means that no kind is given. The classic kind stored while the override held must show
    // now, without being set again.
    model.setKind(-1);
    EXPECT_TRUE(model.hairline()) << "back to the stored kind";
}

TEST_F(BackgroundLookModelTest, TintNeedsATitle) {
    model.setSettings(settings.get());
    // Custom colour, music sync and an artwork colour are all in place before the first check, so
    // the missing title alone keeps the fill black.
    settings->setIslandColorCustom(true);
    settings->setIslandColorSyncMusic(true);
    model.setArtworkColor(Qt::red);
    EXPECT_EQ(model.fillColors(), QVariantList{QColor(Qt::black)}) << "no title: no tint";
    model.setMusicTitle(QStringLiteral("Song"));
    EXPECT_EQ(model.fillColors(), QVariantList{QColor(Qt::red)});
}

TEST_F(BackgroundLookModelTest, ShadowsFollowOpenAndOpacity) {
    model.setSettings(settings.get());
    settings->setOpacity(0.5);
    model.setOpen(true);
    const QVariantMap wide = model.shadows().at(0).toMap();
    EXPECT_EQ(wide.value("radius").toDouble(), 18);
    EXPECT_EQ(wide.value("y").toDouble(), 9);
    // QColor keeps its channels as integers, so an alpha of 0.15 does not come back exactly and
    // needs a tolerance.
    EXPECT_NEAR(wide.value("color").value<QColor>().alphaF(), 0.15, 1e-3);
}

// Without weather data the weather background is day from 06:00 to 17:59 of the user's
// clock, and turns at 18:00 without any other change to wake it; data from the weather
// controller wins.
TEST_F(BackgroundLookModelTest, WeatherDayTurnsAtSixInTheEveningWithoutData) {
    // The clock is set before the settings are attached, so the model first works out day or night
    // at 17:30.
    clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(10, 30), QTimeZone::utc())); // 17:30 here
    settings->setIslandBackground(IslandBackground::weather);
    model.setSettings(settings.get());
    EXPECT_EQ(model.scene(), int(IslandLooks::SceneKind::weather));
    EXPECT_EQ(model.wxCode(), 3);
    EXPECT_TRUE(model.wxDay());
    // Thirty minutes from 17:30 lands exactly on 18:00, so the boundary itself already counts as
    // night.
    scheduler.advance(std::chrono::minutes(30));
    EXPECT_FALSE(model.wxDay());

    // It is night by the clock now and the fallback code is 3, so a reading with code 61 and
    // daylight differs from the fallback in both values.
    WeatherController weather(*settings, scheduler);
    weather.setNow(WeatherNow{20, 61, true, QString(), 20, 50, 3, std::nullopt});
    model.setWeather(&weather);
    EXPECT_EQ(model.wxCode(), 61);
    EXPECT_TRUE(model.wxDay());
}

TEST_F(BackgroundLookModelTest, AnnouncesOnlyRealChanges) {
    model.setSettings(settings.get());
    // The spy is attached after the settings, so the change of look they may cause is not counted.
    QSignalSpy spy(&model, &BackgroundLookModel::lookChanged);
    // Flipping the current value makes this a real change whatever the default is.
    settings->setClock24Hour(!settings->clock24Hour());
    EXPECT_EQ(spy.count(), 0) << "an unrelated setting";
    settings->setOpacity(0.4);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(BackgroundLookModelTest, AnythingButSettingsGivesTheDefaultLook) {
    QObject other;
    // The setter accepts a plain QObject, and one that is not a Settings counts as none.
    model.setSettings(&other);
    EXPECT_EQ(model.settingsObject(), nullptr);
    EXPECT_EQ(model.fillColors(), QVariantList{QColor(Qt::black)});
    model.setSettings(settings.get());
    settings.reset(); // the model must not reach a deleted Settings
    EXPECT_EQ(model.settingsObject(), nullptr);
}

class CompactLookModelTest : public test::LooksFixture {
protected:
    CompactLookModel model;
};

TEST_F(CompactLookModelTest, FollowsSettingsAndTrack) {
    model.setSettings(settings.get());
    settings->setCollapsedHeight(32);
    EXPECT_EQ(model.artworkSize(), 24);
    EXPECT_DOUBLE_EQ(model.artworkCorner(), 5.6);

    // The GIF view needs both the type and a path. Without a path the equalizer stands in, and
    // setting the path later is enough to switch the view.
    settings->setCompactVisualizer(VisualizerType::gif);
    settings->setGifPath(QString());
    EXPECT_EQ(model.visualizerView(), QStringLiteral("EqualizerView"));
    settings->setGifPath(QStringLiteral("/tmp/cat.gif"));
    EXPECT_EQ(model.visualizerView(), QStringLiteral("GIFView"));

    // The setting alone does not show the bar: a duration of 1 keeps it hidden, 200 brings it up.
    settings->setCompactProgressBar(true);
    model.setDuration(1);
    EXPECT_FALSE(model.showsProgress());
    model.setDuration(200);
    EXPECT_TRUE(model.showsProgress());

    // The period is one hour while paused, so a still bar hardly wakes anything, and half a second
    // while playing.
    EXPECT_EQ(model.progressPeriodMs(), 3'600'000) << "paused";
    model.setPlaying(true);
    EXPECT_EQ(model.progressPeriodMs(), 500);

    settings->setCompactSlotLeft(CompactSlot::none);
    settings->setCompactSlotRight(CompactSlot::weather);
    EXPECT_EQ(model.leftSlotView(), QString());
    EXPECT_EQ(model.rightSlotView(), QStringLiteral("MiniWeatherView"));
}

// A desktop has no battery: its battery slot has no view (the settings' previews, without a
// power source, show the slot as chosen); a battery found later shows.
TEST_F(CompactLookModelTest, TheBatterySlotHasNoViewWithoutABattery) {
    model.setSettings(settings.get());
    settings->setCompactSlotLeft(CompactSlot::battery);
    settings->setCompactSlotRight(CompactSlot::clock);
    EXPECT_EQ(model.leftSlotView(), QStringLiteral("MiniBatteryView"));

    FakePowerSource power;
    // The new source has no reading yet, which counts as no battery. Only the battery slot loses
    // its view; the clock on the right stays.
    model.setPowerSource(&power);
    EXPECT_EQ(model.leftSlotView(), QString());
    EXPECT_EQ(model.rightSlotView(), QStringLiteral("MiniClockView"));
    // The reading changes on a source that is already attached, so the model has to follow the
    // source's own changes in both directions.
    power.setReading(BatteryReading{57, false, true});
    EXPECT_EQ(model.leftSlotView(), QStringLiteral("MiniBatteryView"));
    power.setReading(std::nullopt);
    EXPECT_EQ(model.leftSlotView(), QString());
}

TEST_F(CompactLookModelTest, EffectColoursFollowTheArtworkWhenAutomatic) {
    model.setSettings(settings.get());
    settings->setEffectColorAuto(true);
    model.setArtworkColor(Qt::red);
    // Comparing colours includes alpha, so the effect colour is opaque red, while the visualizer's
    // first colour is the nearly opaque 0.95.
    EXPECT_EQ(model.effectColors(), QVariantList{QColor(Qt::red)});
    EXPECT_NEAR(model.visualizerColors().at(0).value<QColor>().alphaF(), 0.95, 1e-3);
}

} // namespace
} // namespace nimbrel
