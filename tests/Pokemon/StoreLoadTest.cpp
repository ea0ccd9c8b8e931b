/*
 * Starts a store on a save file prepared in a temporary home and compares the bytes on disk with
 * the record the store publishes. The store reads the file while it is constructed, so a test
 * writes its file first and calls makeStore() afterwards. Upgrade tests build an older file from a
 * current record and look at the backup beside it; refusal tests expect a store that stays usable
 * but writes nothing. Failed saves are provoked by a size limit that lasts for one block.
 */
#include "tests/Pokemon/StoreFixture.h"

#include "app/Localization/L10n.h"
#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/support/FileSizeLimit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

// A valid record with two catches of species 25, as JSON to edit.
QJsonObject savedRecord() {
    SequentialUuidSource uuids;
    PokemonProgress p(uuids);
    addCatches(p, {25, false}, 2);
    return QJsonDocument::fromJson(p.encode()).object();
}

QByteArray bytesOf(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The record as an older version wrote it: its version and only the keys it had.
QByteArray olderFile(qint64 version) {
    // Starts from a current record, so only two keys follow the version: 7 loses both goals and
    // gifts, 9 loses gifts alone. A file for version 5 differs from one for version 7 only in its
    // number.
    QJsonObject o = savedRecord();
    if (version < 8)
        o.remove(QStringLiteral("goals"));
    if (version < 10)
        o.remove(QStringLiteral("gifts"));
    // insert() replaces the version the encoder wrote.
    o.insert(QStringLiteral("version"), version);
    return bytesOf(o);
}

QByteArray paddedTo(QByteArray bytes, qsizetype size) {
    // Trailing spaces are legal JSON, so the size changes while the content stays the same. Bytes
    // already longer than the size come back unpadded.
    bytes.append(QByteArray(size - bytes.size(), ' '));
    return bytes;
}

qint64 versionIn(const QByteArray& bytes) {
    // Unreadable bytes or a missing version give 0, so a comparison with 10 also fails when the
    // file is absent.
    return QJsonDocument::fromJson(bytes).object().value(QStringLiteral("version")).toInteger();
}

using StoreLoad = StoreFixture;

TEST_F(StoreLoad, FirstRunWritesAPreparedRecordAndNoBackup) {
    auto store = makeStore();
    EXPECT_TRUE(store->storageHealthy());
    EXPECT_FALSE(store->errorMessage());
    // Comparing the whole listing rules out a backup and also a leftover temporary file.
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("collection.v1.json")});
    SequentialUuidSource uuids;
    const PokemonProgress onDisk = PokemonProgress::decode(fileBytes(file), uuids);
    EXPECT_EQ(onDisk.version, 10);
    // The set-up has to come before the first write: the record on disk already carries its
    // adventure and its daily goals.
    EXPECT_TRUE(onDisk.adventure.initialized);
    EXPECT_FALSE(onDisk.goals.tasks.isEmpty());
    EXPECT_EQ(onDisk, store->progress());
}

TEST_F(StoreLoad, OlderFileIsBackedUpOnceAndUpgraded) {
    const QByteArray old = olderFile(7);
    writeBytes(file, old);
    {
        auto store = makeStore();
        EXPECT_TRUE(store->storageHealthy());
        // An empty value means no backup is due any more. The block then ends this store, so the
        // second one below really starts from the file.
        EXPECT_FALSE(store->migrationVersion());
    }
    const QString backup = file + QStringLiteral(".before-goals-v7.bak");
    // The backup is the old file byte for byte, not the old record encoded again.
    EXPECT_EQ(fileBytes(backup), old);
    EXPECT_EQ(versionIn(fileBytes(file)), 10);
    EXPECT_EQ(folderFiles().size(), 2);

    // The next start finds version 10: nothing more is backed up.
    auto again = makeStore();
    // Choosing a ball saves the record, which gives a wrongly repeated backup its chance to
    // appear.
    again->selectBall(PokemonBall::poke);
    EXPECT_EQ(folderFiles().size(), 2);
    EXPECT_EQ(fileBytes(backup), old);
}

TEST_F(StoreLoad, AnExistingBackupIsNeverOverwritten) {
    writeBytes(file, olderFile(5));
    const QString backup = file + QStringLiteral(".before-balance-v5.bak");
    writeBytes(backup, "earlier backup");
    auto store = makeStore();
    // A backup already in place counts as made: its content stays and the upgrade to version 10
    // still goes ahead.
    EXPECT_EQ(fileBytes(backup), "earlier backup");
    EXPECT_EQ(versionIn(fileBytes(file)), 10);
}

TEST_F(StoreLoad, BackupNamesFollowTheLoadedVersion) {
    // Version 1 is the one name without a number. Version 10 has no row because it is the current
    // one and needs no upgrade.
    const std::pair<qint64, const char*> table[] = {
        {1, "before-balls.bak"},         {2, "before-adventure-v2.bak"},
        {3, "before-catch-eggs-v3.bak"}, {4, "before-expansion-v4.bak"},
        {5, "before-balance-v5.bak"},    {6, "before-terrain-v6.bak"},
        {7, "before-goals-v7.bak"},      {8, "before-standalone-v8.bak"},
        {9, "before-gifts-v9.bak"},
    };
    for (const auto& [version, suffix] : table)
        EXPECT_EQ(PokemonStore::backupSuffix(version), QString::fromLatin1(suffix)) << version;
}

TEST_F(StoreLoad, FileOfExactlyTheLimitLoads) {
    QJsonObject o = savedRecord();
    // The limit is inclusive. One byte more is the first row of the refused files further down.
    writeBytes(file, paddedTo(bytesOf(o), PokemonStore::kMaxFileBytes));
    auto store = makeStore();
    EXPECT_TRUE(store->storageHealthy());
    // Two catches of species 25 are one species.
    EXPECT_EQ(store->progress().uniqueSpeciesCount(), 1);
}

struct BadFile {
    const char* name;
    QByteArray bytes;
};

TEST_F(StoreLoad, UnreadableFilesLeaveTheFailureStateAndTheFileUntouched) {
    QJsonObject unknownSpecies = savedRecord();
    // Qt's JSON objects and arrays are values, so each level taken out here is a copy. The edit
    // reaches the record only because pokemon goes back into first, first into caught and caught
    // into the root.
    QJsonArray caught = unknownSpecies.value(QStringLiteral("caught")).toArray();
    QJsonObject first = caught.at(0).toObject();
    QJsonObject pokemon = first.value(QStringLiteral("pokemon")).toObject();
    pokemon.insert(QStringLiteral("speciesID"), 99999);
    first.insert(QStringLiteral("pokemon"), pokemon);
    caught.replace(0, first);
    unknownSpecies.insert(QStringLiteral("caught"), caught);
    // Versions 0 and 11 lie just outside the accepted range of 1 to 10.
    QJsonObject v11 = savedRecord(), v0 = savedRecord(), noVersion = savedRecord();
    v11.insert(QStringLiteral("version"), 11);
    v0.insert(QStringLiteral("version"), 0);
    noVersion.remove(QStringLiteral("version"));

    const BadFile table[] = {
        {"4,000,001 bytes", paddedTo(bytesOf(savedRecord()), PokemonStore::kMaxFileBytes + 1)},
        {"version 11", bytesOf(v11)},
        {"version 0", bytesOf(v0)},
        {"no version", bytesOf(noVersion)},
        {"unknown species", bytesOf(unknownSpecies)},
        {"not JSON", "{\"version\": 10"},
    };
    for (const BadFile& bad : table) {
        SCOPED_TRACE(bad.name);
        // Without a fresh folder, a file left by one row would show in the listing of the next.
        QDir(folder).removeRecursively();
        writeBytes(file, bad.bytes);
        auto store = makeStore();
        EXPECT_FALSE(store->storageHealthy());
        EXPECT_EQ(store->errorMessage(), L(QStringLiteral("pokemon.loadError")));
        EXPECT_TRUE(store->progress().caught.isEmpty());

        // The player acts anyway: nothing is written, the text comes back.
        store->setErrorMessage(std::nullopt);
        store->summon(false);
        store->selectBall(PokemonBall::poke);
        // Places the encounter directly, so the throw has a target whatever summon() did in this
        // state.
        placeEncounter(*store, {25, false});
        store->throwBall(PokemonBall::poke);
        // Seven seconds reach well past the 3.2 s at which a throw gets its result, so a late save
        // would show as well.
        advance(7000);
        EXPECT_EQ(store->errorMessage(), L(QStringLiteral("pokemon.loadError")));
        EXPECT_EQ(fileBytes(file), bad.bytes);
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("collection.v1.json")});
    }
}

TEST_F(StoreLoad, CompanionsAreClearedOnLoadAndSavedEmpty) {
    QJsonObject o = savedRecord();
    o.insert(QStringLiteral("companions"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("speciesID"), 25}, {QStringLiteral("shiny"), false}}});
    writeBytes(file, bytesOf(o));
    auto store = makeStore();
    ASSERT_TRUE(store->storageHealthy());
    // The companion is gone from memory and, below, from disk. Nothing acts on the store in
    // between, so the load itself does the saving.
    EXPECT_TRUE(store->progress().companions.isEmpty());
    EXPECT_TRUE(QJsonDocument::fromJson(fileBytes(file))
                    .object()
                    .value(QStringLiteral("companions"))
                    .toArray()
                    .isEmpty());
}

TEST_F(StoreLoad, AFailedSavePublishesNothingAndKeepsTheFile) {
    auto store = makeStore();
    // Both snapshots and the spy come after the first start's own save, so they see only the save
    // that fails.
    const QByteArray before = fileBytes(file);
    const PokemonProgress published = store->progress();
    QSignalSpy published_(store.get(), &PokemonStore::progressChanged);
    {
        // Writing fails as long as this object lives, which is until the end of the block.
        FileSizeLimit full(16);
        store->selectBall(PokemonBall::poke);
    }
    EXPECT_EQ(published_.count(), 0);
    EXPECT_EQ(store->progress(), published);
    // Truncating the file in place and then failing would lose the old record here.
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(store->errorMessage(), L(QStringLiteral("pokemon.saveError")));
}

TEST_F(StoreLoad, AFailedUpgradeKeepsTheBackupDueUntilASaveSucceeds) {
    const QByteArray old = olderFile(7);
    writeBytes(file, old);
    const QString backup = file + QStringLiteral(".before-goals-v7.bak");
    // Declared outside the block so that the store outlives the limit and can save again later.
    std::unique_ptr<PokemonStore> store;
    {
        FileSizeLimit full(16);
        store = makeStore();
    }
    // The load itself worked, so the store is healthy; version 7 stays noted as the backup still
    // to be made.
    EXPECT_TRUE(store->storageHealthy());
    EXPECT_EQ(store->migrationVersion(), 7);
    EXPECT_EQ(store->errorMessage(), L(QStringLiteral("pokemon.saveError")));
    EXPECT_FALSE(QFileInfo::exists(backup));

    // A record that fails the check is not written either.
    PokemonProgress invalid = store->progress();
    // The limit is gone by now, so the refusal comes from the negative count alone, and the backup
    // stays due.
    invalid.attempts = -1;
    EXPECT_FALSE(store->save(invalid));
    EXPECT_EQ(store->migrationVersion(), 7);
    EXPECT_EQ(fileBytes(file), old);

    // The next good save writes the backup first, then the upgraded file.
    EXPECT_TRUE(store->save(store->progress()));
    EXPECT_FALSE(store->migrationVersion());
    EXPECT_EQ(fileBytes(backup), old);
    EXPECT_EQ(versionIn(fileBytes(file)), 10);
}

} // namespace
