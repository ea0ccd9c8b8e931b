// The detail sheet, the ball bag and the gift sheet load without warnings and act through
// the store the test gives them; the bag's state (frozen plan, batch clamping) is checked
// through the model the view uses.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/BallBag/PokemonBallBagModel.h"
#include "app/Pokemon/Detail/PokemonDetailModel.h"
#include "app/Pokemon/Gifts/PokemonGiftSheetModel.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QSignalSpy>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

const QString kViews = QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/");

// Searches the QObject tree and gives null when nothing has that objectName. Callers use the
// result at once, so the names here and in the QML have to change together.
QQuickItem* child(QObject* root, const char* name) {
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// The items named `name` among the visual descendants of `root`, delegates included.
int countItems(QQuickItem* root, const char* name) {
    int count = 0;
    // Walks childItems() because delegates hang in the visual tree and need not be QObject
    // children of the view. The root itself is not counted, and the search goes on below a match.
    for (QQuickItem* item : root->childItems())
        count += (item->objectName() == QLatin1String(name) ? 1 : 0) + countItems(item, name);
    return count;
}

// The interface language is shared by the whole process. Each test gets a new fixture and so
// starts in English, even after a test that switched languages, and the destructor puts Vietnamese
// back for whatever runs next.
struct DexViews : StoreFixture {
    DexViews() { setCurrentAppLang(AppLang::en); }
    ~DexViews() override { setCurrentAppLang(AppLang::vi); }
    // A QML property takes the store as a QObject pointer. The test keeps the ownership, so the
    // store has to outlive the view that reads it.
    QVariant storeValue(PokemonStore& store) { return QVariant::fromValue<QObject*>(&store); }
    // Adds the copies through the store's own commit, so models and views already attached to the
    // store can follow the change. A failed ASSERT_TRUE leaves only this helper: the calling test
    // carries on with the failure recorded.
    static void own(PokemonStore& store, PokemonIdentity pokemon, int copies) {
        ASSERT_TRUE(store.commit([&](PokemonProgress& p) {
            for (int i = 0; i < copies; ++i)
                p.record(pokemon, true, store.now(), PokemonCalendar::utc());
            return true;
        }));
    }
};

TEST_F(DexViews, DetailSheetShowsTheVariantAndItsGiveButtonOpensTheGiftSheet) {
    auto store = makeStore();
    own(*store, {1, false}, 1);
    // Declared after the store and therefore destroyed before it. The other view tests keep the
    // same order.
    QmlLoadTest qml;
    QObject* view = qml.create(QUrl(kViews + "Detail/PokemonDetailView.qml"),
                               {{"store", storeValue(*store)},
                                {"pokemon", QVariantMap{{"speciesID", 1}, {"shiny", false}}}});
    ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
    EXPECT_EQ(child(view, "detailName")->property("text").toString(), QStringLiteral("Bulbasaur"));
    // One copy: give shown but disabled, share enabled.
    EXPECT_TRUE(child(view, "giveButton")->isVisible());
    // One copy always stays in the collection, so a single copy can be shared but not given away.
    EXPECT_FALSE(child(view, "giveButton")->isEnabled());
    EXPECT_TRUE(child(view, "shareButton")->isEnabled());

    own(*store, {1, false}, 1);
    // The same view object has to pick up the second copy from the store; nothing is reloaded
    // between the two checks.
    EXPECT_TRUE(child(view, "giveButton")->isEnabled());
    // Emits the signal directly, without a mouse event, which would work on a disabled button too.
    // That is why the enabled state is checked separately first.
    QMetaObject::invokeMethod(child(view, "giveButton"), "clicked");
    EXPECT_TRUE(store->showingGifts());
    EXPECT_EQ(store->giftingIdentity().value_or(PokemonIdentity{}), (PokemonIdentity{1, false}));

    // The share card opens in place of the sections.
    QMetaObject::invokeMethod(child(view, "shareButton"), "clicked");
    EXPECT_TRUE(child(view, "sharePreview")->isVisible());
    EXPECT_FALSE(child(view, "detailSections")->isVisible());
    // Another variant closes it.
    view->setProperty("pokemon", QVariantMap{{"speciesID", 2}, {"shiny", false}});
    EXPECT_FALSE(child(view, "sharePreview")->isVisible());

    // Variants that fill every row of the sheet: each row reads the sheet's typed values, so
    // a name the model does not have shows as a warning here.
    own(*store, {3, false}, 1);
    own(*store, {133, false}, 1);
    // Puts the stone straight into the record, so the Venusaur sheet can show a collected one
    // without an encounter being played.
    ASSERT_TRUE(store->commit([](PokemonProgress& p) {
        p.megaStones.insert(QStringLiteral("venusaurite"));
        return true;
    }));
    // Eevee's family of 9 is Eevee and its 8 targets. Venusaur ends its line, so it has no target
    // in a family of 3. Chikorita starts one, yet 0 targets are expected: the test owns no copy
    // and its generation is closed.
    const struct {
        int speciesID;
        const char* name;
        int megaForms, targets, family;
        bool locked;
    } sheets[] = {
        {3, "Venusaur", 1, 0, 3, false},   // a mega form whose stone is collected
        {133, "Eevee", 0, 8, 9, false},    // evolution targets, some in generations not open
        {152, "Chikorita", 0, 0, 3, true}, // a generation not open yet
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        // Changing the property on the open sheet, not loading a new one, also checks that rows of
        // the previous species disappear: Eevee's 8 targets must be gone when Chikorita is shown.
        view->setProperty("pokemon", QVariantMap{{"speciesID", sheet.speciesID}, {"shiny", false}});
        auto* root = qobject_cast<QQuickItem*>(view);
        EXPECT_EQ(child(view, "detailName")->property("text").toString(),
                  QString::fromLatin1(sheet.name));
        EXPECT_EQ(countItems(root, "megaForm"), sheet.megaForms);
        EXPECT_EQ(countItems(root, "evolutionTarget"), sheet.targets);
        EXPECT_EQ(countItems(root, "familyMember"), sheet.family);
        EXPECT_GT(countItems(root, "terrainChip"), 0);
        EXPECT_EQ(child(view, "pinButton")->isVisible(), !sheet.locked);
    }
    // Checked last so that it covers the share card and all three sheets as well as the first
    // load. A failed binding is only a warning in QML and would not stop the test by itself.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST_F(DexViews, DetailModelSections) {
    auto store = makeStore();
    own(*store, {1, true}, 1);
    PokemonDetailModel model;
    model.setStore(store.get());
    // Shows the normal variant while only the shiny one is owned, so the sheet has to keep the two
    // apart: not captured, nothing to give or share, but another variant to switch to.
    model.setIdentity({1, false});
    PokemonDetailSheet v = model.view();
    EXPECT_EQ(v.numberLine, QStringLiteral("#0001 · GEN 1"));
    EXPECT_FALSE(v.captured); // only the shiny one was caught
    EXPECT_FALSE(v.showGiveShare);
    EXPECT_TRUE(v.hasOther);
    EXPECT_EQ(v.otherTitle, QStringLiteral("✦ Shiny"));
    EXPECT_EQ(v.abilities, QStringLiteral("Overgrow · Chlorophyll *"));
    EXPECT_EQ(v.hiddenNote, QStringLiteral("* Hidden ability"));
    // 55% is the middle band, for capture rates from 45 to 149.
    EXPECT_EQ(v.catchChance, QStringLiteral("Catch chance 55%"));
    const QList<PokemonDetailMetric> metrics = v.metrics;
    EXPECT_EQ(metrics[0].value, QStringLiteral("0.7 m"));
    EXPECT_EQ(metrics[3].value, QStringLiteral("1"));
    // The family prefers the normal variant and shows "???" for what was never caught.
    const QList<PokemonDetailFamilyMember> family = v.family;
    ASSERT_EQ(family.size(), 3);
    // No normal copy exists, so this member falls back to the shiny one. The next member has
    // neither variant and its name stays hidden.
    EXPECT_TRUE(family[0].shiny);
    EXPECT_EQ(family[1].name, QStringLiteral("???"));
    EXPECT_EQ(family[1].depth, 1);

    // Pinning flips the button's title; a second press clears it.
    EXPECT_EQ(v.hunt.pin, QStringLiteral("Pin target"));
    model.togglePin();
    // The target is stored as a species number without the variant, in the store's progress and
    // not in the model.
    EXPECT_EQ(store->progress().expansion.target.value_or(0), 1);
    // Asks for a new sheet because v is a copy taken before the press and still holds the old
    // title.
    EXPECT_EQ(model.view().hunt.pin, QStringLiteral("Unpin"));
    model.togglePin();
    EXPECT_FALSE(store->progress().expansion.target);

    // No share card without a copy: the store's error says so.
    model.openShare();
    // A refused share leaves the model outside sharing mode; the reason goes to the store's error,
    // not to a notice on the card.
    EXPECT_FALSE(model.sharing());
    EXPECT_EQ(store->errorMessageText(), QStringLiteral("Could not create the Pokémon card."));
}

TEST_F(DexViews, DetailAndShareTextsFollowTheInterfaceLanguage) {
    auto store = makeStore();
    own(*store, {25, false}, 2);
    PokemonDetailModel model;
    model.setStore(store.get());
    model.setIdentity({25, false});
    const struct {
        AppLang lang;
        const char* give;
        const char* pin;
        const char* shareTitle;
        const char* copy;
    } table[] = {
        {AppLang::vi, "Tặng", "Ghim mục tiêu", "Chia sẻ Pokémon", "Sao chép ảnh"},
        {AppLang::en, "Give", "Pin target", "Share Pokémon", "Copy image"},
        {AppLang::de, "Schenken", "Als Ziel anheften", "Pokémon teilen", "Bild kopieren"},
        {AppLang::ja, "贈る", "目標に固定", "Pokémon を共有", "画像をコピー"},
    };
    // Opened once, in English, before the loop. Both the sheet and the open card must then give
    // new texts after each switch, without being opened again.
    model.openShare();
    ASSERT_TRUE(model.sharing());
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.lang));
        setCurrentAppLang(row.lang);
        const PokemonDetailSheet v = model.view();
        EXPECT_EQ(v.give, QString::fromUtf8(row.give));
        EXPECT_EQ(v.hunt.pin, QString::fromUtf8(row.pin));
        const PokemonDetailShare share = model.shareView();
        EXPECT_EQ(share.title, QString::fromUtf8(row.shareTitle));
        EXPECT_EQ(share.copy, QString::fromUtf8(row.copy));
    }
}

TEST_F(DexViews, BallBagFreezesThePlanAndClampsTheBatches) {
    auto store = makeStore();
    own(*store, {4, false}, 3);
    own(*store, {7, false}, 5);
    own(*store, {144, false}, 3);
    PokemonBallBagModel bag;
    bag.setStore(store.get());
    // Sets the default ticks from the store, so it comes after setStore. The spares are 2 from
    // species 4 and 4 from species 7; the 2 of species 144 are left out.
    bag.appear();
    EXPECT_EQ(bag.spareCount(), 6); // the legendary starts unticked
    // The bag starts on an offer that costs one spare, so 6 spares make 6 batches, and the 9 asked
    // for below is cut to 6.
    EXPECT_EQ(bag.maximumBatches(), 6);
    bag.setBatches(9);
    EXPECT_EQ(bag.batches(), 6);
    bag.setBatches(5);
    bag.toggleDonor(7, false); // 2 spares left
    EXPECT_EQ(bag.batches(), 2);
    bag.toggleDonor(7, false);
    EXPECT_EQ(bag.batches(), 2); // never raised again
    bag.setOffer(int(PokemonBall::ultra));
    // An ultra ball costs two spares: 6 / 2 = 3.
    EXPECT_EQ(bag.maximumBatches(), 3);

    bag.setBatches(2);
    bag.review();
    ASSERT_TRUE(bag.pending());
    // Two ultra balls cost 4 spares. Species 4 gives the 2 it can spare and species 7 the other 2,
    // though it has 4.
    const auto frozen = bag.pending()->items;
    EXPECT_EQ(frozen, (QList<PokemonExchangeItem>{{{4, false}, 2}, {{7, false}, 2}}));
    bag.setOffer(int(PokemonBall::great)); // later changes leave the request alone
    EXPECT_EQ(bag.pending()->ball, PokemonBall::ultra);
    // Confirming carries out the frozen request for ultra balls, although the offer now says
    // great. The ball received also becomes the selected one.
    bag.confirm();
    EXPECT_FALSE(bag.pending());
    EXPECT_EQ(bag.receipt().value_or(QString()), QStringLiteral("Received 2 Ultra Ball."));
    EXPECT_EQ(store->progress().quantity(PokemonBall::ultra), 2);
    EXPECT_EQ(store->progress().selectedBall, PokemonBall::ultra);

    // A request the record no longer pays for stays open and changes nothing.
    bag.setOffer(int(PokemonBall::great));
    bag.setBatches(3);
    bag.review();
    ASSERT_TRUE(bag.pending());
    // Species 7 went from 5 copies to 3 in the first exchange and species 4 is down to 1. This
    // takes the last two spares of species 7 through the store, behind the bag's back, so the
    // pending plan no longer holds.
    ASSERT_TRUE(store->commit([](PokemonProgress& p) {
        return p.exchange({{{7, false}, 2}}, PokemonBall::ultra, 1);
    }));
    // A full copy of the record, so the comparison after confirm would also catch a half-made
    // exchange, such as spares taken without a ball given.
    const PokemonProgress before = store->progress();
    bag.confirm();
    EXPECT_TRUE(bag.pending());
    EXPECT_EQ(store->progress(), before);
    EXPECT_EQ(store->errorMessageText(),
              QStringLiteral("Available duplicates changed. Review your selection before "
                             "exchanging."));
}

TEST_F(DexViews, BallBagAndGiftSheetLoad) {
    auto store = makeStore();
    own(*store, {25, false}, 3);
    QmlLoadTest qml;
    QObject* bag = qml.create(QUrl(kViews + "BallBag/PokemonBallBagView.qml"),
                              {{"store", storeValue(*store)}, {"width", 520}, {"height", 400}});
    ASSERT_TRUE(bag) << qml.warnings().join('\n').toStdString();
    EXPECT_TRUE(child(bag, "exchangeControls")->isVisible());
    EXPECT_TRUE(child(bag, "balanceCard")->isVisible());
    // The review card's rows and the receipt show after an exchange is reviewed and made.
    QMetaObject::invokeMethod(child(bag, "reviewExchange"), "clicked");
    EXPECT_TRUE(child(bag, "reviewCard")->isVisible());
    EXPECT_FALSE(child(bag, "exchangeControls")->isVisible());
    // One donor species makes one row, however many of its copies are used.
    EXPECT_EQ(countItems(qobject_cast<QQuickItem*>(bag), "reviewItem"), 1);
    QMetaObject::invokeMethod(child(bag, "confirmExchange"), "clicked");
    EXPECT_TRUE(child(bag, "exchangeControls")->isVisible());
    EXPECT_FALSE(child(bag, "receipt")->property("text").toString().isEmpty());

    // Chosen before the view is created, so the give page opens with this variant already in the
    // picker.
    store->setGiftingIdentity(PokemonIdentity{25, false});
    QObject* gifts = qml.create(QUrl(kViews + "Gifts/PokemonGiftView.qml"),
                                {{"store", storeValue(*store)}, {"width", 520}, {"height", 400}});
    ASSERT_TRUE(gifts) << qml.warnings().join('\n').toStdString();
    EXPECT_TRUE(child(gifts, "givePage")->isVisible());
    // The picker names the chosen spare by its typed line (a role name the engine does not
    // check); one of the three went in the exchange above.
    EXPECT_EQ(child(gifts, "sparePicker")->property("displayText").toString(),
              QStringLiteral("Pikachu · ×2"));
    EXPECT_FALSE(child(gifts, "createGift")->isEnabled());
    child(gifts, "recipientField")->setProperty("text", QStringLiteral("0123456789abcdef"));
    // Setting text from code does not emit textEdited, which a text field sends for user input
    // alone, so the test emits it to make the view read the code. Sixteen lower-case digits
    // without prefix or dashes are accepted as a recipient.
    QMetaObject::invokeMethod(child(gifts, "recipientField"), "textEdited");
    EXPECT_TRUE(child(gifts, "createGift")->isEnabled());
    QMetaObject::invokeMethod(child(gifts, "createGift"), "clicked");
    EXPECT_TRUE(child(gifts, "outboxPage")->isVisible());
    EXPECT_EQ(store->progress().gifts.sent.size(), 1);
    EXPECT_FALSE(child(gifts, "giftNotice")->property("text").toString().isEmpty());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

// The gift sheet's words, its notice, a previewed gift's refusal and the store's error all
// read in the interface language, and change with it while the sheet is open.
TEST_F(DexViews, TheGiftSheetFollowsTheInterfaceLanguage) {
    auto store = makeStore();
    const QString me = store->progress().gifts.playerCode;
    const QString friendCode = QStringLiteral("PK-0123-4567-89AB-CDEF");
    // Writes a gift file as a friend would have sent it. The species is part of the file name, so
    // the two gifts made here do not overwrite each other, and each gets its own id.
    auto giftFile = [&](const QString& recipient, qint64 species) {
        PokemonGift gift;
        gift.id = QUuid::createUuid();
        gift.sender = friendCode;
        gift.recipient = recipient;
        gift.pokemon = {species, false};
        gift.createdAt = store->now();
        const QString path = home.path() + QStringLiteral("/%1.pokegift").arg(species);
        writeBytes(path, gift.encode());
        return path;
    };
    own(*store, {25, false}, 3);
    own(*store, {1, false}, 1);
    // These steps fill every text that is read later. The accepted gift makes the received count
    // 1, and it goes first because the second preview has to remain pending. That one is meant for
    // another player code, which gives the issue line.
    store->previewGiftFile(giftFile(me, 4));
    ASSERT_TRUE(store->acceptPokemonGift(*store->pendingGift()));
    store->previewGiftFile(giftFile(QStringLiteral("PK-AAAA-BBBB-CCCC-DDDD"), 7));
    ASSERT_TRUE(store->pendingGift());
    // The created gift supplies the outbox entry and the notice, the refused one after it the
    // error. The two are kept apart: the refusal does not remove the notice.
    ASSERT_TRUE(store->createPokemonGift({25, false}, friendCode));
    EXPECT_FALSE(store->createPokemonGift({1, false}, friendCode)); // one copy only

    QmlLoadTest qml;
    QObject* sheet = qml.create(QUrl(kViews + "Gifts/PokemonGiftView.qml"),
                                {{"store", storeValue(*store)}, {"width", 520}, {"height", 400}});
    ASSERT_TRUE(sheet) << qml.warnings().join('\n').toStdString();
    // Reads one text from where it lives: the notice from the visible item, the error from the
    // store, the rest from the view's info value. That value is fetched again on each call, since
    // a copy would keep the old language.
    auto read = [&](const QString& what) {
        if (what == u"notice")
            return child(sheet, "giftNotice")->property("text").toString();
        if (what == u"error")
            return store->errorMessageText();
        const PokemonGiftSheet info = sheet->property("info").value<PokemonGiftSheet>();
        const std::pair<const char*, QString> fields[] = {
            {"title", info.title},
            {"outbox", info.outbox},
            {"receivedLine", info.receivedLine},
            {"pending.from", info.pending.from},
            {"pending.issue", info.pending.issue},
        };
        for (const auto& [name, value] : fields) {
            if (what == QLatin1String(name))
                return value;
        }
        // A mistyped field name fails with its own message instead of looking like an empty
        // translation.
        ADD_FAILURE() << "no field " << what.toStdString();
        return QString();
    };
    // English comes last, so its texts have to be made again after Japanese and cannot simply be
    // left over from the start. The "error" rows repeat the refusal from above, with no new
    // attempt in between.
    const struct {
        AppLang lang;
        const char* what;
        const char* text;
    } cases[] = {
        {AppLang::de, "title", "Pokémon-Geschenke"},
        {AppLang::de, "outbox", "Erstellt (1)"},
        {AppLang::de, "receivedLine", "1 Geschenk erhalten"},
        {AppLang::de, "pending.from", "Von PK-0123-4567-89AB-CDEF"},
        {AppLang::de, "pending.issue", "Dieses Geschenk gehört zu einem anderen Spielercode."},
        {AppLang::de, "notice",
         "Geschenk erstellt und ein Exemplar abgezogen. Dieses Geschenk erneut zu senden kostet "
         "kein weiteres Pokémon."},
        {AppLang::de, "error",
         "Du brauchst zwei Exemplare derselben Variante, um eines zu verschenken; eines bleibt "
         "immer."},
        {AppLang::ja, "title", "Pokémon ギフト"},
        {AppLang::ja, "outbox", "作成済み (1)"},
        {AppLang::ja, "receivedLine", "1 件のギフトを受け取りました"},
        {AppLang::ja, "pending.from", "PK-0123-4567-89AB-CDEF から"},
        {AppLang::ja, "pending.issue", "このギフトは別のプレイヤーコード宛てです。"},
        {AppLang::ja, "notice",
         "ギフトを作成し、1 匹差し引きました。このギフトを送り直しても Pokémon "
         "はそれ以上減りません。"},
        {AppLang::ja, "error", "贈るには同じ姿が 2 匹必要です。1 匹は必ず手元に残ります。"},
        {AppLang::en, "receivedLine", "Received 1 gift"},
        {AppLang::en, "error",
         "You need two copies of the same variant to gift one; one copy always stays."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang.rawValue().toStdString()) + ' ' + c.what);
        setCurrentAppLang(c.lang);
        EXPECT_EQ(read(QString::fromLatin1(c.what)), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

} // namespace

namespace {

TEST_F(DexViews, ShareCardFileNamesTagsAndRender) {
    auto store = makeStore();
    const PokemonSpecies* pikachu = store->species(25);
    ASSERT_TRUE(pikachu);
    // Made by hand, so the test does not rely on the catalogue having such a stone. The file name
    // uses its id, "pikachu-x", and not the form name.
    PokemonMegaStone stone;
    stone.id = QStringLiteral("pikachu-x");
    stone.formName = QStringLiteral("Mega Pikachu");
    stone.types = {QStringLiteral("electric"), QStringLiteral("fairy")};
    const struct {
        PokemonIdentity pokemon;
        bool mega;
        const char* file;
        QStringList tags;
    } cases[] = {
        {{25, false}, false, "pokemon-25.png", {}},
        {{25, true}, false, "pokemon-25-shiny.png", {"✦ SHINY"}},
        {{25, true}, true, "pokemon-25-shiny-pikachu-x.png", {"✦ SHINY", "MEGA"}},
    };
    for (const auto& c : cases) {
        const auto mega = c.mega ? std::optional(stone) : std::nullopt;
        EXPECT_EQ(sharecard::fileName(c.pokemon, mega), QString::fromUtf8(c.file));
        EXPECT_EQ(sharecard::tags(*pikachu, c.pokemon, mega), c.tags);
    }
    // A changed copy; the store's own species stays as it was. The shiny tag comes before the
    // legendary one, and the rarity is shiny when both apply.
    PokemonSpecies legend = *pikachu;
    legend.legendary = true;
    EXPECT_EQ(sharecard::tags(legend, {25, true}, std::nullopt),
              (QStringList{"✦ SHINY", "LEGENDARY"}));
    EXPECT_EQ(sharecard::rarity(legend, true), PokemonRarity::shiny);

    // Nothing to share without a copy; with one, a 1200 × 1500 PNG named after the variant.
    EXPECT_FALSE(store->makeShareAsset({25, false}));
    own(*store, {25, false}, 1);
    const auto asset = store->makeShareAsset({25, false});
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->filename, QStringLiteral("pokemon-25.png"));
    EXPECT_EQ(asset->title, QStringLiteral("Pikachu"));
    // Decodes the bytes again, which proves that they are a readable PNG of the right size and not
    // just non-empty.
    const QImage decoded = QImage::fromData(asset->png, "PNG");
    EXPECT_EQ(decoded.size(), QSize(1200, 1500));
    // The sharing copies nothing out of the collection.
    EXPECT_EQ(store->progress().ownedCount({25, false}), 1);

    // Copying and saving report their outcome on the preview.
    PokemonDetailModel model;
    model.setStore(store.get());
    model.setIdentity({25, false});
    QList<QImage> copied;
    // The middle hook stands in for the clipboard. It keeps the image for counting, and its true
    // result is what leads to the "Image copied" notice; the other two hooks are not needed here
    // and stay empty.
    store->setDesktopHooks({{},
                            [&](const QImage& image) {
                                copied << image;
                                return true;
                            },
                            {}});
    model.openShare();
    ASSERT_TRUE(model.sharing());
    model.copyShareImage();
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(model.shareView().notice, QStringLiteral("Image copied"));
    const QString png = home.path() + QStringLiteral("/card.png");
    model.saveShareImage(QUrl::fromLocalFile(png));
    EXPECT_EQ(model.shareView().notice, QStringLiteral("Image saved"));
    // The file holds the very bytes of the asset, so saving does not encode the image a second
    // time.
    EXPECT_EQ(fileBytes(png), model.shareAsset()->png);
    // The folder "none" does not exist. Saving must report that and not create it, and the failure
    // replaces the earlier success notice.
    model.saveShareImage(QUrl::fromLocalFile(home.path() + QStringLiteral("/none/x.png")));
    EXPECT_EQ(model.shareView().notice,
              QStringLiteral("Could not save the image. Choose another folder."));
}

// The share card's notice and the card itself follow a change of the interface language
// while the card is open, announced to the view.
TEST_F(DexViews, TheShareNoticeFollowsTheInterfaceLanguage) {
    auto store = makeStore();
    own(*store, {25, false}, 1);
    store->setDesktopHooks({{}, [](const QImage&) { return true; }, {}});
    PokemonDetailModel model;
    model.setStore(store.get());
    model.setIdentity({25, false});
    model.openShare();
    ASSERT_TRUE(model.sharing());
    // The note under a fresh card, taken before copying replaces it with the outcome. The last
    // check needs this English text.
    const QString note = model.shareView().notice;
    model.copyShareImage();
    // Held by value, so it keeps the English picture when the model draws the card again.
    const QImage english = model.shareAsset()->image;

    // Attached after the copy, so the signals from opening and copying are not counted and
    // anything recorded comes from the language switch.
    QSignalSpy announced(&model, &PokemonDetailModel::shareChanged);
    setCurrentAppLang(AppLang::de);
    EXPECT_FALSE(announced.isEmpty());
    // The outcome of the copy survives the switch and is only worded anew; it does not fall back
    // to the opening note.
    EXPECT_EQ(model.shareView().notice, QStringLiteral("Bild kopiert"));
    EXPECT_EQ(model.shareView().title, QStringLiteral("Pokémon teilen"));
    EXPECT_NE(model.shareAsset()->image, english) << "the card keeps its English words";

    // Closed and opened again: the note under a fresh card is German too.
    model.closeShare();
    model.openShare();
    EXPECT_NE(model.shareView().notice, note);
}

} // namespace

namespace {

TEST_F(DexViews, CatchRateCardHasOneRowPerTier) {
    auto store = makeStore();
    const PokemonBalanceCard card = balanceCard(*store);
    const QList<PokemonBalanceCardRow> rows = card.rows;
    ASSERT_EQ(rows.size(), 4);
    // Rows run from common to legendary, so index 2 is epic. The last cell fits its 35% base
    // chance with the best ball: 1 − 0.65² = 0.5775, shown as 57.7%.
    const QStringList epic = rows[2].cells;
    ASSERT_EQ(epic.size(), 5);
    EXPECT_EQ(epic[0], QStringLiteral("Epic"));
    EXPECT_EQ(epic[4], QStringLiteral("57.7%"));
    EXPECT_EQ(card.terrain, QStringLiteral("Terrain: All terrains · unlocked generations"));
}

} // namespace
