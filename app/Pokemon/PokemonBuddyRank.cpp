/*
 * Maps a buddy rank to its title and its icon name. The shorter `title` reads the current language
 * at each call and defers to the longer one, where any language but Vietnamese gets English.
 */
#include "app/Pokemon/PokemonBuddyRank.h"

#include "app/Localization/CurrentLanguage.h"

namespace nimbrel::PokemonBuddyRanks {

QString title(PokemonBuddyRank rank, bool vietnamese) {
    switch (rank) {
    case PokemonBuddyRank::new_:
        return vietnamese ? QStringLiteral("Mới quen") : QStringLiteral("New buddy");
    case PokemonBuddyRank::good:
        return vietnamese ? QStringLiteral("Bạn tốt") : QStringLiteral("Good buddy");
    case PokemonBuddyRank::great:
        return vietnamese ? QStringLiteral("Thân thiết") : QStringLiteral("Great buddy");
    case PokemonBuddyRank::best:
        return vietnamese ? QStringLiteral("Bạn tri kỷ") : QStringLiteral("Best buddy");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new rank is not handled.
    return {};
}

QString title(PokemonBuddyRank rank) {
    return title(rank, currentAppLang() == AppLang::vi);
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
    // An unknown rank gets the plain heart, so the icon name is never empty.
    return QStringLiteral("heart.fill");
}

} // namespace nimbrel::PokemonBuddyRanks
