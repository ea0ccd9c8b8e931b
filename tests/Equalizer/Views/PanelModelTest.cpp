// The equaliser panel's rules on real settings and a controller over a fake tap: preset
// names and stepping, band edits, reset, power, the status dot and hint line, and the
// pages with the analyser's visibility calls.
#include "app/Equalizer/EqPresets.h"
#include "app/Equalizer/FakeAudioTap.h"
#include "app/Equalizer/Views/EqPanelModel.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using State = EqualizerController::State;

// An unknown id gives an empty list instead of a null dereference, so a mistyped id in a test row
// shows up as a failed comparison with the stored gains.
QList<double> gainsOf(const char* id) {
    const EqPreset* preset = EqPreset::find(QString::fromLatin1(id));
    return preset ? QList<double>(preset->gains.begin(), preset->gains.end()) : QList<double>();
}

class PanelModelTest : public test::SettingsFixture {
protected:
    // The settings come first because the controller is configured from them, and the model then
    // gets both by raw pointer. The controller starts out idle: a test that needs the chain
    // running calls runChain.
    PanelModelTest() {
        settings = pristine();
        controller = std::make_unique<EqualizerController>(tap, clock, scheduler);
        controller->configure(*settings);
        model.setSettings(settings.get());
        model.setController(controller.get());
    }

    // Enabling the equaliser makes the controller start the tap, and the fake leaves that start
    // pending until completeStart reports the result. A failed ASSERT ends only this helper, not
    // the test that called it.
    void runChain() {
        settings->setEqEnabled(true);
        tap.completeStart(true);
        ASSERT_EQ(controller->state(), State::Running);
    }

    // Members are destroyed in reverse order: the model goes first, while the controller and
    // settings it points to still exist, and the tap goes last, after the controller built on it.
    FakeAudioTap tap;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<EqualizerController> controller;
    EqPanelModel model;
};

TEST_F(PanelModelTest, PresetStepsWrapAndStartFromTheFirstRowWhenUnknown) {
    // The rows fix both ends of the preset table: flat is the first entry and vocalboost the last,
    // so -1 from flat and +1 from vocalboost wrap round. An id outside the table counts as the
    // first row, so custom steps to acoustic or vocalboost just as flat does.
    struct Case {
        const char* from;
        int step;
        const char* to;
    } const cases[] = {
        {"flat", 1, "acoustic"},   {"flat", -1, "vocalboost"},   {"vocalboost", 1, "flat"},
        {"custom", 1, "acoustic"}, {"custom", -1, "vocalboost"}, {"no-such", 1, "acoustic"},
        {"rock", -1, "rnb"},       {"rock", 1, "smallspeakers"},
    };
    for (const Case& c : cases) {
        settings->setEqPreset(QString::fromLatin1(c.from));
        model.cyclePreset(c.step);
        EXPECT_EQ(settings->eqPreset(), QLatin1String(c.to)) << c.from << " " << c.step;
        // The id and the gains are separate settings, so a step that wrote only the id would pass
        // the check above and fail here.
        EXPECT_EQ(settings->eqGains(), gainsOf(c.to)) << c.to;
    }
}

TEST_F(PanelModelTest, ApplyingAPresetKeepsPreampBalanceAndWidth) {
    // The preamp and width differ from what reset writes (0 dB and 100%), so a preset that also
    // reset them would be caught.
    settings->setEqPreamp(-3);
    settings->setEqBalance(0.25);
    settings->setEqWidth(1.5);
    model.applyPreset(QStringLiteral("hiphop"));
    EXPECT_EQ(settings->eqGains(), gainsOf("hiphop"));
    EXPECT_EQ(settings->eqPreset(), QLatin1String("hiphop"));
    EXPECT_EQ(settings->eqPreamp(), -3);
    EXPECT_EQ(settings->eqBalance(), 0.25);
    EXPECT_EQ(settings->eqWidth(), 1.5);

    // Only the id is compared right after this call, but the gains are compared with hiphop's at
    // the end of the test, which covers this call too.
    model.applyPreset(QStringLiteral("no-such"));
    EXPECT_EQ(settings->eqPreset(), QLatin1String("hiphop")) << "an unknown id changes nothing";
    model.chooseManual();
    EXPECT_EQ(settings->eqPreset(), QLatin1String("custom"));
    EXPECT_EQ(settings->eqGains(), gainsOf("hiphop")) << "the manual entry keeps the gains";
}

TEST_F(PanelModelTest, PresetNameOnTheButton) {
    // Custom and flat have translated names, while the other presets carry fixed text. An unknown
    // id reads as flat, which agrees with cyclePreset treating it as the first row.
    struct Case {
        const char* id;
        QString name;
    } const cases[] = {
        {"custom", L(QStringLiteral("eq.custom"))},
        {"flat", L(QStringLiteral("eq.flat"))},
        {"no-such", L(QStringLiteral("eq.flat"))},
        {"hiphop", QStringLiteral("Hip-Hop")},
        {"rnb", QStringLiteral("RnB")},
    };
    for (const Case& c : cases) {
        settings->setEqPreset(QString::fromLatin1(c.id));
        EXPECT_EQ(model.presetName(), c.name) << c.id;
    }
}

TEST_F(PanelModelTest, EditingABandMakesThePresetManual) {
    model.applyPreset(QStringLiteral("rock"));
    model.editBand(3, -4.5);
    // The expected list starts from the whole rock curve, so the comparison also proves that the
    // other nine bands keep their gains.
    QList<double> expected = gainsOf("rock");
    expected[3] = -4.5;
    EXPECT_EQ(settings->eqGains(), expected);
    EXPECT_EQ(model.presetName(), L(QStringLiteral("eq.custom")));

    // A stored list of the wrong length reads 0 for missing bands and becomes ten zeros on
    // the first edit.
    settings->setEqGains({1, 2, 3});
    EXPECT_EQ(model.gainsVariant().size(), 10);
    EXPECT_EQ(model.gainsVariant()[2].toDouble(), 3);
    EXPECT_EQ(model.gainsVariant()[7].toDouble(), 0);
    // The edit does not build on the padded values read above: 1, 2 and 3 are dropped, and only
    // band 9 ends up different from zero.
    model.editBand(9, 2);
    EXPECT_EQ(settings->eqGains(), QList<double>({0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));

    // Bands run from 0 to 9, so 10 is the first index out of range. The edit is ignored and the
    // list does not grow.
    model.editBand(10, 5); // no such band
    EXPECT_EQ(settings->eqGains(), QList<double>({0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
}

TEST_F(PanelModelTest, ResetWritesTheFiveSettingsInOrder) {
    // The decimal mark in the preamp text follows the interface language, so the language is fixed
    // before texts such as "-12.0dB" are compared.
    setCurrentAppLang(AppLang::en);
    model.applyPreset(QStringLiteral("dance"));
    settings->setEqPreamp(-12);
    settings->setEqWidth(2);
    EXPECT_EQ(model.preampText(), QLatin1String("-12.0dB"));
    EXPECT_EQ(model.widthText(), QLatin1String("200%"));

    QStringList order;
    // The inner lambda copies the name pointer because the parameter of note is gone when a signal
    // fires. The list is captured by reference, so all five connections append to the same one.
    auto note = [&](const char* name) {
        return [&order, name] {
            order << QString::fromLatin1(name);
        };
    };
    QObject::connect(settings.get(), &Settings::eqGainsChanged, settings.get(), note("gains"));
    QObject::connect(settings.get(), &Settings::eqPreampChanged, settings.get(), note("preamp"));
    QObject::connect(settings.get(), &Settings::eqBalanceChanged, settings.get(), note("balance"));
    QObject::connect(settings.get(), &Settings::eqWidthChanged, settings.get(), note("width"));
    QObject::connect(settings.get(), &Settings::eqPresetChanged, settings.get(), note("preset"));
    model.reset();
    // Comparing the whole list checks the order and also that each setting is announced exactly
    // once. It has to come before the width is set to 0 below, as that change adds another entry.
    EXPECT_EQ(order, QStringList({"gains", "preamp", "balance", "width", "preset"}));
    EXPECT_EQ(settings->eqGains(), QList<double>(10, 0.0));
    EXPECT_EQ(model.presetName(), L(QStringLiteral("eq.flat")));
    EXPECT_EQ(model.preampText(), QLatin1String("+0.0dB"));
    EXPECT_EQ(model.widthText(), QLatin1String("100%"));
    settings->setEqWidth(0);
    EXPECT_EQ(model.widthText(), QLatin1String("0%"));
}

TEST_F(PanelModelTest, StatusDotFollowsTheController) {
    // The signal flag matters only while running, where it separates active from no signal. Off
    // has a colour but an empty tip.
    struct Case {
        State state;
        bool signal;
        QColor color;
        QString tip;
    } const cases[] = {
        {State::Off, false, QColor(0x8e, 0x8e, 0x93), QString()},
        {State::Starting, false, QColor(0xff, 0xcc, 0x00), L(QStringLiteral("eq.starting"))},
        {State::Running, true, QColor(0x34, 0xc7, 0x59), L(QStringLiteral("eq.active"))},
        {State::Running, false, QColor(0xff, 0x95, 0x00), L(QStringLiteral("eq.noSignal"))},
        {State::Error, false, QColor(0xff, 0x3b, 0x30),
         L(QStringLiteral("eq.errorPrefix")) + QStringLiteral(" no sink")},
    };
    for (const Case& c : cases) {
        // The error text is passed for every row, so the rows other than Error also prove that it
        // stays out of their tips. For Error it follows the prefix after one space.
        const auto status = EqPanelModel::statusFor(c.state, c.signal, QStringLiteral("no sink"));
        EXPECT_EQ(status.color, c.color) << int(c.state);
        EXPECT_EQ(status.tip, c.tip) << int(c.state);
    }
}

TEST_F(PanelModelTest, AtMostOneHintAndBypassWins) {
    // The rows set the precedence. With power off, the bypass hint wins even over an error; with
    // power on, an error wins over long silence. Long silence counts only while running, so Off
    // and Starting give no hint even when it is set.
    struct Case {
        bool power;
        State state;
        bool longSilence;
        QString symbol; // empty: no hint
    } const cases[] = {
        {false, State::Error, true, QStringLiteral("power")},
        {true, State::Error, true, QStringLiteral("exclamationmark.triangle.fill")},
        {true, State::Running, true, QStringLiteral("waveform.slash")},
        {true, State::Running, false, QString()},
        {true, State::Off, true, QString()},
        {true, State::Starting, true, QString()},
    };
    for (const Case& c : cases) {
        const auto hint =
            EqPanelModel::hintFor(c.power, c.state, c.longSilence, QStringLiteral("x"));
        // A missing hint is compared as an empty symbol, which matches the rows that expect none.
        EXPECT_EQ(hint ? hint->symbol : QString(), c.symbol)
            << c.power << " " << int(c.state) << " " << c.longSilence;
    }
    // Long silence is false here, which shows that the error hint does not depend on it.
    const auto error = EqPanelModel::hintFor(true, State::Error, false, QStringLiteral("gone"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, L(QStringLiteral("eq.errorPrefix")) + QStringLiteral(" gone"));

    // The same rule is now read through the model. The chain was never started, yet switching the
    // power off is enough for the bypass hint, and the tip names the action that turns it back on.
    settings->setEqPowerOn(false);
    EXPECT_TRUE(model.hasHint());
    EXPECT_EQ(model.hintText(), L(QStringLiteral("eq.bypassed")));
    EXPECT_EQ(model.powerTip(), L(QStringLiteral("eq.powerOn")));
}

TEST_F(PanelModelTest, LevelsShowOnlyWhileTheChainRuns) {
    EXPECT_TRUE(model.levelsVariant().isEmpty());
    runChain();
    EXPECT_EQ(model.levelsVariant().size(), 10);
    // A running chain is not enough: power is a separate setting from enabled, and switching it
    // off empties the list of ten levels again.
    settings->setEqPowerOn(false);
    EXPECT_TRUE(model.levelsVariant().isEmpty());
}

TEST_F(PanelModelTest, PagesNeedTheMixerAndTellTheControllerAboutTheEqPage) {
    // The spies are attached before appeared() so that the first announcement is counted. From
    // here shown goes 1, then 2 when the mixer is switched off, while hidden goes 0, 1 on leaving
    // page 0 and 2 on closing.
    QSignalSpy shown(&model, &EqPanelModel::eqPageShown);
    QSignalSpy hidden(&model, &EqPanelModel::eqPageHidden);
    model.appeared();
    EXPECT_EQ(shown.count(), 1);

    // Without the mixer every target clamps to page 0: nothing happens.
    model.changePage(1);
    model.changePage(-1);
    EXPECT_EQ(model.page(), 0);
    // The sum stays at the one call from appeared(), so a stray signal of either kind would fail
    // here.
    EXPECT_EQ(shown.count() + hidden.count(), 1);

    settings->setEqAppMixerEnabled(true);
    model.changePage(1);
    EXPECT_EQ(model.page(), 1);
    EXPECT_TRUE(model.pageAnimated());
    EXPECT_EQ(hidden.count(), 1);
    model.changePage(2); // past the last page
    EXPECT_EQ(hidden.count(), 1);

    // The mixer switched off under page 1: back to page 0 at once, the analyser on again.
    settings->setEqAppMixerEnabled(false);
    EXPECT_EQ(model.page(), 0);
    EXPECT_FALSE(model.pageAnimated());
    EXPECT_EQ(shown.count(), 2);
    // Off again on page 0, or on: no call.
    settings->setEqAppMixerEnabled(false);
    settings->setEqAppMixerEnabled(true);
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(hidden.count(), 1);

    // The equaliser page is the current one again, so closing the panel has to announce it as
    // hidden.
    model.disappeared();
    EXPECT_EQ(hidden.count(), 2);
}

TEST_F(PanelModelTest, PresetMenuChecksTheCurrentPreset) {
    // Each call asks the model for a new menu, because the list held in menu below is a copy that
    // keeps its old check marks.
    auto checkedIds = [this] {
        QStringList ids;
        for (const QVariant& entry : model.presetMenu())
            if (entry.toMap().value("checked").toBool())
                ids << entry.toMap().value("id").toString();
        return ids;
    };
    const QVariantList menu = model.presetMenu();
    // This is an ASSERT because entries 0 and 8 are read next.
    ASSERT_EQ(menu.size(), 22);
    EXPECT_EQ(menu[0].toMap().value("title").toString(), L(QStringLiteral("eq.flat")));
    EXPECT_EQ(menu[8].toMap().value("title").toString(), QLatin1String("Hip-Hop"));

    // An open menu keeps its items: picking a preset does not announce a new menu.
    QSignalSpy rebuilt(&model, &EqPanelModel::presetMenuChanged);
    model.applyPreset(QStringLiteral("jazz"));
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(checkedIds(), QStringList({"jazz"}));
    EXPECT_FALSE(model.manualChecked());
    settings->setEqPreset(QStringLiteral("custom"));
    EXPECT_TRUE(checkedIds().isEmpty());
    EXPECT_TRUE(model.manualChecked());
    // With an unknown id neither a preset nor the manual entry is checked, although presetName
    // shows the flat name for it.
    settings->setEqPreset(QStringLiteral("no-such"));
    EXPECT_TRUE(checkedIds().isEmpty());
    EXPECT_FALSE(model.manualChecked());
}

} // namespace
} // namespace nimbrel
