/*
 * Maps a buddy rank to its localized title and its icon name, with one stateless switch for each.
 */
#include "app/Pokemon/Journey/PokemonBuddyRank.h"

#include "app/Localization/L10n.h"

namespace nimbrel::PokemonBuddyRanks {

QString title(PokemonBuddyRank rank) {
    switch (rank) {
    case PokemonBuddyRank::new_:
        return L(QStringLiteral("pokemonViews.buddy.new"));
    case PokemonBuddyRank::good:
        return L(QStringLiteral("pokemonViews.buddy.good"));
    case PokemonBuddyRank::great:
        return L(QStringLiteral("pokemonViews.buddy.great"));
    case PokemonBuddyRank::best:
        return L(QStringLiteral("pokemonViews.buddy.best"));
    }
    // Reached only by a value that matches no enumerator, which gets a null string here but the
    // plain heart in icon(). Without a default case, compilers can warn when a new rank is not
    // handled.
    return {};
}

QString icon(PokemonBuddyRank rank) {
    switch (rank) {
    case PokemonBuddyRank::new_:
    case PokemonBuddyRank::good:
        return QStringLiteral("heart.fill");
    case PokemonBuddyRank::great:
        return QStringLiteral("heart.circle.fill");
    case PokemonBuddyRank::best:
        return QStringLiteral("rosette");
    }
    return QStringLiteral("heart.fill");
}

} // namespace nimbrel::PokemonBuddyRanks
