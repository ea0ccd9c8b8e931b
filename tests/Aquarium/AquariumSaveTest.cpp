/*
 * Checks how a game record is encoded, decoded and replaced. Decoding treats bad input in two
 * ways: a number out of range is pulled back into it, while a missing field, a wrong type or an
 * unknown species makes the whole record unusable. The last two tests go through a real game, to
 * show what loading does to the stored bytes in each case.
 */
#include "tests/Aquarium/AquariumFixture.h"

namespace nimbrel {
namespace {

class AquariumSaveTest : public test::AquariumFixture {};

TEST_F(AquariumSaveTest, RoundTrip) {
    AquariumSaveData d = record({fishOf(FishSpecies::arowana, 0.25, 30)}, 1234);
    d.capacity = 7;
    d.autoCollect = true;
    d.coinAccrual = 0.75;
    const QByteArray bytes = AquariumSave::encode(d);
    EXPECT_FALSE(bytes.contains('\n'));
    // The id is written in upper case without braces, the form the hand-written records below use
    // too.
    EXPECT_TRUE(bytes.contains(d.fish[0].id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
    const auto back = AquariumSave::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->coins, 1234);
    EXPECT_EQ(back->capacity, 7);
    EXPECT_TRUE(back->autoCollect);
    EXPECT_DOUBLE_EQ(back->coinAccrual, 0.75);
    EXPECT_EQ(back->lastSeen, d.lastSeen);
    EXPECT_EQ(back->fish, d.fish);
    // Dates count from 2001-01-01 UTC.
    EXPECT_DOUBLE_EQ(AquariumSave::toReferenceSeconds(
                         QDateTime(QDate(2001, 1, 1), QTime(0, 1), QTimeZone::utc())),
                     60);
}

TEST_F(AquariumSaveTest, ValuesComeBackIntoRange) {
    // Each number here breaks a limit, and the unknown key "extra" must not spoil the record.
    const QByteArray bytes = R"({"coins": -40, "capacity": 0, "autoCollect": false,
        "lastSeen": 100, "seeded": true, "coinAccrual": 7.5, "extra": 1,
        "fish": [{"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "species": "koi",
                  "birth": 1, "fed": 2, "growth": 3.5, "seed": -1}]})";
    const auto d = AquariumSave::decode(bytes);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->coins, 0);
    EXPECT_EQ(d->capacity, 1);
    // The accrual is the part of a coin not yet paid, so it has to stay below one whole coin.
    EXPECT_LT(d->coinAccrual, 1);
    EXPECT_DOUBLE_EQ(d->fish[0].growth, 1);
    EXPECT_DOUBLE_EQ(d->fish[0].seed, 0);
    // Without the accrual: none.
    const auto plain = AquariumSave::decode(
        R"({"coins": 5, "capacity": 4, "autoCollect": false, "lastSeen": 1, "seeded": true, "fish": []})");
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->coinAccrual, 0);
}

TEST_F(AquariumSaveTest, UnusableRecords) {
    // In order: no JSON, no object, seeded false, seeded missing, coins as text, coins with a
    // fraction, an unknown species, and a fish without its fed time. One bad fish is enough to
    // refuse the record.
    const char* records[] = {
        "not json",
        R"([1, 2])",
        R"({"coins": 5, "capacity": 4, "autoCollect": false, "lastSeen": 1, "seeded": false, "fish": []})",
        R"({"coins": 5, "capacity": 4, "autoCollect": false, "lastSeen": 1, "fish": []})",
        R"({"coins": "5", "capacity": 4, "autoCollect": false, "lastSeen": 1, "seeded": true, "fish": []})",
        R"({"coins": 5.5, "capacity": 4, "autoCollect": false, "lastSeen": 1, "seeded": true, "fish": []})",
        R"({"coins": 5, "capacity": 4, "autoCollect": false, "lastSeen": 1, "seeded": true, "fish": [
            {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "species": "shark", "birth": 1, "fed": 2,
             "growth": 0, "seed": 0}]})",
        R"({"coins": 5, "capacity": 4, "autoCollect": false, "lastSeen": 1, "seeded": true, "fish": [
            {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "species": "koi", "birth": 1,
             "growth": 0, "seed": 0}]})",
    };
    for (const char* r : records)
        EXPECT_FALSE(AquariumSave::decode(QByteArray(r))) << r;
}

TEST_F(AquariumSaveTest, AnUnusableRecordIsKeptAsideAndReplaced) {
    const QByteArray bad = R"({"coins": 5, "seeded": false})";
    defaults.setValue(QString::fromLatin1(AquariumSave::kKey), bad);
    auto game = makeGame();
    EXPECT_EQ(game->coins(), 50);
    // The old bytes are kept unchanged under the second key, while the main key already holds a
    // new game.
    EXPECT_EQ(defaults.dataValue(QStringLiteral("aquarium.save.v1.corrupt")), bad);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->fish.size(), 1);
}

TEST_F(AquariumSaveTest, AGoodRecordIsNotRewrittenAtLoad) {
    // Being away for 30 s is too short to be paid, since payment starts after 60 s, so the load
    // changes nothing that would need saving.
    const AquariumSaveData d = record({fishOf(FishSpecies::guppy, 0.5)}, 77, 30);
    store(d);
    const QByteArray before = *defaults.dataValue(QString::fromLatin1(AquariumSave::kKey));
    auto game = makeGame();
    EXPECT_EQ(game->coins(), 77);
    EXPECT_EQ(*defaults.dataValue(QString::fromLatin1(AquariumSave::kKey)), before);
}

} // namespace
} // namespace nimbrel
