// Gift files between two players: reading a handed-over file strictly, creating a gift
// (one copy deducted, canonical bytes in the outbox), accepting it once, and what the gift
// sheet shows for each state.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Gifts/PokemonGiftFile.h"
#include "app/Pokemon/Gifts/PokemonGiftRegistration.h"
#include "app/Pokemon/Gifts/PokemonGiftSheetModel.h"
#include "platform/Process/FakeProcessRunner.h"

#include <QSignalSpy>

#include <sys/stat.h>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// Plays both sides of a gift exchange, with two stores that keep separate save files under one
// temporary home. A gift leaves the giver as a file, is previewed by the receiver and becomes
// pending, and only accepting it adds the copy to the record. Refusals come at two stages: a
// malformed file is turned away at the preview, while a well-formed gift that this player may not
// take is previewed and then refused with a reason. The sheet's values are computed from the store
// on each call. A separate test registers the gift file type on the desktop through a fake process
// runner.
QString invalidText() {
    return giftfile::errorText(PokemonGiftError::Code::invalidFile);
}

struct GiftExchange : StoreFixture {
    void SetUp() override { setCurrentAppLang(AppLang::en); }
    void TearDown() override { setCurrentAppLang(AppLang::vi); }

    // A second player with a save file of their own.
    std::unique_ptr<PokemonStore> makeFriend() {
        // Static, so the catalogs are loaded once and shared by each friend store the tests make.
        static const QByteArray catalog = PokemonStore::bundledCatalog();
        static const QByteArray mega = PokemonStore::bundledMegaCatalog();
        // Shares the fixture's clock, scheduler and random source but saves to its own path.
        // Calling makeFriend again opens that same path, which is how a restart is played.
        return std::make_unique<PokemonStore>(
            PokemonStore::Deps{clock, scheduler, random,
                               home.dataHome() + QStringLiteral("/friend/collection.v1.json"),
                               catalog, mega, QTimeZone::utc()});
    }
    // Each record call adds one owned copy, and all of them go into a single commit. A failed
    // ASSERT leaves only this helper, not the test.
    static void catchCopies(PokemonStore& store, PokemonIdentity pokemon, int copies) {
        ASSERT_TRUE(store.commit([&](PokemonProgress& p) {
            for (int i = 0; i < copies; ++i)
                p.record(pokemon, true, store.now(), PokemonCalendar::utc());
            return true;
        }));
    }
    // A valid gift from `sender` to `recipient`, as a file would carry it.
    static PokemonGift giftBetween(const QString& sender, const QString& recipient,
                                   PokemonIdentity pokemon = {25, false}) {
        PokemonGift g;
        // The id is fixed, so all gifts built here count as the same gift to a store that has
        // accepted one. Tests that need two different gifts in one store must change it.
        g.id = QUuid(QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}"));
        g.sender = sender;
        g.recipient = recipient;
        g.pokemon = pokemon;
        // The half second is exact in binary, so the date has a short decimal form that encodes
        // the same each time.
        g.createdAt = PokemonDate(750'000'000.5);
        return g;
    }
    QString writeGift(const QString& name, const QByteArray& bytes) {
        const QString path = home.path() + QLatin1Char('/') + name;
        writeBytes(path, bytes);
        return path;
    }
};

// The canonical form of a player code: PK and four groups of four upper-case hex digits, joined by
// hyphens. No store stands behind it.
const QString kFriendCode = QStringLiteral("PK-0123-4567-89AB-CDEF");

TEST_F(GiftExchange, OpeningAFileKeepsOnlyWellFormedGifts) {
    auto store = makeStore();
    const QString me = store->progress().gifts.playerCode;
    // The valid file from which the table's edited rows are made by one change each, so a refusal
    // can be traced to that change.
    const QByteArray good = giftBetween(kFriendCode, me).encode();
    auto replaced = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray out = good;
        // Bytes that do not contain `from` come back unchanged and still valid. A row meant to be
        // refused would then fail, so a change in the encoding cannot turn it into an empty check.
        return out.replace(from, to);
    };
    // Padding inside the object keeps the JSON valid at any size.
    auto padded = [&](qsizetype size) {
        QByteArray out = good;
        // Index 1 is just behind the opening brace. The number of spaces is the wanted size less
        // the gift's own length, so `size` must not be smaller than that: a gift of 230 bytes
        // would need 16154 spaces to reach 16384.
        out.insert(1, QByteArray(size - good.size(), ' '));
        return out;
    };
    // A file must hold its codes in canonical form, so lower case or absent hyphens refuse it,
    // although the same spellings are accepted when a player types a code. Unknown keys are
    // tolerated, but a missing key or a value of the wrong type is not.
    const struct Case {
        const char* name;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"canonical", good, true},
        {"an unknown key is ignored", replaced("{\"createdAt\"", "{\"note\":\"hi\",\"createdAt\""),
         true},
        {"exactly 16384 bytes", padded(giftfile::kMaxBytes), true},
        {"one byte too large", padded(giftfile::kMaxBytes + 1), false},
        {"not JSON", "this is not a gift", false},
        {"an array", "[]", false},
        {"format 2", replaced("\"formatVersion\":1", "\"formatVersion\":2"), false},
        {"lower-case sender", replaced(kFriendCode.toUtf8(), kFriendCode.toLower().toUtf8()),
         false},
        {"sender without hyphens", replaced(kFriendCode.toUtf8(), QByteArray("PK0123456789ABCDEF")),
         false},
        {"sender is recipient", replaced(kFriendCode.toUtf8(), me.toUtf8()), false},
        {"unknown species", replaced("\"speciesID\":25", "\"speciesID\":99999"), false},
        {"missing id", replaced("\"id\":", "\"ident\":"), false},
        {"a number written as text", replaced("\"formatVersion\":1", "\"formatVersion\":\"1\""),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so the text read below was set by this row's file.
        store->setErrorMessage(std::nullopt);
        store->previewGiftFile(writeGift(QStringLiteral("case.pokegift"), c.bytes));
        // The gift sheet opens for a refused file too, which gives the error a place to be seen.
        EXPECT_TRUE(store->showingGifts());
        // The row order matters here. The third row leaves a gift pending and nothing in the loop
        // removes it, so the fourth also proves that a refused file drops the gift that was
        // pending before.
        EXPECT_EQ(store->pendingGift().has_value(), c.accepted);
        EXPECT_EQ(store->errorMessageText(), c.accepted ? QString() : invalidText());
    }
}

TEST_F(GiftExchange, OpeningSomethingThatIsNoFileIsRefusedWithoutBlocking) {
    auto store = makeStore();
    const QString fifo = home.path() + QStringLiteral("/pipe.pokegift");
    // The pipe has no writer, so an ordinary blocking open for reading would wait without end and
    // hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = home.path() + QStringLiteral("/folder.pokegift");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path :
         {fifo, folder, home.path() + QStringLiteral("/missing.pokegift"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        store->setErrorMessage(std::nullopt);
        store->previewGiftFile(path);
        EXPECT_FALSE(store->pendingGift());
        EXPECT_EQ(store->errorMessageText(), invalidText());
    }
    store->setErrorMessage(std::nullopt);
    // A link that is not a local file gets the same refusal as a bad file.
    store->previewGiftUrl(QUrl(QStringLiteral("https://example.invalid/a.pokegift")));
    EXPECT_EQ(store->errorMessageText(), invalidText());
}

TEST_F(GiftExchange, ACreatedGiftCostsOneCopyOnceAndItsFileIsCanonical) {
    auto giver = makeStore();
    auto receiver = makeFriend();
    // Two copies are the least that can be given from: one goes and one stays.
    catchCopies(*giver, {25, false}, 2);
    const QString code = receiver->progress().gifts.playerCode;

    // Typed loosely: lower case, without hyphens or "PK", with white space around.
    QString typed = code;
    // Takes PK-0123-4567-89AB-CDEF down to 0123456789ABCDEF. The call below then lowers the case
    // and adds white space, and the gift must still carry the canonical code.
    typed.remove(QStringLiteral("PK-")).remove(QLatin1Char('-'));
    const auto gift = giver->createPokemonGift({25, false}, QStringLiteral("  ") + typed.toLower() +
                                                                QStringLiteral("\n"));
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->recipient, code);
    EXPECT_EQ(giver->progress().ownedCount({25, false}), 1);
    EXPECT_EQ(giver->giftNoticeText(), QStringLiteral("Gift created and one copy deducted. "
                                                      "Re-sending this gift costs no additional "
                                                      "Pokémon."));
    // One copy is left and the last one cannot be given away, so the same request now fails for
    // want of a spare.
    EXPECT_FALSE(giver->createPokemonGift({25, false}, code).has_value());
    EXPECT_EQ(giver->errorMessageText(), giftfile::errorText(PokemonGiftError::Code::noSpare));

    const QString first = giver->giftFileURL(*gift);
    const QByteArray bytes = fileBytes(first);
    // The name is built from the species number and the upper-case id without braces, so one gift
    // maps to one file name.
    EXPECT_EQ(QFileInfo(first).fileName(),
              QStringLiteral("pokemon-25-%1.pokegift")
                  .arg(gift->id.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_EQ(QFileInfo(first).absolutePath(), folder + QStringLiteral("/GiftOutbox"));
    // The canonical form has no spaces and sorted keys: createdAt comes first, and shiny stands
    // before speciesID. Decoding and encoding again must give the same bytes, which is what lets a
    // gift be written again unchanged.
    EXPECT_FALSE(bytes.contains(' '));
    EXPECT_TRUE(bytes.startsWith("{\"createdAt\":"));
    EXPECT_TRUE(bytes.contains("\"pokemon\":{\"shiny\":false,\"speciesID\":25}"));
    EXPECT_EQ(PokemonGift::decode(bytes).encode(), bytes);
    EXPECT_EQ(PokemonGift::decode(bytes), *gift);
    // Written again: same name, same bytes, no further copy.
    EXPECT_EQ(giver->giftFileURL(*gift), first);
    EXPECT_EQ(fileBytes(first), bytes);
    EXPECT_EQ(giver->progress().ownedCount({25, false}), 1);

    // A gift that was never sent has no file.
    EXPECT_THROW(giver->giftFileURL(giftBetween(kFriendCode, code)), PokemonGiftError);

    // The friend opens it, accepts it once, and a second time is refused.
    receiver->previewGiftFile(first);
    ASSERT_TRUE(receiver->pendingGift());
    // No value means there is nothing against accepting the gift.
    EXPECT_FALSE(receiver->receiveIssue(*receiver->pendingGift()).has_value());
    EXPECT_TRUE(receiver->acceptPokemonGift(*receiver->pendingGift()));
    // Accepting clears the pending gift, which is why the file is previewed again for the second
    // attempt.
    EXPECT_FALSE(receiver->pendingGift());
    EXPECT_EQ(receiver->giftNoticeText(), QStringLiteral("Received Pikachu"));
    EXPECT_EQ(receiver->progress().ownedCount({25, false}), 1);
    receiver->previewGiftFile(first);
    ASSERT_TRUE(receiver->pendingGift());
    // The file is still well formed, so it previews as before. The duplicate is found by the check
    // against the gifts already received.
    EXPECT_EQ(receiver->receiveIssue(*receiver->pendingGift()).value_or(QString()),
              giftfile::errorText(PokemonGiftError::Code::alreadyReceived));
    EXPECT_FALSE(receiver->acceptPokemonGift(*receiver->pendingGift()));
    // A refused gift stays pending, unlike an accepted one.
    EXPECT_TRUE(receiver->pendingGift());
    EXPECT_EQ(receiver->progress().ownedCount({25, false}), 1);

    // The accepted gift survives a restart.
    receiver.reset();
    // The first friend store is gone by now, so the new one on the same path can know the gift
    // only from the save file.
    EXPECT_EQ(makeFriend()->progress().gifts.received.size(), 1);
}

TEST_F(GiftExchange, EachRefusalShowsItsOwnText) {
    auto store = makeStore();
    const QString me = store->progress().gifts.playerCode;
    using C = PokemonGiftError::Code;
    // These gifts are well formed and pass the preview; what they break are the rules for
    // accepting. The first one is also addressed to someone else, yet the expected reason is
    // ownGift, so the sender must be checked before the recipient.
    const struct Case {
        const char* name;
        PokemonGift gift;
        C code;
    } cases[] = {
        {"own gift", giftBetween(me, kFriendCode), C::ownGift},
        {"someone else's", giftBetween(kFriendCode, QStringLiteral("PK-AAAA-BBBB-CCCC-DDDD")),
         C::wrongRecipient},
        {"locked generation", giftBetween(kFriendCode, me, {152, false}), C::generationLocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->previewGiftFile(writeGift(QStringLiteral("g.pokegift"), c.gift.encode()));
        ASSERT_TRUE(store->pendingGift());
        EXPECT_EQ(store->receiveIssue(c.gift).value_or(QString()), giftfile::errorText(c.code));
        // The sheet has to give the same reason as the store and switch its accept button off,
        // while the store refuses on its own account as well.
        const PokemonGiftPending pending = giftSheet(*store).pending;
        EXPECT_EQ(pending.issue, giftfile::errorText(c.code));
        EXPECT_FALSE(pending.canAccept);
        EXPECT_FALSE(store->acceptPokemonGift(c.gift));
        EXPECT_EQ(store->errorMessageText(), giftfile::errorText(c.code));
    }
    // Every case has its own text in every language, none of them its key.
    for (const AppLang lang : AppLang::allCases()) {
        SCOPED_TRACE(lang.rawValue().toStdString());
        setCurrentAppLang(lang);
        QSet<QString> seen;
        // Counts on the codes running without gaps from 0 to storageFull as the last. A code added
        // behind storageFull would not be checked.
        for (int i = 0; i <= int(C::storageFull); ++i) {
            const QString text = giftfile::errorText(C(i));
            // A text that starts with this prefix is the lookup key itself, shown for want of a
            // translation.
            EXPECT_FALSE(text.startsWith(u"pokemonViews.")) << text.toStdString();
            seen.insert(text);
        }
        // The set drops duplicates, so two codes that share a text make it smaller than the number
        // of codes.
        EXPECT_EQ(seen.size(), int(C::storageFull) + 1);
    }
    setCurrentAppLang(AppLang::en);
}

TEST_F(GiftExchange, TheSheetOpensOnThePageThatFitsAndOnlyAValidForeignCodeCreates) {
    auto store = makeStore();
    const QString me = store->progress().gifts.playerCode;
    EXPECT_EQ(giftInitialPage(*store, -1), 1); // nothing pending or chosen: Receive
    store->setGiftingPokemon(QVariantMap{{"speciesID", 25}, {"shiny", false}});
    // A Pokémon chosen for giving opens page 0. The -1 stands for no page asked for; a real page
    // number, as in the next check, wins over the choice.
    EXPECT_EQ(giftInitialPage(*store, -1), 0);
    EXPECT_EQ(giftInitialPage(*store, 2), 2);
    store->previewGiftFile(
        writeGift(QStringLiteral("a.pokegift"), giftBetween(kFriendCode, me).encode()));
    EXPECT_FALSE(store->giftingPokemon().isValid()); // a preview clears the choice
    EXPECT_EQ(giftInitialPage(*store, -1), 1);

    // Caught in the order 7, 4, 1, so that catch order and number order differ. The single copy of
    // 1 is no spare, which leaves two entries in the list.
    catchCopies(*store, {7, false}, 2);
    catchCopies(*store, {4, false}, 3);
    catchCopies(*store, {1, false}, 1);
    // The first spare in catch order is preselected; the list is by species number.
    EXPECT_EQ(giftInitialSelection(*store).speciesID, 7);
    const QList<PokemonGiftVariant> spares = giftSheet(*store).spares;
    ASSERT_EQ(spares.size(), 2);
    EXPECT_EQ(spares[0].text, QStringLiteral("Charmander · ×3"));
    EXPECT_EQ(spares[1].text, QStringLiteral("Squirtle · ×2"));
    // Two owned, one given, one remaining.
    EXPECT_EQ(giftSelection(*store, {7, false}).remaining,
              QStringLiteral("Give 1 copy · remaining 1"));

    QString bare = me;
    // Removes the hyphens but keeps the leading PK. With the lower case added below, it shows that
    // a typed code is normalised before it is compared with the player's own.
    bare.remove(QLatin1Char('-'));
    // Case, hyphens, the PK prefix and outer white space may vary. A space inside the code is
    // refused, and so are 15 or 17 digits in place of 16.
    const struct {
        QString typed;
        bool enabled;
    } codes[] = {
        {kFriendCode, true},
        {QStringLiteral("0123456789abcdef"), true},
        {QStringLiteral(" pk-0123-4567-89ab-cdef\n"), true},
        {QStringLiteral("PK-0123 4567-89AB-CDEF"), false},
        {QStringLiteral("PK-0123-4567-89AB-CDE"), false},
        {QStringLiteral("PK-0123-4567-89AB-CDEF0"), false},
        {me, false},
        {bare.toLower(), false},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(canCreateGift(*store, {7, false}, c.typed), c.enabled);
    }
    EXPECT_FALSE(canCreateGift(*store, {1, false}, kFriendCode)); // one copy only
    store->setEnabled(false);
    // Switching the store off blocks both the button's check and the action itself, for a code and
    // a spare that are otherwise good.
    EXPECT_FALSE(canCreateGift(*store, {7, false}, kFriendCode));
    EXPECT_FALSE(store->createGiftFor(7, false, kFriendCode));
    store->setEnabled(true);

    // Attached only now, so the catches and the refused attempts above are not counted. Creating a
    // gift must announce a single change, although it both deducts a copy and adds to the outbox.
    QSignalSpy progress(store.get(), &PokemonStore::progressChanged);
    EXPECT_TRUE(store->createGiftFor(7, false, kFriendCode));
    EXPECT_EQ(progress.count(), 1);
    const PokemonGiftSheet sheet = giftSheet(*store);
    EXPECT_EQ(sheet.outbox, QStringLiteral("Outbox (1)"));
    EXPECT_EQ(sheet.sent.first().recipient, kFriendCode);
}

TEST_F(GiftExchange, SavingAndShowingTheFileLeaveTheRecordAlone) {
    auto store = makeStore();
    catchCopies(*store, {25, true}, 2);
    ASSERT_TRUE(store->createGiftFor(25, true, kFriendCode));
    // The id as the sheet gives it, which is what the save and show calls below take.
    const QString id = giftSheet(*store).sent.first().id;
    QStringList revealed;
    // Only the third hook is filled in; it receives the path of the file to show. It writes to a
    // local list by reference, so it is good for this test only.
    store->setDesktopHooks({{}, {}, [&](const QString& file) {
                                revealed << file;
                            }});

    const QString chosen = home.path() + QStringLiteral("/Desktop/for-friend.pokegift");
    // The target's folder has to exist first; the last check below relies on a save into a missing
    // folder failing.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(chosen).absolutePath()));
    // A full copy taken after the gift was created and paid for, so the comparison below covers
    // only saving and showing.
    const PokemonProgress before = store->progress();
    store->saveGiftFileTo(id, QUrl::fromLocalFile(chosen));
    EXPECT_EQ(store->giftNoticeText(),
              QStringLiteral("Gift file saved. Send it by e-mail or a messenger."));
    EXPECT_EQ(fileBytes(chosen), store->progress().gifts.sent.first().encode());
    store->showGiftFileInFolder(id);
    ASSERT_EQ(revealed.size(), 1);
    // The shown file is compared by its bytes, so it need not be the one the player saved.
    EXPECT_EQ(fileBytes(revealed.first()), fileBytes(chosen));
    EXPECT_EQ(store->progress(), before);

    // A place that cannot be written keeps the gift in the outbox and says so.
    store->saveGiftFileTo(id, QUrl::fromLocalFile(home.path() + QStringLiteral("/no/such/dir/x")));
    EXPECT_EQ(store->errorMessageText(),
              QStringLiteral("Could not save the file. The gift remains in your Outbox to retry."));
}

// A gift file made by an earlier version of the game, kept as its bytes: it is still read,
// accepted, and written again byte for byte under the same name.
TEST_F(GiftExchange, AGiftFileWrittenBeforeStillReadsAndIsWrittenTheSame) {
    auto store = makeStore();
    const QString me = store->progress().gifts.playerCode;
    // Typed out by hand instead of made with encode, so a change in key order, number format or id
    // case shows up as a difference. Only the recipient is filled in, since the store refuses a
    // gift addressed to another code.
    const QByteArray file =
        QStringLiteral(
            R"({"createdAt":750000000.5,"formatVersion":1,)"
            R"("id":"0F8FAD5B-D9CB-469F-A165-70867728950E","pokemon":{"shiny":true,"speciesID":25},)"
            R"("recipient":"%1","sender":"PK-0123-4567-89AB-CDEF"})")
            .arg(me)
            .toUtf8();
    store->previewGiftFile(writeGift(QStringLiteral("old.pokegift"), file));
    ASSERT_TRUE(store->pendingGift()) << store->errorMessageText().toStdString();
    // Copied before accepting, because that clears the pending gift.
    const PokemonGift gift = *store->pendingGift();
    EXPECT_EQ(gift.encode(), file);
    EXPECT_EQ(giftfile::fileName(gift),
              QStringLiteral("pokemon-25-0F8FAD5B-D9CB-469F-A165-70867728950E.pokegift"));
    EXPECT_TRUE(store->acceptPokemonGift(gift));
    EXPECT_EQ(store->giftNoticeText(), QStringLiteral("Received Pikachu ✦ Shiny"));
    EXPECT_EQ(store->progress().ownedCount({25, true}), 1);
    // A second store opened on the same save must hold exactly this gift.
    EXPECT_EQ(makeStore()->progress().gifts.received, QList<PokemonGift>{gift});
}

} // namespace

namespace {

// The first start registers the gift type and an entry that takes the file, only where no
// copy is found, and updates the desktop's databases with fixed arguments.
TEST(GiftRegistration, WritesOnlyWhatIsMissing) {
    TempHome home;
    FakeProcessRunner runner;
    // Scripts a successful exit for the one tool this test lets the lookup find.
    runner.scriptProgram(QStringLiteral("/usr/bin/update-mime-database"), ProcessResult::exited(0));
    const QString dataHome = home.dataHome();
    const QString system = home.path() + QStringLiteral("/usr/share");
    auto make = [&](QStringList dirs) {
        // Each call builds a new registration, as each start would. The program path has a space
        // in it so that the quoting in the desktop entry is put to the test.
        return PokemonGiftRegistration({dataHome, dirs, QStringLiteral("/opt/My Apps/Nimbrel"),
                                        runner, [](const QString& name) {
                                            // An empty result means the tool is not installed,
                                            // which is the answer for every name but this one.
                                            return name == u"update-mime-database"
                                                       ? QStringLiteral("/usr/bin/") + name
                                                       : QString();
                                        }});
    };
    // Installed system-wide: nothing to do.
    const QString installed = system + QStringLiteral("/mime/packages/nimbrel-pokemon-gift.xml");
    QDir().mkpath(QFileInfo(installed).absolutePath());
    QDir().mkpath(system + QStringLiteral("/applications"));
    // Opening for writing creates the file, and the temporary closes it at once. It stays empty,
    // so being present is enough to count as installed.
    QFile(installed).open(QIODevice::WriteOnly);
    QFile(system + QStringLiteral("/applications/nimbrel.desktop")).open(QIODevice::WriteOnly);
    auto outcome = make({system}).registerWhereMissing();
    EXPECT_FALSE(outcome.wroteMimeType);
    EXPECT_FALSE(outcome.wroteEntry);
    EXPECT_TRUE(runner.calls().empty());

    // Run from a build folder: both written for the user, the mime database updated; no
    // desktop database tool is installed here, so none runs.
    outcome = make({}).registerWhereMissing();
    // Without system folders to search, both files are missing and go into the user's data home.
    EXPECT_TRUE(outcome.wroteMimeType);
    EXPECT_TRUE(outcome.wroteEntry);
    QFile package(dataHome + QStringLiteral("/mime/packages/nimbrel-pokemon-gift.xml"));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    const QByteArray xml = package.readAll();
    EXPECT_TRUE(xml.contains("type=\"application/vnd.nimbrel.pokemon-gift+json\""));
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.pokegift\"/>"));
    EXPECT_TRUE(xml.contains("<sub-class-of type=\"application/json\"/>"));
    QFile entry(dataHome + QStringLiteral("/applications/nimbrel.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The quotes keep the path with its space together as one program name, and %f is where the
    // desktop puts the opened file.
    EXPECT_TRUE(entry.readAll().contains("Exec=\"/opt/My Apps/Nimbrel\" %f\n"));
    // A single call proves that the missing desktop database tool was skipped. The argument is the
    // mime folder itself, not the packages folder inside it that holds the new file.
    ASSERT_EQ(runner.argvs().size(), 1u);
    EXPECT_EQ(runner.argvs().front(), (QStringList{QStringLiteral("/usr/bin/update-mime-database"),
                                                   dataHome + QStringLiteral("/mime")}));

    // A second start finds the user's own copies and leaves them.
    runner.clearCalls();
    // Again without system folders, so the only copies to be found are the ones written a moment
    // ago. With nothing written, no database update may run either.
    outcome = make({}).registerWhereMissing();
    EXPECT_FALSE(outcome.wroteMimeType || outcome.wroteEntry);
    EXPECT_TRUE(runner.calls().empty());
}

} // namespace
