// The pet views offscreen with a store of their own: the pane and its rules, the browser's
// order and search, the island layer and the music pet.
#include "app/Localization/CurrentLanguage.h"
#include "app/Pets/PetStore.h"
#include "app/Pets/PetThumbnailCache.h"
#include "app/Pets/Views/PetBrowseModel.h"
#include "app/Pets/Views/PetPaneModel.h"
#include "app/Pets/Views/PetSpriteItem.h"
#include "app/Settings/Settings.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/Pets/PetFixture.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QmlLoadTest.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest-spi.h>

#include <memory>

#include <sys/stat.h>

// Loads the pet views offscreen through QML and calls the models behind them, with the
// store-backed tests running on a real PetStore over a temporary folder and in-memory defaults. A
// test writes its packs and stored choices first, builds the store from them, then creates views
// that receive the store as an initial property. Sliced packs and some refusals arrive later
// through the event loop, so tests wait on the store before looking at the items that depend on
// them. The plugin imports below link in the static QML modules that those views need in order to
// load.
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPetsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsWindowControlsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWidgetSettingsPlugin)

using namespace nimbrel;
using namespace nimbrel::test;
using namespace std::chrono_literals;

namespace {

// Stores are made per test by store(), after the test has put packs on disk and choices in
// petDefaults, because a new store is expected to pick both up. Each test holds its store as a
// local, so the store is gone before the folder and the defaults it works on.
class PetViews : public SettingsFixture {
protected:
    QTemporaryDir home;
    // Initialised from `home`, so it must stay declared below it: members are constructed in
    // declaration order.
    QString pets = home.filePath("pets");
    MemoryUserDefaults petDefaults;
    std::unique_ptr<Settings> settings = live();
    // Where the catalogue's files are: thumbnails that views fetch stay on the loopback.
    HttpFixtureServer server;

    // The kind is the same for each entry made here; a test that needs another kind, name or sheet
    // overwrites the field afterwards.
    PetCatalogEntry entry(const QString& slug) {
        return catalogEntry(slug, "creature", server.baseUrl().toString());
    }
    // Deps gets three values and the rest of it keeps its defaults. That leaves the store without
    // a fetcher, which the failed download in BrowserRowControlFollowsTheStore relies on.
    std::unique_ptr<PetStore> store(QList<PetCatalogEntry> catalog = {}) {
        return std::make_unique<PetStore>(PetStore::Deps{petDefaults, pets, std::move(catalog)});
    }
    // Runs the event loop until at least `n` packs are there and gives up after 60 seconds. A
    // failed ASSERT returns from this helper alone, so the calling test still goes on to its next
    // line.
    static void waitForPacks(PetStore& s, qsizetype n) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.packs().size() >= n; }, 60000));
    }
    // The pet widget's settings pane over `s`; null when it does not load (qml's warnings say
    // why).
    QQuickItem* createPane(QmlLoadTest& qml, PetStore& s) {
        // The cast gives null both when nothing was created and when the root is not an item, so
        // callers need one check. Settings and store are passed as plain QObject pointers and have
        // to outlive the pane's bindings.
        return qobject_cast<QQuickItem*>(
            qml.create(QUrl("qrc:/qt/qml/Nimbrel/Pets/Views/PetWidgetSettings.qml"),
                       {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                        {"kind", 17},
                        {"store", QVariant::fromValue<QObject*>(&s)}}));
    }
    // The catalogue browser's row of `slug` over `s`, 420 points wide; null when it does not
    // load.
    QQuickItem* createRow(QmlLoadTest& qml, PetStore& s, PetThumbnailCache& thumbs,
                          const QString& slug) {
        // The row normally gets `modelData` from its list view; here a map with the same keys
        // takes that place.
        const PetCatalogEntry e = entry(slug);
        auto* row = qobject_cast<QQuickItem*>(
            qml.create(QUrl("qrc:/qt/qml/Nimbrel/Pets/Views/PetBrowseRow.qml"),
                       {{"modelData", QVariantMap{{"slug", e.slug},
                                                  {"name", e.name},
                                                  {"by", e.by},
                                                  {"kind", e.kind},
                                                  {"sheet", e.sheet}}},
                        {"store", QVariant::fromValue<QObject*>(&s)},
                        {"thumbs", QVariant::fromValue<QObject*>(&thumbs)}}));
        // No list view sizes the row here, so it gets its width by hand. A failed load skips this
        // and is left to the caller's ASSERT.
        if (row)
            row->setWidth(420);
        return row;
    }
};

// Among the visual descendants: delegates are not QObject children of their views.
QQuickItem* child(QQuickItem* root, const char* name) {
    // Depth first: each child is compared before its own subtree is searched, and the first match
    // wins. The root itself is not compared. Hidden items are found too, so a test has to ask
    // isVisible() separately.
    for (QQuickItem* c : root->childItems()) {
        if (c->objectName() == QLatin1String(name))
            return c;
        if (QQuickItem* found = child(c, name))
            return found;
    }
    return nullptr;
}

} // namespace

TEST_F(PetViews, PaneRulesFollowTheSettings) {
    ManualScheduler scheduler(clock);
    PetPaneModel model(settings.get(), scheduler);
    setCurrentAppLang(AppLang::en);
    EXPECT_EQ(model.sizeText(), "100%");
    EXPECT_EQ(model.speedText(), "1.0x");
    // The decimal separator follows the interface language, and the same model must answer with
    // the new one without being rebuilt.
    setCurrentAppLang(AppLang::de);
    EXPECT_EQ(model.speedText(), "1,0x");
    setCurrentAppLang(AppLang::en);
    EXPECT_EQ(model.positionText(), "50%");
    EXPECT_FALSE(model.petControlsEnabled()) << "only the first switch while the pet is off";
    EXPECT_FALSE(model.onSmallEnabled());

    settings->setPetEnabled(true);
    EXPECT_TRUE(model.speedEnabled());
    EXPECT_FALSE(model.positionEnabled()) << "walking is on by default";
    // The hint needs both conditions: the compact island is off while the pet is still meant to
    // show on it. Switching petOnSmall off below removes the hint although the compact island
    // stays off.
    settings->setCompactIslandEnabled(false);
    EXPECT_FALSE(model.onSmallEnabled());
    EXPECT_TRUE(model.showsCompactHint());
    settings->setPetOnSmall(false);
    EXPECT_FALSE(model.showsCompactHint());
    // 90 at scale 1.5 is 60 per unit of scale.
    settings->setPetScale(1.5);
    EXPECT_DOUBLE_EQ(model.previewPetHeight(), 90);
}

TEST_F(PetViews, WalkSwitchOpensTheIslandForAMoment) {
    ManualScheduler scheduler(clock);
    // The model is not called for the flips below: it has to notice the changes of the settings by
    // itself and schedule the closing on the manual scheduler.
    PetPaneModel model(settings.get(), scheduler);
    settings->setPetWalk(false);
    EXPECT_FALSE(settings->forcePreviewOpen()) << "not while the pet is off";
    settings->setPetEnabled(true);
    settings->setPetWalk(true);
    EXPECT_TRUE(settings->forcePreviewOpen());
    EXPECT_TRUE(model.positionEnabled() == false);
    // The second flip comes 1000 ms after the first, and the check follows 1200 ms later, at 2200
    // ms. The preview is closed by then because the closing scheduled by the first flip still
    // runs; the second flip does not push it back.
    scheduler.advance(1000ms);
    settings->setPetWalk(false);
    EXPECT_TRUE(model.positionEnabled());
    scheduler.advance(1200ms);
    EXPECT_FALSE(settings->forcePreviewOpen()) << "the first flip's closing is not cancelled";

    // The scheduler is not advanced between these calls, so leave() itself has to close the
    // preview at once.
    model.previewWhileEditing(true);
    EXPECT_TRUE(settings->forcePreviewOpen());
    model.leave();
    EXPECT_FALSE(settings->forcePreviewOpen());
}

TEST_F(PetViews, BrowserListsInstalledThenCuratedThenTheRest) {
    QList<PetCatalogEntry> catalog;
    // Zero-padded to three digits, so the slug names the catalogue index: p000 to p249.
    for (int i = 0; i < 250; ++i)
        catalog.append(entry(QStringLiteral("p%1").arg(i, 3, 10, QChar('0'))));
    // Each edit sets up one rule: a sheet under /curated/ moves its entry forward, the name and
    // the author hold "cat" in other letter cases or inside a word, one entry is of another kind,
    // and one has "Cat" in its slug alone.
    catalog[5].sheet = "https://x/curated/p005.png";
    catalog[9].name = "Big CAT";
    catalog[12].by = "catherine";
    catalog[13].kind = "object";
    catalog[14].slug = "Cat-slug";
    // p200 lies past the first 200 entries, so it can appear in the result only by being moved up
    // as installed. The hand-made pack has no catalogue entry and must not get a row.
    writePack(pets, "p200", "p200", "Installed");
    writePack(pets, "hand-made", "hand-made", "Not in the catalogue");
    auto s = store(catalog);

    using K = PetBrowseModel::KindFilter;
    const auto all = PetBrowseModel::rows(*s, "", K::all);
    // The 250 entries are cut to 200 rows. Installed p200 comes first, curated p005 next, then
    // p000 to p004 at positions 2 to 6; p005 is not repeated, so position 7 holds p006.
    ASSERT_EQ(all.size(), 200);
    EXPECT_EQ(all[0].slug, "p200");
    EXPECT_EQ(all[1].slug, "p005");
    EXPECT_EQ(all[2].slug, "p000");
    EXPECT_EQ(all[7].slug, "p006") << "each slug once";

    auto slugs = [](const QList<PetCatalogEntry>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out.append(r.slug);
        return out;
    };
    // The spaces and the tab around the text are dropped before matching. p014 has become
    // "Cat-slug" and stays out.
    EXPECT_EQ(slugs(PetBrowseModel::rows(*s, "  cAt\t", K::all)), (QStringList{"p009", "p012"}))
        << "name and author in any case; a slug only as stored";
    // Text of blanks alone counts as no search.
    EXPECT_EQ(PetBrowseModel::rows(*s, "   ", K::all).size(), 200);
    EXPECT_EQ(slugs(PetBrowseModel::rows(*s, "", K::object)), QStringList{"p013"});
    // With a kind filter the installed pack is not moved up: p200 would otherwise be first.
    EXPECT_EQ(PetBrowseModel::rows(*s, "", K::creature).first().slug, "p000")
        << "a filter keeps catalogue order";
}

TEST_F(PetViews, BrowserRowControlFollowsTheStore) {
    writePack(pets, "cat", "cat", "Cat");
    writePack(pets, "dog", "dog", "Dog");
    // This slug has neither a pack nor a catalogue entry, yet the music browser must show it as in
    // use: the stored choice decides, not the packs.
    petDefaults.setValue("petMusicSelectedSlug", "stale");
    auto s = store({entry("cat"), entry("dog"), entry("frog")});
    using T = PetBrowseModel::Trailing;
    // No island pet is stored, and "cat" is still the one in use. The last argument picks the
    // music pet's choice instead of the island pet's.
    EXPECT_EQ(PetBrowseModel::trailing(*s, "cat", false), T::InUse);
    EXPECT_EQ(PetBrowseModel::trailing(*s, "dog", false), T::Use);
    EXPECT_EQ(PetBrowseModel::trailing(*s, "frog", false), T::Get);
    EXPECT_EQ(PetBrowseModel::trailing(*s, "stale", true), T::InUse);
    s->download("frog", false); // no fetcher here: it fails
    EXPECT_EQ(PetBrowseModel::trailing(*s, "frog", false), T::Retry);
}

// Why a pack is refused shows where the user meets it: under the installed packs in the
// pane, and in its row of the catalogue browser.
TEST_F(PetViews, ARefusedPackShowsWhyInThePaneAndTheBrowser) {
    writePack(pets, "cat", "cat", "Cat");
    const QString dots = writePack(pets, "dots", "dots", "Dots");
    // Overwrites the sheet that writePack made, before the store reads the folder, with one that
    // exceeds the 1024 frames named in the refusal below.
    ASSERT_TRUE(dottedSheet(256, 5).save(QDir(dots).filePath("sheet.png")));
    petDefaults.setValue("petMusicSelectedSlug", "dots");
    auto s = store({entry("cat"), entry("dots")});
    // The refusal comes from examining the sheet, which finishes in the event loop, so the views
    // are created after it is known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->refused().contains("dots"); }, 60000));
    ASSERT_FALSE(s->refusalText("dots").isEmpty());

    QmlLoadTest qml;
    QQuickItem* pane = createPane(qml, *s);
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    pane->setSize({520, 900});
    QQuickItem* note = child(pane, "petRefusal");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    // value(0) yields an empty string for an empty list, so a missing note fails the comparison
    // instead of indexing out of range.
    EXPECT_EQ(note->property("text").toString(), s->refusalNotes().value(0));

    PetThumbnailCache thumbs(*s, nullptr);
    QQuickItem* row = createRow(qml, *s, thumbs, "dots");
    ASSERT_TRUE(row) << qml.warnings().join('\n').toStdString();
    QQuickItem* why = child(row, "refusal");
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->property("text").toString(), s->refusalText("dots"));
    // Both follow the interface language.
    settings->setLanguage(AppLang::en);
    // The row gives the bare reason, while the pane puts the pack's name in capitals before it, as
    // several packs may be listed there. The pane's note is looked up again because a new list of
    // notes may replace its delegate.
    EXPECT_EQ(why->property("text").toString(),
              "Too large to use: it has more than 1024 frames in all.");
    EXPECT_EQ(child(pane, "petRefusal")->property("text").toString(),
              "DOTS: Too large to use: it has more than 1024 frames in all.");

    // The row keeps its item and hides it at once. The pane drops the note's item altogether,
    // which can take a turn of the event loop, hence the wait.
    s->remove("dots");
    EXPECT_FALSE(why->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child(pane, "petRefusal"); }, 60000));
}

// The chosen pack's pet.json cannot be read (a FIFO here): it stays chosen, the island has
// no pet, and the pane and its row in the browser say why.
TEST_F(PetViews, AChosenPackWithAnUnreadableManifestStaysChosenAndShowsWhy) {
    // A readable pack that sorts before "cat": the obvious one to fall back to if the store gave
    // up the chosen pack.
    writePack(pets, "a-dog", "a-dog", "Dog");
    const QString cat = writePack(pets, "cat", "cat", "Cat");
    // mkfifo fails on a path that exists, so the regular file goes first. Opening a FIFO for
    // reading blocks until a writer appears, so a store that simply opened it would hang here.
    QFile::remove(QDir(cat).filePath("pet.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(cat).filePath("pet.json")).constData(), 0600), 0);
    petDefaults.setValue("petSelectedSlug", "cat");
    settings->setLanguage(AppLang::en);
    auto s = store({entry("a-dog"), entry("cat")});
    // Nothing is waited for: the store must know right after construction that the pack is
    // unusable, and it must leave the stored slug as it was.
    EXPECT_EQ(s->selected(), "cat");
    EXPECT_EQ(petDefaults.textValue("petSelectedSlug"), "cat");
    EXPECT_FALSE(s->hasSelectedPack());
    EXPECT_EQ(PetBrowseModel::trailing(*s, "cat", false), PetBrowseModel::Trailing::InUse);

    QmlLoadTest qml;
    QQuickItem* pane = createPane(qml, *s);
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    pane->setSize({520, 900});
    QQuickItem* note = child(pane, "petRefusal");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->property("text").toString(),
              "CAT: Cannot be used: its pet.json cannot be read.");

    PetThumbnailCache thumbs(*s, nullptr);
    QQuickItem* row = createRow(qml, *s, thumbs, "cat");
    ASSERT_TRUE(row) << qml.warnings().join('\n').toStdString();
    QQuickItem* why = child(row, "refusal");
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->property("text").toString(), "Cannot be used: its pet.json cannot be read.");
    settings->setLanguage(AppLang::de);
    EXPECT_EQ(why->property("text").toString(),
              "Nicht verwendbar: Seine pet.json kann nicht gelesen werden.");
}

TEST_F(PetViews, PaneLoadsWithTheStoreAndShowsTheClipPicker) {
    writePack(pets, "cat", "cat", "Cat", 3);
    auto s = store({entry("cat")});
    waitForPacks(*s, 1);
    QmlLoadTest qml;
    QQuickItem* pane = createPane(qml, *s);
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    pane->setSize({520, 900});
    QQuickItem* animations = child(pane, "petAnimations");
    ASSERT_TRUE(animations);
    EXPECT_TRUE(animations->isVisible());
    // Clip cells are numbered from 0, so clip_2 is the third clip.
    EXPECT_TRUE(child(pane, "clip_2"));
    EXPECT_TRUE(child(pane, "strip_cat"));
    EXPECT_FALSE(child(pane, "noInstalled")->isVisible());
    // A stored clip choice must not keep the picker open once its pack is gone.
    s->setClip(1, "cat", false);
    s->remove("cat");
    EXPECT_FALSE(animations->isVisible());
    EXPECT_TRUE(child(pane, "noInstalled")->isVisible());
}

// Shown in a window, the picker's layout settles: its cells are as tall as their picture and
// label (once each cell's mouse area took the cell's own height, and every frame grew it).
TEST_F(PetViews, ClipPickerSettlesInAWindow) {
    writePack(pets, "cat", "cat", "Cat", 3);
    auto s = store();
    waitForPacks(*s, 1);
    QmlLoadTest qml;
    QQuickItem* pane = createPane(qml, *s);
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    QQuickWindow window;
    window.resize(520, 900);
    pane->setParentItem(window.contentItem());
    pane->setSize({520, 900});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    // Each grab lays out, polishes and draws the window at once.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_FALSE(window.grabWindow().isNull());
    QQuickItem* cell = child(pane, "clip_0");
    ASSERT_TRUE(cell);
    // The lower bound catches a cell that collapsed, the upper one a cell that kept growing.
    EXPECT_GT(cell->height(), 68);
    EXPECT_LT(cell->height(), 120);
    EXPECT_TRUE(qml.noWarnings());
    // `window` is declared after `qml` and so is destroyed first; the pane leaves its content item
    // before that.
    pane->setParentItem(nullptr);
}

// A loop logged during a test fails it, even where the test watches no log of its own.
namespace {
void logABindingLoop() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Width asks for height + 1 and height for width + 1, which no pair of numbers satisfies, so
    // the engine reports a binding loop.
    component.setData("import QtQuick\nItem { width: height + 1; height: width + 1 }",
                      QUrl("qrc:/nimbrel-test/Loop.qml"));
    std::unique_ptr<QObject> item(component.create());
}
} // namespace

TEST(LayoutLoopWatch, ABindingLoopFailsTheTest) {
    // The macro passes when its statement raises exactly one non-fatal failure containing this
    // text, and keeps that failure from counting against the test. The statement may not use local
    // variables, which is why the loop sits in a function of its own.
    EXPECT_NONFATAL_FAILURE(logABindingLoop(), "layout loop logged");
}

TEST_F(PetViews, DecorLayerWalksAndTheVisualizerFallsBack) {
    writePack(pets, "cat", "cat", "Cat");
    auto s = store();
    // The store is not waited for yet, so the layer is created before the pack is sliced and must
    // show the pet later by itself.
    QmlLoadTest qml;
    auto* layer = qobject_cast<QQuickItem*>(
        qml.create(QUrl("qrc:/qt/qml/Nimbrel/Pets/Views/PetDecorLayer.qml"),
                   {{"store", QVariant::fromValue<QObject*>(s.get())}, {"petHeight", 20.0}}));
    ASSERT_TRUE(layer) << qml.warnings().join('\n').toStdString();
    layer->setSize({300, 40});
    auto* pet = child(layer, "decorPet");
    ASSERT_TRUE(pet);
    EXPECT_FALSE(pet->isVisible()) << "nothing while the pack is not sliced";
    waitForPacks(*s, 1);
    EXPECT_TRUE(pet->isVisible());
    EXPECT_TRUE(layer->property("moving").toBool());
    // Searched by type among QObject children, unlike child(), which goes by object name.
    auto* sprite = pet->findChild<PetSpriteItem*>();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->clip().frameCount(), 3);
    // The island pet's shadow: black at 0.35, radius 2, 1 down.
    EXPECT_DOUBLE_EQ(sprite->shadowOpacity(), 0.35);
    EXPECT_DOUBLE_EQ(sprite->shadowRadius(), 2);
    EXPECT_DOUBLE_EQ(sprite->shadowOffsetY(), 1);

    // No music pet has been chosen, so the view has to fall back on the island pet's clip of 3
    // frames.
    auto* viz = qobject_cast<QQuickItem*>(
        qml.create(QUrl("qrc:/qt/qml/Nimbrel/Pets/Views/PetVisualizerView.qml"),
                   {{"store", QVariant::fromValue<QObject*>(s.get())}, {"playing", true}}));
    ASSERT_TRUE(viz);
    auto* music = viz->findChild<PetSpriteItem*>();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->clip().frameCount(), 3) << "the island pet stands in for the music pet";
    EXPECT_DOUBLE_EQ(music->shadowOpacity(), 0) << "only the island pet casts one";
}

// The shadow is the frame's own shape in black, soft at its edge: opaque inside the shape,
// partly covered just outside it, clear further away, and fitted as the frame is.
TEST(PetSpriteShadow, TheFramesShapeInBlackBlurred) {
    // An 8 by 8 square at 6 to 13 in a frame of 20. Fitted into 40 by 40 it doubles and covers 12
    // to 27, which places the three probes below: (20, 20) is its middle, x = 29 lies just beyond
    // its right edge, and (2, 2) is 10 pixels from its corner on both axes, well past the blur of
    // 4.
    QImage frame(20, 20, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    for (int y = 6; y < 14; ++y)
        for (int x = 6; x < 14; ++x)
            frame.setPixelColor(x, y, QColor(255, 200, 0));
    const QImage shadow = PetSpriteItem::shadowOf(frame, {40, 40}, 4);
    ASSERT_EQ(shadow.size(), QSize(40, 40));
    EXPECT_EQ(shadow.pixelColor(20, 20), QColor(0, 0, 0, 255)) << "black where the pet is";
    const int edge = shadow.pixelColor(28 + 1, 20).alpha(); // just outside the square
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_EQ(shadow.pixelColor(2, 2).alpha(), 0);
    // An empty frame gives a null image, not a blank one of the target size.
    EXPECT_TRUE(PetSpriteItem::shadowOf(QImage(), {40, 40}, 4).isNull());
}
