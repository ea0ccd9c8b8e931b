// The application's own start-up: it registers the calculator, translator and quick-links
// panes (the settings window builds each), hands the selection hot key's text to the
// island's translator, which asks the service and turns every island to its translator.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

// Pulls in a statically linked QML plugin that nothing else here refers to by name; without the
// reference the linker may drop it. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/State/ScreenNotch.h"
#include "app/Localization/L10n.h"
#include "app/Shell/HotkeyManager.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "app/Shell/SelectionAction.h"
#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/Translator/TranslateController.h"
#include "platform/KeyboardFocus/KeyboardHandback.h"
#include "tests/support/StartupFixture.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Each test builds a whole AppDelegate on the fixture's settings, launches it, and ends by telling
// it to terminate. Settings that matter at launch are made before the delegate.
class ToolsStartup : public test::StartupFixture {
protected:
    // The translator and the ticker at the fixture too.
    ToolsStartup() {
        // Set in the constructor, before a test body creates its AppDelegate, so the addresses are
        // in place when the application's controllers are made.
        qputenv("NIMBREL_TRANSLATE_HOST", server.baseUrl().toString().toUtf8());
        qputenv("NIMBREL_TICKER_HOST", server.baseUrl().toString().toUtf8());
    }
    // The environment belongs to the whole process; left set, these variables would point later
    // tests at a server that is gone.
    ~ToolsStartup() override {
        qunsetenv("NIMBREL_TRANSLATE_HOST");
        qunsetenv("NIMBREL_TICKER_HOST");
    }
};

TEST_F(ToolsStartup, TheSettingsWindowBuildsTheToolPanes) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    const struct {
        WidgetKind kind;
        const char* file;
    } rows[] = {
        {WidgetKind::calculator, "CalculatorWidgetSettings.qml"},
        {WidgetKind::translate, "TranslateWidgetSettings.qml"},
        {WidgetKind::quickLinks, "QuickLinksWidgetSettings.qml"},
        {WidgetKind::ticker, "TickerWidgetSettings.qml"},
    };
    // Checks each pane in three steps, so a failure shows where it broke: the kind is registered,
    // it names the expected file, and the settings window really builds it with the application's
    // settings.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const auto registered = delegate.widgetPanes()->pane(row.kind);
        ASSERT_TRUE(registered);
        EXPECT_TRUE(registered->component.toString().endsWith(QLatin1String(row.file)));
        QQuickItem* loader = openWidgetPane(delegate, row.kind);
        ASSERT_TRUE(loader);
        // The loader's item stays null when the component fails to build, so the captured QML log
        // is printed with that failure.
        auto* pane = loader->property("item").value<QQuickItem*>();
        ASSERT_TRUE(pane) << qmlLog.texts().join('\n').toStdString();
        EXPECT_EQ(pane->property("settings").value<QObject*>(), settings.get());
    }
    // The translate pane reaches the application's hot keys for their failure text.
    QQuickItem* loader = openWidgetPane(delegate, WidgetKind::translate);
    ASSERT_TRUE(loader);
    auto* pane = loader->property("item").value<QQuickItem*>();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->property("hotkeys").value<QObject*>(),
              static_cast<QObject*>(delegate.hotkeys()));
    QStringList paneWarnings = qmlLog.texts();
    // The log holds the warnings of the whole application; only those that mention the tools'
    // module count here.
    paneWarnings.removeIf([](const QString& t) { return !t.contains(u"Nimbrel/Tools"); });
    EXPECT_TRUE(paneWarnings.isEmpty()) << paneWarnings.join('\n').toStdString();
    delegate.applicationWillTerminate();
}

// The quick-links pane's theme is a segmented picker of the four button styles, in their
// order; a click on a segment chooses its style.
TEST_F(ToolsStartup, TheQuickLinksThemeIsASegmentedPicker) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    QQuickItem* loader = openWidgetPane(delegate, WidgetKind::quickLinks);
    ASSERT_TRUE(loader) << qmlLog.texts().join('\n').toStdString();
    QQuickItem* picker = test::findItem(loader, QStringLiteral("themePicker"));
    ASSERT_TRUE(picker);
    QList<QQuickItem*> segments;
    // Segments are numbered from 0, and the loop ends at the first number not found, so the size
    // check below catches both a missing and an extra style.
    for (int i = 0;
         QQuickItem* segment = test::findItem(picker, QStringLiteral("segment%1").arg(i)); ++i)
        segments << segment;
    ASSERT_EQ(segments.size(), 4);
    QStringList titles;
    // Reads the text items directly inside each segment. The expected titles go through L() as
    // well, so the comparison does not depend on the interface language.
    for (QQuickItem* segment : segments)
        for (QQuickItem* part : segment->childItems())
            if (part->inherits("QQuickText"))
                titles << part->property("text").toString();
    EXPECT_EQ(titles, (QStringList{L(QStringLiteral("config.qlTheme.circle")),
                                   L(QStringLiteral("config.qlTheme.card")),
                                   L(QStringLiteral("config.qlTheme.square")),
                                   L(QStringLiteral("config.qlTheme.minimal"))}));
    QQuickWindow* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window);
    // The Widgets tab springs in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return segments[0]->isVisible(); }, 60000));
    // Each later row picks a style other than the one before it, so a click without effect cannot
    // pass unnoticed.
    const struct {
        int segment;
        QuickLinksTheme theme;
    } clicks[] = {
        {1, QuickLinksTheme::card}, {3, QuickLinksTheme::minimal}, {0, QuickLinksTheme::circle}};
    for (const auto& click : clicks) {
        QQuickItem* segment = segments[click.segment];
        // The middle of the segment across and 10 pixels down from its top, turned into scene
        // coordinates, which are what mouseClick on the window takes.
        const QPointF centre = segment->mapToScene(QPointF(segment->width() / 2, 10));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        EXPECT_EQ(settings->quickLinksTheme(), click.theme) << "segment " << click.segment;
    }
    delegate.applicationWillTerminate();
}

// The calculator pane's preview calculator writes its numbers and labels its decimal key as
// the interface language does, and writes them anew when the language changes.
TEST_F(ToolsStartup, TheCalculatorWritesNumbersInTheInterfaceLanguage) {
    // Set before launch, so the calculator is built in German and the later switch to English
    // tests the live change.
    settings->setLanguage(AppLang::de);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    QQuickItem* loader = openWidgetPane(delegate, WidgetKind::calculator);
    ASSERT_TRUE(loader) << qmlLog.texts().join('\n').toStdString();
    QQuickItem* calc = test::findItem(loader, QStringLiteral("previewCalculator"));
    ASSERT_TRUE(calc);
    QObject* model = calc->property("model").value<QObject*>();
    ASSERT_TRUE(model);
    // Types 1234.5 × 2 =, which is 2469: "2.469" with the German grouping dot. The model is known
    // here only as a QObject, so its press is invoked by name.
    for (const char* key : {"d1", "d2", "d3", "d4", "dot", "d5", "o×", "d2", "eq"})
        QMetaObject::invokeMethod(model, "press", Q_ARG(QString, QString::fromUtf8(key)));
    const auto shown = [&](const char* name) {
        QQuickItem* item = test::findItem(calc, QString::fromUtf8(name));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    };
    // The key's label is a text item inside it. The two placeholder results tell a missing key
    // from a key without text, and neither can match a decimal mark.
    const auto dotKey = [&] {
        QQuickItem* key = test::findItem(calc, QStringLiteral("key_dot"));
        if (!key)
            return QStringLiteral("<none>");
        for (QQuickItem* part : key->childItems())
            if (part->inherits("QQuickText"))
                return part->property("text").toString();
        return QStringLiteral("<no text>");
    };
    EXPECT_EQ(shown("number"), QStringLiteral("2.469"));
    EXPECT_EQ(shown("expr"), QStringLiteral("1.234,5 × 2"));
    EXPECT_EQ(dotKey(), QStringLiteral(","));

    settings->setLanguage(AppLang::en);
    // No key is pressed after the switch: the result and expression already shown must be
    // rewritten, so 2.469 turns into 2,469.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("number") == QStringLiteral("2,469"); }, 60000))
        << shown("number").toStdString();
    EXPECT_EQ(shown("expr"), QStringLiteral("1,234.5 × 2"));
    EXPECT_EQ(dotKey(), QStringLiteral("."));
    delegate.applicationWillTerminate();
}

TEST_F(ToolsStartup, SelectedTextReachesTheIslandsTranslator) {
    // The translation is the innermost first string of the nested arrays; the output is compared
    // with it below.
    server.route("GET", "/translate_a/single",
                 test::HttpFixtureRoute::ok(R"([[["Xin chào"]],null,"en"])"));
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntilStarted(delegate));
    ASSERT_TRUE(delegate.selectionAction());
    ASSERT_TRUE(delegate.translator());
    // Emitting the signal by hand stands in for the hot key and a real selection; everything after
    // that point is the application's own wiring.
    emit delegate.selectionAction()->textSelected(QStringLiteral("Hello"));
    EXPECT_TRUE(settings->translateEnabled());
    EXPECT_TRUE(settings->translateFlash());
    // Checked before the event loop runs again, so the tabs must turn when the text arrives and
    // not wait for the translation.
    for (const auto& notch : delegate.notch()->notches())
        EXPECT_EQ(notch->tab(), SettingsValues::PanelTab::translate);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return delegate.translator()->output() == QStringLiteral("Xin chào"); }, 60000));
    // The weather shares the fixture: only the translator's requests count here.
    QList<test::HttpFixtureRequest> translations;
    for (const test::HttpFixtureRequest& request : server.requests())
        if (request.path() == "/translate_a/single")
            translations.append(request);
    // Exactly one: turning several islands to the translator must not repeat the request.
    ASSERT_EQ(translations.size(), 1);
    EXPECT_EQ(translations.front().queryValue(QStringLiteral("q")), QStringLiteral("Hello"));
    // No target chosen: the interface language (the fixture's English).
    EXPECT_EQ(translations.front().queryValue(QStringLiteral("tl")), QStringLiteral("en"));
    delegate.applicationWillTerminate();
}

TEST_F(ToolsStartup, TheApplicationsTickerFetchesForTheCompactSlotAndDropsItsQuotesAfter) {
    server.route("GET", "/api/v3/simple/price",
                 test::HttpFixtureRoute::ok(R"({"bitcoin":{"usd":2,"usd_24h_change":1}})"));
    // Coins and slot are set before launch, so the ticker finds itself needed as soon as the
    // application starts it.
    settings->setTickerCoins({QStringLiteral("bitcoin")});
    settings->setCompactSlotRight(CompactSlot::ticker);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.ticker());
    TickerController& ticker = *delegate.ticker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.count() == 1; }, 60000));
    EXPECT_EQ(ticker.quotes().front().symbol, QStringLiteral("BTC"));
    // The slot shows something else now: nothing needs the quotes any more.
    settings->setCompactSlotRight(CompactSlot::battery);
    // The test has no manual scheduler to step here, so it runs the event loop until the
    // application itself has dropped the quotes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.count() == 0; }, 60000));
    delegate.applicationWillTerminate();
}

TEST_F(ToolsStartup, EveryIslandWindowHandsTheKeyboardBack) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    KeyboardHandback* handback = delegate.keyboardHandback();
    ASSERT_TRUE(handback);
    // Without an island the loop below would check nothing and pass.
    ASSERT_FALSE(delegate.notch()->notches().empty());
    for (const auto& notch : delegate.notch()->notches()) {
        // The notch exposes its window through a more general type; the cast reaches the Qt
        // window, whose native id is the one the handback must recognise as the application's own.
        auto* window = dynamic_cast<NotchWindow*>(notch->window());
        ASSERT_TRUE(window);
        EXPECT_TRUE(handback->isOurs(XWindowId(window->quickWindow()->winId())));
    }
    // Offscreen there is no window manager to ask: closing asks nothing.
    EXPECT_FALSE(handback->giveBack());
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
