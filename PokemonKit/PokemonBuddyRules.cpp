// The buddy: choosing, naming, feeding and play under their cooldowns, and the buddy's gift.
#include "PokemonKit/PokemonBuddyRules.h"

#include "PokemonKit/PokemonProgress.h"

#include <QTextBoundaryFinder>

namespace nimbrel {

using namespace buddy;

namespace {

// The offset just past the text's first `count` user-perceived characters, and how many
// there were up to it (fewer when the text is shorter).
std::pair<qsizetype, qsizetype> graphemeSpan(QStringView text, qsizetype count) {
    if (text.isEmpty() || count <= 0)
        return {0, 0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype seen = 0;
    qsizetype end = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1 && seen < count;
         next = finder.toNextBoundary()) {
        end = next;
        ++seen;
    }
    return {end, seen};
}

} // namespace

qsizetype nicknameLength(QStringView text) {
    return graphemeSpan(text, text.size()).second;
}

QString nicknamePrefix(QStringView text, qsizetype count) {
    return text.first(graphemeSpan(text, count).first).toString();
}

bool PokemonProgress::chooseBuddy(const std::optional<PokemonIdentity>& pokemon, PokemonDate now) {
    if (!pokemon) {
        adventure.buddy.reset();
        return true;
    }
    if (ownedCount(*pokemon) < 1)
        return false;
    // The gift clock starts with the first buddy only; a time that is not finite would stay
    // in the save and make every later save fail its check.
    if (!adventure.buddyGiftAt && !now.isFinite())
        return false;
    adventure.buddy = *pokemon;
    if (!adventure.buddyGiftAt)
        adventure.buddyGiftAt = now.addingSeconds(kGiftIntervalSeconds);
    return true;
}

bool PokemonProgress::renameBuddy(const QString& name) {
    if (!adventure.buddy)
        return false;
    adventure.nicknames.insert(adventure.buddy->id(),
                               nicknamePrefix(name.trimmed(), kMaxNicknameLength));
    return true;
}

qint64 PokemonProgress::buddyHearts(const PokemonIdentity& pokemon) const {
    return adventure.hearts.value(pokemon.id(), 0);
}

bool PokemonProgress::canInteractWithBuddy(bool feed, PokemonDate now) const {
    if (!adventure.buddy || (feed && adventure.berries < 1) || !now.isFinite())
        return false;
    const QMap<QString, PokemonDate>& last = feed ? adventure.lastFed : adventure.lastPlayed;
    const PokemonDate since = last.value(adventure.buddy->id(), PokemonDate::distantPast());
    const double cooldown = feed ? kFeedCooldownSeconds : kPlayCooldownSeconds;
    return now.secondsSinceReference() - since.secondsSinceReference() >= cooldown;
}

bool PokemonProgress::interactWithBuddy(bool feed, PokemonDate now) {
    if (!canInteractWithBuddy(feed, now))
        return false;
    const QString key = adventure.buddy->id();
    if (feed) {
        adventure.berries -= 1;
        adventure.lastFed.insert(key, now);
        adventure.hearts[key] += kFeedHearts;
    } else {
        adventure.lastPlayed.insert(key, now);
        adventure.hearts[key] += kPlayHearts;
    }
    advanceResearch(PokemonResearch::friendship);
    advanceGoal(PokemonGoalKind::buddy);
    return true;
}

bool PokemonProgress::claimBuddyGift(PokemonDate now) {
    if (!adventure.buddy || !adventure.buddyGiftAt || !now.isFinite() ||
        now < *adventure.buddyGiftAt)
        return false;
    const auto hearts = adventure.hearts.constFind(adventure.buddy->id());
    if (hearts == adventure.hearts.constEnd() || *hearts < kGiftMinHearts)
        return false;
    const qint64 h = *hearts;
    if (h >= kGiftUltraHearts)
        grantBalls(PokemonBall::ultra, 1);
    grantBalls(PokemonBall::great, h >= kGiftMoreGreatHearts ? 3 : 1);
    adventure.berries += kGiftBerries;
    // Counted from the claim: time left unclaimed is not saved up.
    adventure.buddyGiftAt = now.addingSeconds(kGiftIntervalSeconds);
    return true;
}

} // namespace nimbrel
