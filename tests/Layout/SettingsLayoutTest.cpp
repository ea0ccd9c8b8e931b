// The settings window as the application makes it, at the size it has on a full-HD screen:
// its General and Layout tabs and the pane of every widget kind on the Widgets tab, in every
// language, through the layout check.
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/WidgetSettings/WidgetKind.h"
#include "tests/Layout/LayoutWorld.h"

#include <QMetaEnum>
#include <QQuickView>

namespace nimbrel::test::layout {
namespace {

class SettingsLayout : public LayoutWorld {
public:
    static bool holds(const QQuickItem* item) {
        const QString type = typeName(item);
        return type == QLatin1String("WidgetPreviewBox") ||
               item->objectName() == QLatin1String("widgetPane");
    }
};

TEST_F(SettingsLayout, EveryTabAndWidgetPaneFitsInEveryLanguage) {
    start();
    delegate->settingsWindow()->show();
    QQuickView* window = delegate->settingsWindow()->window();
    ASSERT_TRUE(window);
    // The window a 1080-line screen gives it.
    window->resize(SettingsWindowController::width, 980);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
    QQuickItem* root = window->rootObject();
    ASSERT_TRUE(root);
    auto* widgets = findItem(root, QStringLiteral("widgetsPane"));
    ASSERT_TRUE(widgets);
    QObject* page = widgets->property("model").value<QObject*>();
    ASSERT_TRUE(page);

    const QString size = QStringLiteral("%1×%2").arg(window->width()).arg(window->height());
    Report report(QStringLiteral("settings"));
    const QMetaEnum kinds = QMetaEnum::fromType<WidgetKind>();
    for (const AppLang language : languages()) {
        setLanguage(language);
        const auto look = [&](const QString& view) {
            settle(time, root);
            report.add(
                checkDrawn(Scene{view, language.rawValue(), size, root, holds, {}}, *window));
        };
        root->setProperty("tab", 0);
        look(QStringLiteral("settings/general"));
        root->setProperty("tab", 2);
        look(QStringLiteral("settings/layout"));
        root->setProperty("tab", 1);
        for (int k = 0; k < kinds.keyCount(); ++k) {
            const int kind = kinds.value(k);
            for (int group = 0; group < 3; ++group) {
                QMetaObject::invokeMethod(page, "selectGroup", Q_ARG(int, group));
                QMetaObject::invokeMethod(page, "select", Q_ARG(int, kind));
                if (page->property("selected").toInt() == kind)
                    break;
            }
            // The aquarium is offered by no row of the list, the status corner belongs to
            // no group: neither pane can be reached.
            if (page->property("selected").toInt() != kind)
                continue;
            look(QStringLiteral("settings/widgets/") + QLatin1String(kinds.key(k)));
        }
    }
    report.finish();
}

} // namespace
} // namespace nimbrel::test::layout
