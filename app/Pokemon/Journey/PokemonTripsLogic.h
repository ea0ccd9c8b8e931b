#pragma once

#include "PokemonKit/PokemonAdventure.h"
#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonProgress.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace nimbrel {

class PokemonStore;

// The rules and texts of the journey's trips page, its trip-event chooser and its Pokémon
// picker, as plain functions over the save record and the screen's clock.
namespace PokemonTrips {

inline constexpr qsizetype kMaxParty = 3;

// "bug · fairy · grass" named in the interface language; ordered by the type keys, not by
// the shown names, so every language lists a biome's types the same way.
QString typeLine(PokemonBiome biome);
// "2 h"
QString hoursText(PokemonBiome biome);

// The party after a tap on a variant: it leaves when it is a member, joins at the end when
// the party has room, and a fourth member is refused silently.
QList<PokemonIdentity> toggled(QList<PokemonIdentity> party, const PokemonIdentity& pokemon);

// Elapsed share of the trip; above 1 once it is back (the track clamps what it draws).
double fraction(const PokemonExpedition& trip, PokemonDate now);
bool back(const PokemonExpedition& trip, PokemonDate now);
// The running trip brings an egg and the bag holds more than five: the rules would refuse
// to pay it, so the claim waits until an egg is hatched.
bool eggBagFull(const PokemonProgress& progress);
bool claimable(const PokemonProgress& progress, PokemonDate now);
// The live countdown to the return: "1:02:03", or "4:05" under an hour; whole seconds left,
// rounded up, so it reads "0:00" only at the return itself.
QString countdown(const PokemonExpedition& trip, PokemonDate now);

// The fork waiting after a claimed trip, in the interface language.
struct Choice {
    QUuid id;
    QString title;
    QString explanation;
    QString safe;
    QString explore;
    bool canExplore = false;
    QString warning; // empty when exploring is possible
};
std::optional<Choice> choice(const PokemonProgress& progress);
// Resolves the fork shown (by its id) through the store's one order: nothing unless the game
// is on and its storage healthy; then the rule on a copy, the save, the publication. False
// when anything refused.
bool resolveChoice(PokemonStore& store, const QUuid& eventID, bool explore);

// One cell of the journey picker.
struct PickerCell {
    PokemonIdentity pokemon;
    QString name;   // "✦ " for a shiny variant, then the catalogue name (nothing when missing)
    bool selected;  // on the trips page only: a member of the party
    bool typeMatch; // on the trips page only: the species shares a type with the destination
};
// Selection and type marks belong to the trips page: `tripsPage` false leaves them off.
QList<PickerCell> pickerCells(const PokemonStore& store, const QList<PokemonIdentity>& offered,
                              bool tripsPage, const QList<PokemonIdentity>& party,
                              PokemonBiome destination);

} // namespace PokemonTrips
} // namespace nimbrel
