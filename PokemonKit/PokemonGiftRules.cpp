// Gifts between players and the consistency of the gift ledger.
#include "PokemonKit/PokemonGiftRules.h"

#include "PokemonKit/PokemonProgress.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace nimbrel {

using gifting::kMaxGiftsPerDirection;

namespace {

using Wide = __int128;

// Because this never returns, callers may dereference a checked optional or pointer right after
// the test that calls it.
[[noreturn]] void refuse(PokemonGiftError::Code code) {
    throw PokemonGiftError(code);
}

// True only for text that normalizedCode leaves unchanged. A lower-case code can be normalised,
// but it differs from the result and so is not canonical.
bool isCanonical(const QString& code) {
    const std::optional<QString> normal = PokemonGifting::normalizedCode(code);
    return normal && *normal == code;
}

bool containsID(const QList<PokemonGift>& gifts, const QUuid& id) {
    return std::any_of(gifts.begin(), gifts.end(),
                       [&](const PokemonGift& g) { return g.id == id; });
}

// Counts are keyed by the variant's id, the same key that exchangedDuplicates and evolvedCopies
// use, so validGifts can add them up. A key seen for the first time starts at 0.
QHash<QString, qint64> giftsPerVariant(const QList<PokemonGift>& gifts) {
    QHash<QString, qint64> counts;
    for (const PokemonGift& g : gifts)
        counts[g.pokemon.id()] += 1;
    return counts;
}

} // namespace

// Records a gift in the sent list and returns the same gift for passing on. All refusals are
// thrown before the gift is made, so a failed call leaves the ledger as it was.
PokemonGift PokemonProgress::createGift(const PokemonIdentity& pokemon, const QString& recipient,
                                        const PokemonCatalog& catalog, PokemonDate now,
                                        UuidSource& uuids) {
    using Code = PokemonGiftError::Code;
    const std::optional<QString> code = PokemonGifting::normalizedCode(recipient);
    // The typed code is normalised first, so the plain comparison catches the player's own code
    // however it was written.
    if (!code || *code == gifts.playerCode)
        refuse(Code::invalidRecipient);
    if (!findSpecies(catalog, pokemon.speciesID) || !now.isFinite())
        refuse(Code::invalidFile);
    // One copy has to stay behind. With 2 owned, one gift is allowed; ownedCount then gives 1 and
    // the next gift is refused.
    if (ownedCount(pokemon) < 2)
        refuse(Code::noSpare);
    if (gifts.sent.size() >= kMaxGiftsPerDirection)
        refuse(Code::storageFull);
    // The copy given away stays in its catch record: ownedCount leaves out the sent gifts.
    const PokemonGift gift(gifts.playerCode, *code, pokemon, now, uuids);
    gifts.sent.append(gift);
    return gift;
}

// Changes nothing and returns normally only for an acceptable gift. The order of the tests decides
// which code the player sees when several apply.
void PokemonProgress::checkGift(const PokemonGift& gift, const PokemonCatalog& catalog) const {
    using Code = PokemonGiftError::Code;
    // Besides refusing a malformed gift, this ensures that the species exists, which the lookup
    // further down relies on. The returned copy is not needed.
    gift.validated(catalog);
    // Tested before the recipient: a gift this player sent is addressed to someone else and would
    // otherwise be reported as wrongRecipient.
    if (gift.sender == gifts.playerCode)
        refuse(Code::ownGift);
    if (gift.recipient != gifts.playerCode)
        refuse(Code::wrongRecipient);
    if (containsID(gifts.received, gift.id))
        refuse(Code::alreadyReceived);
    // A gift from someone else that carries the id of a gift this player sent cannot be
    // genuine; accepting it would leave one id on both sides of the ledger, which the save
    // check refuses, and with it every later save.
    if (containsID(gifts.sent, gift.id))
        refuse(Code::invalidFile);
    // Not null, since validated has already found this species in the same catalogue.
    const PokemonSpecies* species = findSpecies(catalog, gift.pokemon.speciesID);
    if (species->generation > unlockedGeneration(catalog))
        refuse(Code::generationLocked);
    if (gifts.received.size() >= kMaxGiftsPerDirection)
        refuse(Code::storageFull);
}

// Both the gift and the date are checked before the ledger or the catch record is touched, so a
// refusal leaves no half-accepted gift.
void PokemonProgress::receiveGift(const PokemonGift& gift, const PokemonCatalog& catalog,
                                  PokemonDate now) {
    checkGift(gift, catalog);
    if (!now.isFinite())
        refuse(PokemonGiftError::Code::invalidFile);
    gifts.received.append(gift);
    // Like a hatched egg: a bonus copy, outside the journal, the goals and the candy.
    obtain(gift.pokemon, now);
}

// Tests a whole ledger against the rest of the save and answers false instead of throwing. It
// looks at each gift alone first, then at the totals per variant.
bool PokemonProgress::validGifts(const std::set<qint64>& validSpecies) const {
    const PokemonGifting& g = gifts;
    if (!isCanonical(g.playerCode))
        return false;
    if (g.sent.size() > kMaxGiftsPerDirection || g.received.size() > kMaxGiftsPerDirection)
        return false;

    QSet<QUuid> sentIDs;
    for (const PokemonGift& gift : g.sent)
        sentIDs.insert(gift.id);
    QSet<QUuid> receivedIDs;
    for (const PokemonGift& gift : g.received)
        receivedIDs.insert(gift.id);
    // Repeated ids collapse in a set, so a set smaller than its list reveals a duplicate. The
    // intersection finds an id that stands on both sides.
    if (sentIDs.size() != g.sent.size() || receivedIDs.size() != g.received.size() ||
        sentIDs.intersects(receivedIDs))
        return false;

    // Received gifts are part of the bonus copies, so 3 gifts with a count of 2 are refused, while
    // a higher count is fine.
    if (adventure.bonusObtained < g.received.size())
        return false;

    // The flag selects which end of the gift must be this player: the sender for a sent gift, the
    // recipient for a received one.
    const auto wellFormed = [&](const PokemonGift& gift, bool sent) {
        return gift.formatVersion == 1 && gift.sender != gift.recipient &&
               validSpecies.contains(gift.pokemon.speciesID) && isCanonical(gift.sender) &&
               isCanonical(gift.recipient) && gift.createdAt.isFinite() &&
               (sent ? gift.sender : gift.recipient) == g.playerCode && owns(gift.pokemon);
    };
    if (!std::all_of(g.sent.begin(), g.sent.end(),
                     [&](const auto& x) { return wellFormed(x, true); }))
        return false;
    if (!std::all_of(g.received.begin(), g.received.end(),
                     [&](const auto& x) { return wellFormed(x, false); }))
        return false;

    const QHash<QString, qint64> sentPer = giftsPerVariant(g.sent);
    const QHash<QString, qint64> receivedPer = giftsPerVariant(g.received);
    for (const PokemonCatch& c : caught) {
        const QString key = c.id();
        // Widening the first operand makes both additions run in 128 bits, so three huge counts
        // from a save cannot overflow the sum.
        const Wide gone = Wide(sentPer.value(key, 0)) + exchangedDuplicates.value(key, 0) +
                          adventure.evolvedCopies.value(key, 0);
        // At least one caught copy must remain. With a count of 3, one sent and one exchanged
        // pass, but a third copy gone is refused. Received copies may make up the whole count.
        if (gone >= c.count || receivedPer.value(key, 0) > c.count)
            return false;
    }
    return true;
}

} // namespace nimbrel
