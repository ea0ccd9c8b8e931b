// The settings window's views load without warnings, and their input reaches the rules.
#include "app/SettingsWindow/Controls/ControlLogic.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/ManualAnimationDriver.h"
#include "tests/support/OwnTip.h"
#include "tests/support/QmlLoadTest.h"

#include "app/SettingsWindow/Controls/HotkeyRecorderModel.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using test::findItem;

// Loads single views or whole pages from the QML resources, feeds them real pointer and key events
// through a shown window, and reads the result back from QML properties or from the settings. A
// typical test creates a root item, puts it in the window, finds parts by object name, acts, and
// ends by asking the loader whether QML warned. Settings, registry, loader and window belong to
// the fixture and are new for each test, so tests do not affect one another through them. Tests
// that measure motion create a manual animation driver before their view and step time themselves.
const QString kControls = QStringLiteral("qrc:/qt/qml/Nimbrel/SettingsWindow/Controls/");
const QString kWindow = QStringLiteral("qrc:/qt/qml/Nimbrel/SettingsWindow/");
const QString kWidgets = QStringLiteral("qrc:/qt/qml/Nimbrel/WidgetSettings/");

// Members are destroyed in reverse order: the window goes first, then the loader, and the registry
// and settings last. Keep that order, since the views are handed bare pointers to the last two.
class SettingsViewsTest : public test::SettingsFixture {
protected:
    // Adds the fixture's settings to a view's initial properties. The map is taken by value, so
    // the caller's own stays unchanged, and a "settings" entry already in it is replaced. The view
    // gets a plain object pointer and does not own the settings.
    QVariantMap withSettings(QVariantMap extra = {}) {
        extra.insert(QStringLiteral("settings"), QVariant::fromValue<QObject*>(settings.get()));
        return extra;
    }

    // Puts `item` in a shown window of `size` so that pointer input reaches it.
    void showInWindow(QQuickItem& item, const QSize& size) {
        window.resize(size);
        // This sets only the visual parent, not the owner. An item left at its default position of
        // 0, 0 then shares its coordinates with the scene, which is what the pointer helpers take.
        item.setParentItem(window.contentItem());
        item.setSize(size);
        window.show();
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    }

    // The lock-screen slot's hot key recorder of `root` (its `recorder` property), set up and
    // shown in a window of `size`.
    QQuickItem* showRecorder(QQuickItem* root, const QSize& size) {
        // A root that failed to load and a root without a `recorder` property both end as null, so
        // one assertion on the result covers both in the calling test.
        if (!root)
            return nullptr;
        auto* recorder = root->property("recorder").value<QQuickItem*>();
        if (!recorder)
            return nullptr;
        // The recorder is bound to the settings and to its slot before the window shows, so the
        // first click already records for the lock screen.
        recorder->setProperty("settings", QVariant::fromValue<QObject*>(settings.get()));
        recorder->setProperty("slot", int(HotkeyRecorderModel::Slot::LockScreen));
        showInWindow(*root, size);
        return recorder;
    }

    std::unique_ptr<Settings> settings = live();
    WidgetPaneRegistry registry;
    test::QmlLoadTest qml;
    QQuickWindow window;
};

TEST_F(SettingsViewsTest, EveryViewLoadsWithoutWarnings) {
    // Set before the views are created, so that they load with this choice in place.
    settings->setCompactSlotRight(CompactSlot::water);
    // Each row holds the properties a view is given at creation. The views are created but not put
    // in a window, so this table covers loading and the first evaluation of bindings, not drawing
    // or input.
    const struct {
        QString url;
        QVariantMap properties;
    } rows[] = {
        {kControls + "HoverFill.qml", {}},
        {kControls + "PillSwitcher.qml",
         {{"items", QVariantList{QVariantMap{{"tag", 0}, {"title", "A"}}}}, {"selection", 0}}},
        {kControls + "ReorderableVStack.qml", {}},
        {kControls + "ReorderRow.qml", {{"label", "Row"}}},
        {kControls + "WidgetReorderRow.qml",
         {{"item", QVariantMap{{"label", "Music"}}}, {"index", 0}}},
        {kControls + "TabReorderRow.qml", {{"item", QVariantMap{{"label", "Tray"}}}, {"index", 0}}},
        {kControls + "StatusReorderRow.qml",
         {{"item", QVariantMap{{"label", "Clock"}, {"on", true}}}, {"index", 0}}},
        {kControls + "HotkeyRecorder.qml", withSettings({{"slot", 1 /* translate */}})},
        {kControls + "FormSection.qml", {{"header", "H"}, {"footer", "F"}}},
        {kControls + "FormRow.qml", {{"label", "L"}}},
        {kWindow + "OffsetSlider.qml", {{"title", "W"}, {"readout", "+5 px"}}},
        {kWindow + "GeneralSettingsView.qml", withSettings()},
        {kWindow + "GeneralPreview.qml", withSettings()},
        {kWindow + "LayoutSettingsView.qml", withSettings()},
        {kWindow + "LayoutPreview.qml",
         {{"active", QVariantList{QVariantMap{{"symbol", "clock"}, {"label", "Clock"}}}}}},
        {kWindow + "StatusCornerSection.qml", withSettings()},
        {kWindow + "SettingsView.qml",
         withSettings({{"registry", QVariant::fromValue<QObject*>(&registry)}})},
        {kWidgets + "WidgetsSettingsView.qml",
         withSettings({{"registry", QVariant::fromValue<QObject*>(&registry)}})},
        {kWidgets + "ComingSoonView.qml", withSettings({{"kind", 5}})},
        {kWidgets + "WidgetPreviewBox.qml", {}},
        {kWidgets + "WidgetSettingsScaffold.qml", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url.toStdString());
        QObject* view = qml.create(QUrl(row.url), row.properties);
        // An expectation rather than an assertion, so one broken view does not keep the rows after
        // it from being tried; the trace names the URL that failed.
        EXPECT_TRUE(view) << qml.warnings().join('\n').toStdString();
        EXPECT_TRUE(qml.noWarnings());
    }
}

TEST_F(SettingsViewsTest, TheScaffoldPutsThePreviewBandAboveTheForm) {
    auto* root = qobject_cast<QQuickItem*>(
        qml.createFromSource("import QtQuick\nimport Nimbrel.WidgetSettings\n"
                             "WidgetSettingsScaffold {\n    width: 600; height: 500\n"
                             "    preview: WidgetPreviewBox { objectName: \"box\"; height: 120 }\n"
                             "    form: Item { objectName: \"form\" }\n}\n"));
    ASSERT_TRUE(root);
    auto* box = findItem(root, QStringLiteral("box"));
    auto* form = findItem(root, QStringLiteral("form"));
    ASSERT_TRUE(box && form);
    // Both rectangles are brought into the root's coordinates, because box and form sit under
    // different parents and their own positions could not be compared. No window is needed for
    // this.
    const QRectF boxRect = box->mapRectToItem(root, box->boundingRect());
    const QRectF formRect = form->mapRectToItem(root, form->boundingRect());
    // The band: 16 above the caption, the caption, 10, the box; 12 below; then a divider.
    EXPECT_EQ(boxRect.height(), 120);
    // The source gives the box a height but no width, so the width checked here is the scaffold's
    // doing: 600 less 36 is 564.
    EXPECT_EQ(boxRect.width(), 600 - 36);
    EXPECT_GE(formRect.top(), boxRect.bottom() + 12);
    // The form has to reach the root's bottom edge and, unlike the box, take the full width, so
    // the band's side margins must not apply to it.
    EXPECT_EQ(formRect.bottom(), 500);
    EXPECT_EQ(formRect.width(), 600);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(SettingsViewsTest, ATapOnAnotherTabSwitchesPanesAndOnlyTheShownOneTakesInput) {
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kWindow + "SettingsView.qml"),
                   withSettings({{"registry", QVariant::fromValue<QObject*>(&registry)}})));
    ASSERT_TRUE(root);
    showInWindow(*root, {900, 640});
    auto* layoutSegment = findItem(root, QStringLiteral("segment2"));
    ASSERT_TRUE(layoutSegment);
    // The click helper takes a position in the window, so the segment's middle is mapped out of
    // its own coordinates first.
    const QPointF centre =
        layoutSegment->mapToScene(QPointF(layoutSegment->width() / 2, layoutSegment->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(root->property("tab").toInt(), 2);

    auto* general = findItem(root, QStringLiteral("generalPane"));
    auto* layout = findItem(root, QStringLiteral("layoutPane"));
    ASSERT_TRUE(general && layout);
    // Enabling and stacking are set on the item that wraps each pane, and a disabled wrapper
    // disables everything inside it. Nothing is waited for here: input has to move to the new pane
    // with the tap itself, however long the fade takes.
    EXPECT_FALSE(general->parentItem()->isEnabled());
    EXPECT_TRUE(layout->parentItem()->isEnabled());
    // The incoming pane must also lie on top, as both can be partly visible while one fades into
    // the other.
    EXPECT_GT(layout->parentItem()->z(), general->parentItem()->z());
    EXPECT_TRUE(qml.noWarnings());
}

// A new tab comes in with a spring (response 0.5 s, damping 0.85), not a quick fade: the
// incoming pane and the tab's fill are about half-way 0.12 s after the tap, nearly there at
// 0.25 s, settled by 0.9 s, while the outgoing ones go the opposite way. The pointer's tint
// on a segment comes within 0.12 s.
TEST_F(SettingsViewsTest, TabsAndSegmentsMoveWithTheSelectionSpring) {
    // Created before the view, so that the view's animations run on this clock and move only when
    // the test steps it. That makes the moments below exact, however slow the machine is.
    test::ManualAnimationDriver time;
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kWindow + "SettingsView.qml"),
                   withSettings({{"registry", QVariant::fromValue<QObject*>(&registry)}})));
    ASSERT_TRUE(root);
    showInWindow(*root, {900, 640});
    auto* general = findItem(root, QStringLiteral("generalPane"));
    auto* layout = findItem(root, QStringLiteral("layoutPane"));
    auto* generalTab = findItem(root, QStringLiteral("segment0"));
    auto* layoutTab = findItem(root, QStringLiteral("segment2"));
    ASSERT_TRUE(general && layout && generalTab && layoutTab);
    auto* oldFill = findItem(generalTab, QStringLiteral("selectedFill"));
    auto* newFill = findItem(layoutTab, QStringLiteral("selectedFill"));
    ASSERT_TRUE(oldFill && newFill);
    // A full second lets whatever starts when the view opens come to rest, and the grab draws that
    // state. Without it the first measurements could mix opening motion with the tab change.
    time.step(std::chrono::milliseconds(1000));
    window.grabWindow();

    const QPointF centre =
        layoutTab->mapToScene(QPointF(layoutTab->width() / 2, layoutTab->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_EQ(root->property("tab").toInt(), 2);
    // The last row has equal bounds, so by 900 ms the opacity must be exactly 1, with no remainder
    // of the spring left over.
    const struct {
        int ms;           // since the tap
        double low, high; // where the incoming pane and fill are
    } moments[] = {{120, 0.3, 0.7}, {250, 0.8, 0.97}, {900, 1, 1}};
    int at = 0;
    for (const auto& m : moments) {
        SCOPED_TRACE(m.ms);
        // The driver advances by a difference while the table counts from the tap, so `at`
        // remembers the last moment: the steps are 120, 130 and 650 ms.
        time.step(std::chrono::milliseconds(m.ms - at));
        at = m.ms;
        window.grabWindow();
        // A pane's opacity is on its wrapper, while a tab's fill carries its own; both are held to
        // the same bounds, so they have to move together.
        for (QQuickItem* incoming : {layout->parentItem(), newFill}) {
            EXPECT_GE(incoming->opacity(), m.low);
            EXPECT_LE(incoming->opacity(), m.high);
        }
        // The bounds are mirrored about one half. At 250 ms the incoming items are between 0.8 and
        // 0.97, so the outgoing ones must be between 0.03 and 0.2, and at 900 ms exactly 0.
        for (QQuickItem* outgoing : {general->parentItem(), oldFill}) {
            EXPECT_GE(outgoing->opacity(), 1 - m.high);
            EXPECT_LE(outgoing->opacity(), 1 - m.low);
        }
    }

    auto* tint = findItem(generalTab, QStringLiteral("hoverFill"));
    ASSERT_TRUE(tint);
    // The General tab is no longer the chosen one by now, so the tint is tested on an unselected
    // segment. The step that follows is 130 ms, just past the 120 ms the tint may take.
    QTest::mouseMove(&window, generalTab->mapToScene(QPointF(6, 6)).toPoint());
    time.step(std::chrono::milliseconds(130));
    window.grabWindow();
    EXPECT_DOUBLE_EQ(tint->opacity(), 1) << "the pointer's tint is quick";
    EXPECT_TRUE(qml.noWarnings());
}

// The General tab's "Nimbrel" fades from the primary colour at the top of its letters to
// the primary colour at 62 % near their foot.
TEST_F(SettingsViewsTest, TheGeneralTitleFadesDownwards) {
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kWindow + "GeneralSettingsView.qml"), withSettings()));
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    showInWindow(*root, {900, 640});
    auto* title = findItem(root, QStringLiteral("appTitle"));
    ASSERT_TRUE(title);
    // Guards the pixel search below against a title that exists but has not been laid out.
    ASSERT_GT(title->width(), 40);
    const QImage grab = window.grabWindow();
    // Taken from the grab itself, so that the rows and columns below match the image whatever
    // scale the window was drawn at.
    const qreal dpr = grab.width() / qreal(window.width());
    const QRect box =
        (title->mapRectToScene(QRectF(0, 0, title->width(), title->height())).toRect());
    // The darkest grey of each row of the title: where the letters are most covered.
    QList<int> darkest;
    for (int y = qRound(box.top() * dpr); y < qRound(box.bottom() * dpr); ++y) {
        // Starts at white, so a row without letters keeps the background's grey. Taking the
        // minimum skips the blended edges of the strokes, which are lighter than the text colour.
        int row = 255;
        for (int x = qRound(box.left() * dpr); x < qRound(box.right() * dpr); ++x)
            row = std::min(row, qGray(grab.pixel(x, y)));
        darkest << row;
    }
    // The letters' rows: those where some pixel is clearly ink.
    QList<int> ink;
    // Drops the rows above, below and between the letters, so that first and last in `ink` mean
    // the top and the foot of the letters and not of the item's box.
    for (int row : darkest)
        if (row < 170)
            ink << row;
    // Also a precondition for the next two lines, which step three entries in from either end:
    // with eight or more rows the two groups exist and do not overlap.
    ASSERT_GE(ink.size(), 8) << "the title is drawn";
    // Three rows are taken at each end because the outermost one may be only partly covered and
    // too light. Ink rows starting 120, 45, 40 give a top of 40; rows ending 95, 98, 150 give a
    // foot of 95, which is above 40 + 25 and passes.
    const int top = *std::min_element(ink.begin(), ink.begin() + 3);
    const int foot = *std::min_element(ink.end() - 3, ink.end());
    EXPECT_LT(top, 60) << "full colour at the top";
    EXPECT_GT(foot, top + 25) << "lighter at the foot: " << top << " → " << foot;
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(SettingsViewsTest, TabWalksTheControlsOfTheShownPaneOnly) {
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kWindow + "SettingsView.qml"),
                   withSettings({{"registry", QVariant::fromValue<QObject*>(&registry)}})));
    ASSERT_TRUE(root);
    showInWindow(*root, {900, 640});
    window.requestActivate();
    // The window must be active before keys are sent, since an item holds active focus only in an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Set through the property rather than by a click, so that no click has placed the focus
    // before the first Tab press.
    root->setProperty("tab", 1);
    auto* widgets = findItem(root, QStringLiteral("widgetsPane"));
    ASSERT_TRUE(widgets);
    // The pane fades in; a pane that does not show yet is not in the chain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widgets->parentItem()->opacity() == 1.0; }, 60000));

    // Through the tab bar and into the Widgets pane, never into a hidden pane.
    QSet<QQuickItem*> visited;
    bool reachedWidgets = false;
    // Focus must land on something after every press, so a chain that ends or drops the focus part
    // of the way fails at once with the number of presses.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem* focused = window.activeFocusItem();
        ASSERT_TRUE(focused) << "after " << i + 1 << " Tab presses";
        // Climbs from the focused control to the root. Meeting the Widgets pane on the way is what
        // proves that the focus is inside it, and an item that is disabled or invisible means that
        // the focus left the shown pane.
        for (QQuickItem* up = focused; up; up = up->parentItem()) {
            ASSERT_TRUE(up->isEnabled() && up->isVisible())
                << "focus went into a hidden pane: " << up->objectName().toStdString();
            reachedWidgets = reachedWidgets || up == widgets;
        }
        // A set, so that repeats count once: focus going back and forth between two controls would
        // pass all forty presses but leave only two entries here.
        visited.insert(focused);
    }
    EXPECT_TRUE(reachedWidgets);
    EXPECT_GT(visited.size(), 5);

    // Space on a focused kind row selects it.
    auto* clock = findItem(widgets, QStringLiteral("kindRow1"));
    ASSERT_TRUE(clock);
    // Focus is placed directly, because the walk above can end on any control.
    clock->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(widgets->property("model").value<QObject*>()->property("selected").toInt(),
              int(WidgetKind::clock));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(SettingsViewsTest, DraggingARowReordersTheNookWidgets) {
    // Must exist before the view, so that the lift and the settling of the row happen only in the
    // steps taken below.
    test::ManualAnimationDriver time;
    settings->setWaterWidgetEnabled(true);
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kWindow + "LayoutSettingsView.qml"), withSettings()));
    ASSERT_TRUE(root);
    showInWindow(*root, {900, 900});
    // Kept from before the drag; the final checks compare positions with this list and do not name
    // the widgets.
    const NookWidgetList before = settings->nookOrder();
    auto* list = findItem(root, QStringLiteral("nookList"));
    ASSERT_TRUE(list);
    auto* first = findItem(list, QStringLiteral("reorderRow0"));
    ASSERT_TRUE(first);
    // The point is inside the first row, and the moves and the release below are offsets from it.
    const QPoint start = first->mapToScene(QPointF(40, 22)).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, start);
    // Down by one and a half steps of 52, in small moves as a hand would.
    for (int dy = 4; dy <= 78; dy += 4)
        QTest::mouseMove(&window, start + QPoint(0, dy));
    // The loop ends at 76, the last multiple of four, so this move adds the rest: 1.5 × 52 = 78.
    // The checks at the end expect that distance to count as two places down.
    QTest::mouseMove(&window, start + QPoint(0, 78));

    // Lifted: it grows with the lift spring and casts its soft shadow below it, where the
    // bare list was; nothing of it is drawn at rest.
    auto* shadow = findItem(first, QStringLiteral("liftShadow"));
    ASSERT_TRUE(shadow);
    // The button is still held, so the row is examined while lifted, once the spring has had time
    // to end.
    time.step(std::chrono::milliseconds(600));
    EXPECT_NEAR(first->scale(), 1.03, 1e-6);
    EXPECT_DOUBLE_EQ(shadow->opacity(), 1);
    {
        const QImage frame = window.grabWindow();
        const qreal x = first->width() / 2;
        // Both points are below the row in its own coordinates, one 4 away where the shadow falls
        // and one 28 away on the plain list. Mapping from the row takes its present offset and
        // scale into account.
        const QPoint underRow = first->mapToScene(QPointF(x, first->height() + 4)).toPoint();
        const QPoint bare = first->mapToScene(QPointF(x, first->height() + 28)).toPoint();
        // The margin of 4 keeps tiny differences from passing as a shadow: greys of 230 and 240
        // pass, as 234 is below 240, but 237 and 240 do not.
        EXPECT_LT(qGray(frame.pixel(underRow)) + 4, qGray(frame.pixel(bare)))
            << "a shadow under the lifted row";
    }
    // Released exactly where the last move ended, so letting go adds no distance of its own.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(0, 78));
    time.step(std::chrono::milliseconds(1000));

    // music, clock, weather (the first three enabled) became clock, weather, music.
    const NookWidgetList after = settings->nookOrder();
    // The positions read below need three entries, so a shorter list must stop the test here.
    ASSERT_GE(before.size(), 3);
    // The three checks together describe a rotation: the second and third widgets each move up one
    // place and the dragged one lands third. A plain swap of two neighbours would fail.
    EXPECT_EQ(after.at(0), before.at(1));
    EXPECT_EQ(after.at(1), before.at(2));
    EXPECT_EQ(after.at(2), before.at(0));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(SettingsViewsTest, TheGroupSwitcherOfTheWidgetsPageChangesTheList) {
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kWidgets + "WidgetsSettingsView.qml"),
                   withSettings({{"registry", QVariant::fromValue<QObject*>(&registry)}})));
    ASSERT_TRUE(root);
    showInWindow(*root, {900, 700});
    // The segments are looked up inside the switcher, not from the root, because object names such
    // as segment1 are numbered per switcher.
    auto* switcher = findItem(root, QStringLiteral("groupSwitcher"));
    ASSERT_TRUE(switcher);
    auto* notifications = findItem(switcher, QStringLiteral("segment1"));
    ASSERT_TRUE(notifications);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      notifications->mapToScene(QPointF(notifications->width() / 2, 13)).toPoint());
    QObject* model = root->property("model").value<QObject*>();
    ASSERT_TRUE(model);
    // The click is checked at the model, both the chosen group and the rows it now offers, and not
    // merely by how the switcher looks.
    EXPECT_EQ(model->property("group").toInt(), 1);
    EXPECT_EQ(model->property("rows").toList().size(), 1);
    // The charge kind is selected and has no pane yet: the placeholder shows its name.
    auto* pane = findItem(root, QStringLiteral("widgetPane"));
    ASSERT_TRUE(pane);
    // Only the end of the address is compared, so the check does not depend on the module's
    // resource path.
    EXPECT_TRUE(pane->property("source").toUrl().toString().endsWith("ComingSoonView.qml"));
    EXPECT_TRUE(qml.noWarnings());
}

// The Widgets page's three group titles in every language: one size for all three, each
// whole and clear of its segment's rounded edges (German's are the longest).
TEST_F(SettingsViewsTest, TheGroupTitlesShareOneSizeAndKeepClearOfTheirSegments) {
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kWidgets + "WidgetsSettingsView.qml"),
                   withSettings({{"registry", QVariant::fromValue<QObject*>(&registry)}})));
    ASSERT_TRUE(root);
    showInWindow(*root, {900, 700});
    auto* switcher = findItem(root, QStringLiteral("groupSwitcher"));
    ASSERT_TRUE(switcher);
    // The same view stays open through all the languages, so this also needs the titles and their
    // common size to follow a language change while shown.
    for (const AppLang lang : AppLang::allCases()) {
        SCOPED_TRACE(lang.rawValue().toStdString());
        settings->setLanguage(lang);
        QList<int> sizes;
        for (int i = 0; i < 3; ++i) {
            QQuickItem* segment = findItem(switcher, QStringLiteral("segment%1").arg(i));
            ASSERT_TRUE(segment);
            auto* title = findItem(segment, QStringLiteral("segmentTitle"));
            ASSERT_TRUE(title);
            sizes.append(title->property("font").value<QFont>().pixelSize());
            EXPECT_FALSE(title->property("truncated").toBool()) << i;
            // The item can be wider than its text, so the drawn part is worked out from the
            // content width, taking the text as centred: in an item 120 wide, text of 90 runs from
            // 15 to 105.
            const qreal drawnWidth = title->property("contentWidth").toReal();
            const QRectF drawn = title->mapRectToItem(
                segment, QRectF((title->width() - drawnWidth) / 2, 0, drawnWidth, title->height()));
            // Half a point of slack on each side allows for rounding in the text's width and
            // position.
            EXPECT_GE(drawn.left(), ControlLooks::kSegmentTitleInset - 0.5) << i;
            EXPECT_LE(drawn.right(), segment->width() - ControlLooks::kSegmentTitleInset + 0.5)
                << i;
        }
        // Counting how often the first size occurs is a test for equality: 3 means that all three
        // match, while sizes of 12, 12 and 11 would give 2.
        EXPECT_EQ(sizes.count(sizes.first()), 3) << sizes[0] << " " << sizes[1] << " " << sizes[2];
        if (lang == AppLang::de)
            EXPECT_LT(sizes.first(), 12) << "the German titles are the ones that need room";
    }
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(SettingsViewsTest, ARegisteredPaneIsBuiltWithTheSettingsItsKindAndItsOwnProperties) {
    // The directory is removed when this object goes, so it is kept for the whole test while the
    // view loads its pane from there.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("MusicPane.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The defaults are null, -1 and 0, none of which is a value checked below, so each check can
    // pass only if the property was really handed over.
    file.write("import QtQuick\nItem {\n    objectName: \"musicPane\"\n"
               "    property var settings: null\n    property int kind: -1\n"
               "    property int store: 0\n}\n");
    // Closing writes out what is still buffered, so the whole file is on disk before the QML
    // engine reads it.
    file.close();
    // Registered before the page is created, so the page finds the entry when it first picks a
    // pane. The function supplies the pane's own properties; the settings and the kind are not in
    // its map and have to come from the page.
    registry.registerPane(WidgetKind::music, {QUrl::fromLocalFile(file.fileName()), [] {
                                                  return QVariantMap{{"store", 7}};
                                              }});
    auto* root = qobject_cast<QQuickItem*>(
        qml.create(QUrl(kWidgets + "WidgetsSettingsView.qml"),
                   withSettings({{"registry", QVariant::fromValue<QObject*>(&registry)}})));
    ASSERT_TRUE(root);
    auto* loader = findItem(root, QStringLiteral("widgetPane"));
    ASSERT_TRUE(loader);
    // The loader's item may not exist as soon as the page does, so the test waits for it before
    // reading its properties.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader->property("item").value<QObject*>(); }, 60000));
    QObject* pane = loader->property("item").value<QObject*>();
    EXPECT_EQ(pane->objectName(), QStringLiteral("musicPane"));
    // Compares addresses: the pane must hold the fixture's own settings object.
    EXPECT_EQ(pane->property("settings").value<QObject*>(), settings.get());
    EXPECT_EQ(pane->property("kind").toInt(), int(WidgetKind::music));
    EXPECT_EQ(pane->property("store").toInt(), 7);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(SettingsViewsTest, WhileRecordingEscapeCancelsTheRecorderNotTheWindow) {
    // The Shortcut stands in for the window's handling of Cancel and counts how often it fires.
    // The alias exposes the inner recorder as a property of the root, which is where the helper
    // looks for it.
    auto* root = qobject_cast<QQuickItem*>(qml.createFromSource(
        "import QtQuick\nimport Nimbrel.SettingsWindow.Controls\n"
        "Item {\n    property int closed: 0\n    property alias recorder: recorder\n"
        "    HotkeyRecorder { id: recorder; objectName: \"recorder\"; x: 20; y: 20 }\n"
        "    Shortcut { sequences: [StandardKey.Cancel]; onActivated: closed++ }\n}\n",
        withSettings()));
    QQuickItem* recorder = showRecorder(root, {300, 100});
    ASSERT_TRUE(recorder);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::mouseClick(&window, Qt::LeftButton, {}, recorder->mapToScene({10, 10}).toPoint());
    // An assertion, because without recording the Escape below would go to the Shortcut and the
    // later counts would mean nothing.
    ASSERT_TRUE(recorder->property("recording").toBool());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(recorder->property("recording").toBool());
    // The same key could have fired the Shortcut as well, so a stopped recording is not enough:
    // the count must still be 0.
    EXPECT_EQ(root->property("closed").toInt(), 0);
    // Not recording, Escape is the window's again.
    QTest::keyClick(&window, Qt::Key_Escape);
    // Exactly 1 also shows that the Shortcut works in this window, so the 0 above was not due to a
    // shortcut that never fires.
    EXPECT_EQ(root->property("closed").toInt(), 1);

    // A combination typed while recording lands in the settings, typed nowhere else.
    QTest::mouseClick(&window, Qt::LeftButton, {}, recorder->mapToScene({10, 10}).toPoint());
    // Recording was started again by the click before this line and must end by itself once a full
    // combination arrives.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder->property("recording").toBool());
    // The stored code is not Qt's own number for the key, which is 75 for K, so the recorder has
    // to translate it. It lands in the lock-screen fields because the helper chose that slot.
    EXPECT_EQ(settings->lockScreenHotkeyKeyCode(), 40);
    EXPECT_EQ(settings->lockScreenHotkeyDisplay(), QStringLiteral("⌃⌥K"));
    EXPECT_TRUE(qml.noWarnings());
}

// The recorder's help on the settings window's light grey is the program's own dark tip, as
// every help text of the program is.
TEST_F(SettingsViewsTest, TheRecordersHelpIsTheProgramsOwnTip) {
    // Without the alias on the root the helper would return null, even with a recorder inside.
    auto* root = qobject_cast<QQuickItem*>(
        qml.createFromSource("import QtQuick\nimport Nimbrel.SettingsWindow.Controls\n"
                             "Item {\n    property alias recorder: recorder\n"
                             "    HotkeyRecorder { id: recorder; x: 20; y: 20 }\n}\n",
                             withSettings()));
    QQuickItem* recorder = showRecorder(root, {360, 160});
    ASSERT_TRUE(recorder);
    // The tip is checked on a recorder that is already set up and shown in a window, as pointer
    // input needs one.
    test::expectOwnTip(recorder);
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
