// The tools' views offscreen: each loads without a QML warning; the calculator's keys run
// the model; the translator's panel follows its controller and the language settings, and
// asks again when they change; the panes edit the settings in place; the selection hot
// key's flow fills the translator and holds the islands open for the chosen time.
#include "app/Localization/CurrentLanguage.h"
#include "app/Tools/Calculator/CalculatorModel.h"
#include "app/Tools/Translator/SelectionTranslation.h"
#include "app/Tools/Translator/TransLang.h"
#include "app/Tools/Translator/TranslateController.h"
#include "app/Tools/Translator/TranslatePaneModel.h"
#include "app/Weather/Views/RainCollide.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

// Drives the tools' QML views, the translator and the selection flow over one settings object,
// with HTTP requests going to a local fixture server. A test builds a view with make(), then
// changes the settings or calls a model directly, and reads the result from items found by object
// name; what it sees has therefore passed through the view's bindings. Two kinds of time are at
// work: debounces and auto-close run on the manual scheduler and move only with advance(), while
// replies arrive in real time through the event loop. A translation test must therefore advance
// past the debounce first and wait for the reply second.
Q_IMPORT_QML_PLUGIN(NimbrelToolsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWeatherPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsWindowControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWidgetSettingsPlugin)

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

// Maps a bare view name to its place in the compiled QML module: "TranslateView" becomes
// qrc:/qt/qml/Nimbrel/Tools/TranslateView.qml.
QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Tools/%1.qml").arg(QLatin1String(file)));
}

// Member order matters here. The translator is built from http and the server's address, so both
// are declared before it. Destruction runs in reverse: qml goes first, while the settings and the
// translator handed to the views as properties still exist.
class ToolsViews : public test::SettingsFixture {
protected:
    ToolsViews() : translator(http, scheduler, server.baseUrl()) {
        // The tests compare English texts such as "Translation" and "Off", so the language is
        // fixed before a view is made.
        setCurrentAppLang(AppLang::en);
        translator.setPasteboard(&pasteboard);
    }

    // Creates a view with its initial properties and gives it a size, since no parent item lays it
    // out here. The result is null when loading fails or the root is not a QQuickItem, so callers
    // assert on it and print the collected QML warnings as the reason.
    QQuickItem* make(const char* file, const QVariantMap& properties = {}) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(view(file), properties));
        if (item) {
            item->setSize({420, 400});
        }
        return item;
    }
    void tap(QQuickItem* root, const char* name) {
        QQuickItem* item = test::findItem(root, QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        // The taps of these views are TapHandlers: drive them through the window.
        QQuickWindow* window = item->window();
        ASSERT_TRUE(window);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    test::HttpFixtureServer server;
    HttpClient http;
    std::unique_ptr<Settings> settings = live();
    FakePasteboard pasteboard;
    TranslateController translator;
    test::QmlLoadTest qml;
};

TEST_F(ToolsViews, CalculatorViewShowsWhatItsKeysCompute) {
    QQuickItem* calc = make("CalculatorView");
    ASSERT_TRUE(calc) << qml.warnings().join('\n').toStdString();
    // The model is the view's own, so what is pressed on it must reach the texts through the
    // view's bindings.
    auto* model = calc->property("model").value<CalculatorModel*>();
    ASSERT_TRUE(model);
    // The ids spell 1, 2, +, 7, =. The number then shows 19, while the expression line keeps "12 +
    // 7" without the equals sign.
    for (const char* id : {"d1", "d2", "o+", "d7", "eq"})
        model->press(QString::fromLatin1(id));
    QQuickItem* number = test::findItem(calc, QStringLiteral("number"));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->property("text").toString(), QStringLiteral("19"));
    EXPECT_EQ(test::findItem(calc, QStringLiteral("expr"))->property("text").toString(),
              QStringLiteral("12 + 7"));
    // Twenty keys, the chosen operator drawn white.
    EXPECT_TRUE(test::findItem(calc, QStringLiteral("key_o÷")));
    EXPECT_TRUE(test::findItem(calc, QStringLiteral("key_bk")));
    // Shown, it takes the keys; hidden, it leaves them.
    EXPECT_TRUE(model->monitorKeys());
    calc->setVisible(false);
    EXPECT_FALSE(model->monitorKeys());
}

TEST_F(ToolsViews, CalculatorPaneSwitchesTheTabAndKeepsItsOwnCalculator) {
    QQuickItem* pane = make("CalculatorWidgetSettings",
                            {{"settings", QVariant::fromValue<QObject*>(settings.get())}});
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    QQuickItem* frame = test::findItem(pane, QStringLiteral("calculatorFrame"));
    ASSERT_TRUE(frame);
    // The sizes are fractional, so they are compared within a hundredth instead of exactly.
    EXPECT_NEAR(frame->width(), 112.56, 0.01);
    EXPECT_NEAR(frame->height(), 176.4, 0.01);
    QQuickItem* toggle = test::findItem(pane, QStringLiteral("calculatorEnabled"));
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    // The setting is changed behind the pane's back: the toggle has to follow it live, not just
    // read it once at creation.
    settings->setCalculatorEnabled(true);
    EXPECT_TRUE(toggle->property("checked").toBool());
}

TEST_F(ToolsViews, TranslateViewFollowsItsControllerAndLanguages) {
    // The reply holds the translated pieces in its first element and the detected language in its
    // third. The route stays in place, so every request of this test gets the same answer,
    // whatever its text or languages.
    server.route("GET", "/translate_a/single",
                 test::HttpFixtureRoute::ok(R"([[["Xin chào"]],null,"en"])"));
    settings->setTranslateTo(QStringLiteral("vi"));
    QQuickItem* panel =
        make("TranslateView", {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                               {"translator", QVariant::fromValue<QObject*>(&translator)}});
    ASSERT_TRUE(panel) << qml.warnings().join('\n').toStdString();
    QQuickItem* title = test::findItem(panel, QStringLiteral("resultTitle"));
    QQuickItem* swap = test::findItem(panel, QStringLiteral("swapButton"));
    QQuickItem* clear = test::findItem(panel, QStringLiteral("clearButton"));
    ASSERT_TRUE(title && swap && clear);
    // With no translation yet the title names no language; the target is added once a result is
    // there.
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Translation"));
    EXPECT_FALSE(swap->isEnabled()) << "no swap while the source is detected";
    EXPECT_FALSE(clear->isVisible());

    // Typing reaches the controller, which asks once the text rests.
    translator.setInput(QStringLiteral("Hello"));
    // Loading starts with the input itself, before the debounce has passed and before a request is
    // sent.
    EXPECT_TRUE(translator.loading());
    EXPECT_TRUE(clear->isVisible());
    // The advance fires the debounce; the reply then needs the real event loop, which qWaitFor
    // runs. The 60000 ms are an upper limit, not a delay: the wait ends as soon as loading does.
    scheduler.advance(TranslateController::kDebounce);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !translator.loading(); }, 60000));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Translation · Vietnamese"));
    EXPECT_EQ(test::findItem(panel, QStringLiteral("result"))->property("text").toString(),
              QStringLiteral("Xin chào"));

    // A language change asks again; swapping makes the translation the text.
    settings->setTranslateFrom(QStringLiteral("en"));
    EXPECT_TRUE(translator.loading());
    EXPECT_TRUE(swap->isEnabled());
    // The pair en → vi becomes vi → en, and the output "Xin chào" moves into the input. No time
    // has passed since the source changed, so the ask for "Hello" is still resting and is replaced
    // by this one.
    translator.swapLanguages(settings.get());
    EXPECT_EQ(settings->translateFrom(), QStringLiteral("vi"));
    EXPECT_EQ(settings->translateTo(), QStringLiteral("en"));
    EXPECT_EQ(translator.input(), QStringLiteral("Xin chào"));
    // The record is emptied before the advance that sends the request. Otherwise front() would
    // still be the first request, for "Hello".
    server.clearRequests();
    scheduler.advance(TranslateController::kDebounce);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().front().queryValue(QStringLiteral("q")),
              QStringLiteral("Xin chào"));
    EXPECT_EQ(server.requests().front().queryValue(QStringLiteral("sl")), QStringLiteral("vi"));

    // An unknown target code shows as itself.
    settings->setTranslateTo(QStringLiteral("pt-BR"));
    scheduler.advance(TranslateController::kDebounce);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !translator.loading(); }, 60000));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Translation · pt-BR"));
}

// Pasting replaces the whole input rather than adding to it, and keeps the surrounding spaces:
// trimming belongs to the request, not to the text the user sees.
TEST_F(ToolsViews, PasteReplacesTheInputAndCopyPutsTheTranslation) {
    translator.setInput(QStringLiteral("old text"));
    pasteboard.copyText(QString());
    translator.pasteInput();
    EXPECT_EQ(translator.input(), QStringLiteral("old text"))
        << "an empty pasteboard changes nothing";
    pasteboard.copyText(QStringLiteral("  new text "));
    translator.pasteInput();
    EXPECT_EQ(translator.input(), QStringLiteral("  new text "));
    // The scheduler was never advanced, so no translation exists. Copying puts that empty output
    // on the pasteboard, and the pasted text is no longer there.
    translator.copyResult();
    EXPECT_EQ(pasteboard.text(), QString());
}

// "auto" can be a source but not a target, so exchanging the two would leave an invalid target.
// The call has to leave both settings as they were.
TEST_F(ToolsViews, SwapDoesNothingWhileTheSourceIsDetected) {
    translator.swapLanguages(settings.get());
    EXPECT_EQ(settings->translateFrom(), QStringLiteral("auto"));
    EXPECT_EQ(settings->translateTo(), QString()) << "still not chosen";
}

// Until the user picks a target, the translator translates into the interface language (the
// Vietnamese interface keeps Vietnamese); a chosen target stays whatever the language.
TEST_F(ToolsViews, TheTargetIsTheInterfaceLanguageUntilOneIsChosen) {
    // Interface languages and translator codes are not spelled alike: ptBR maps to "pt" and zhHans
    // to "zh-CN". Each row gives the code expected while no target is chosen.
    const struct {
        AppLang lang;
        const char* target;
    } rows[] = {{AppLang::vi, "vi"},
                {AppLang::en, "en"},
                {AppLang::zhHans, "zh-CN"},
                {AppLang::ptBR, "pt"},
                {AppLang::ko, "ko"}};
    for (const auto& row : rows) {
        settings->setLanguage(row.lang);
        EXPECT_EQ(settings->translateTarget(), QLatin1String(row.target));
        // The derived code must also be in the translator's table, since a code outside it has no
        // entry in the target picker.
        const auto& offered = TransLang::all();
        EXPECT_TRUE(std::any_of(offered.cbegin(), offered.cend(),
                                [&](const TransLang& l) { return l.code == row.target; }))
            << row.target << " is not a language the translator offers";
    }
    // Once "ja" is chosen, the change to German no longer moves the target; the interface language
    // is only the fallback.
    settings->setTranslateTo(QStringLiteral("ja"));
    settings->setLanguage(AppLang::de);
    EXPECT_EQ(settings->translateTarget(), QStringLiteral("ja"));
    settings->setLanguage(AppLang::vi);
}

TEST_F(ToolsViews, TranslatePaneEditsTheSettingsAndShowsTheStepperText) {
    QQuickItem* pane = make("TranslateWidgetSettings",
                            {{"settings", QVariant::fromValue<QObject*>(settings.get())}});
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    QQuickItem* value = test::findItem(pane, QStringLiteral("autoCloseValue"));
    QQuickItem* to = test::findItem(pane, QStringLiteral("toPicker"));
    QQuickItem* from = test::findItem(pane, QStringLiteral("fromPicker"));
    ASSERT_TRUE(value && to && from);
    EXPECT_EQ(value->property("text").toString(), QStringLiteral("6s"));
    // The source list has all 12 entries, "auto" among them; the target list leaves "auto" out and
    // has 11.
    EXPECT_EQ(from->property("count").toInt(), 12);
    EXPECT_EQ(to->property("count").toInt(), 11);
    settings->setTranslateTo(QStringLiteral("vi"));
    EXPECT_EQ(to->property("currentIndex").toInt(), 0) << "vi is the first target";
    // "auto" is not among the targets, so the picker has no entry to select and reports -1 instead
    // of falling back to the first.
    settings->setTranslateTo(QStringLiteral("auto"));
    EXPECT_EQ(to->property("currentIndex").toInt(), -1);

    // This second model works on the same settings as the pane. The value lives in the settings,
    // so a step made here must show up in the pane's text as well.
    TranslatePaneModel model;
    model.setSettings(settings.get());
    // From 6 seconds, far more steps than needed: the value stops at 60 and further steps change
    // nothing.
    for (int i = 0; i < 100; ++i)
        model.stepAutoClose(1);
    EXPECT_EQ(settings->translateAutoCloseSeconds(), 60);
    EXPECT_FALSE(model.canStepUp());
    settings->setTranslateAutoCloseSeconds(1);
    EXPECT_EQ(model.autoCloseText(), QStringLiteral("1s"));
    // The first step goes from 1 to 0 and the second stays at 0, so the value never turns
    // negative. Zero is shown as "Off", not as "0s".
    model.stepAutoClose(-1);
    model.stepAutoClose(-1);
    EXPECT_EQ(settings->translateAutoCloseSeconds(), 0);
    EXPECT_EQ(model.autoCloseText(), QStringLiteral("Off"));
    EXPECT_EQ(value->property("text").toString(), QStringLiteral("Off"));
    EXPECT_EQ(model.hotkeyFailure(), QString()) << "no hot keys, nothing to report";
}

TEST_F(ToolsViews, SelectedTextIsTranslatedAndHeldOpenForTheChosenTime) {
    server.route("GET", "/translate_a/single",
                 test::HttpFixtureRoute::ok(R"([[["Xin chào"]],null,"en"])"));
    int shown = 0;
    // The callback counts how often the flow asks for the panel to be shown.
    SelectionTranslation flow(*settings, translator, scheduler, [&] { ++shown; });
    // A selection of nothing but whitespace ends the flow early: the callback is not called and
    // the translator's tab stays off.
    flow.show(QStringLiteral(" \n "));
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(settings->translateEnabled());

    settings->setTranslateAutoCloseSeconds(3);
    // A real selection is trimmed, switches the translator's tab on, raises the flash that holds
    // the islands open and starts the ask, all within this call.
    flow.show(QStringLiteral("  Hello\n"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(settings->translateEnabled());
    EXPECT_TRUE(settings->translateFlash());
    EXPECT_EQ(translator.input(), QStringLiteral("Hello"));
    EXPECT_TRUE(translator.loading());
    scheduler.advance(TranslateController::kDebounce);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !translator.loading(); }, 60000));
    EXPECT_EQ(translator.output(), QStringLiteral("Xin chào"));
    // The hold is counted from show(), not from the reply's arrival. With a 400 ms debounce
    // already spent, 3000 - 400 - 1 = 2599 ms brings the clock to 2999 ms, where the flash still
    // holds; one more millisecond ends it. Waiting for the reply does not move this clock.
    scheduler.advance(3s - TranslateController::kDebounce - 1ms);
    EXPECT_TRUE(settings->translateFlash());
    scheduler.advance(1ms);
    EXPECT_FALSE(settings->translateFlash());

    // Below one second nothing closes it.
    settings->setTranslateAutoCloseSeconds(0);
    flow.show(QStringLiteral("Again"));
    scheduler.advance(600s);
    EXPECT_TRUE(settings->translateFlash());
}

TEST_F(ToolsViews, QuickLinksViewLaysOutRowsOrTheHint) {
    QQuickItem* empty = make("QuickLinksView", {{"links", QVariantList()}});
    ASSERT_TRUE(empty) << qml.warnings().join('\n').toStdString();
    EXPECT_TRUE(test::findItem(empty, QStringLiteral("noLinks"))->isVisible());

    // Seven links at five a row need a second row, and link_6, the last one, sits in it. Finding
    // it shows that the wrapped row is built too.
    QuickLinkList links;
    for (int i = 0; i < 7; ++i)
        links.append({QUuid::createUuid(), QString::number(i), {}, {}, Qt::red, std::nullopt});
    // The theme is passed as a plain number, and each value gets a freshly created view.
    for (int theme = 0; theme < 4; ++theme) {
        SCOPED_TRACE(theme);
        QQuickItem* view =
            make("QuickLinksView",
                 {{"links", QVariant::fromValue(links)}, {"theme", theme}, {"perRow", 5}});
        ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
        EXPECT_FALSE(test::findItem(view, QStringLiteral("noLinks"))->isVisible());
        QQuickItem* button = test::findItem(view, QStringLiteral("link_6"));
        ASSERT_TRUE(button);
        // The card theme: 1.9 × 46 wide and 46 + 22 high with names.
        if (theme == int(QuickLinksTheme::card)) {
            EXPECT_NEAR(button->width(), 87.4, 0.01);
            EXPECT_NEAR(button->height(), 68, 0.01);
        } else {
            EXPECT_EQ(button->width(), 46);
        }
    }
    // Checked after all five views have been created and measured, so warnings raised after
    // loading count too.
    EXPECT_TRUE(qml.noWarnings());
}

// Rain and snow of the island's background settle on the quick links' buttons, as on the
// clock and the water cup.
TEST_F(ToolsViews, QuickLinksCarryRainAndSnow) {
    QuickLinkList links;
    for (int i = 0; i < 3; ++i)
        links.append({QUuid::createUuid(), QString::number(i), {}, {}, Qt::red, std::nullopt});
    QQuickItem* view = make("QuickLinksView", {{"links", QVariant::fromValue(links)}});
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    // The final true creates the attached object if the view has none yet; an existing one is
    // returned, so the test talks to the same object as the view.
    auto* space =
        qobject_cast<RainSurfaceSpace*>(qmlAttachedPropertiesObject<RainSurfaceSpace>(view, true));
    ASSERT_TRUE(space);
    space->setCollide(true);
    QQuickItem* rows = test::findItem(view, QStringLiteral("linkRows"));
    // A zero width would mean the rows were not laid out, and the rectangle compared below would
    // prove nothing.
    ASSERT_TRUE(rows && rows->width() > 0);
    // One surface is expected for the whole block of rows, not one for each of the three links,
    // and in the view's coordinates rather than the block's own.
    EXPECT_EQ(
        space->surfaces(view),
        (RainSurfaces{{rows->mapRectToItem(view, QRectF(0, 0, rows->width(), rows->height()))}}));
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
