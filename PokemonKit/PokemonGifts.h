#pragma once

#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonErrors.h"
#include "PokemonKit/PokemonJson.h"
#include "PokemonKit/PokemonRandom.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace nimbrel {

// One gift of a variant from one player to another; never changes once made.
struct PokemonGift {
    qint64 formatVersion = 1; // 1 is the only version made or accepted
    QUuid id;
    QString sender;    // canonical player code
    QString recipient; // canonical player code
    PokemonIdentity pokemon;
    PokemonDate createdAt;

    PokemonGift() = default;
    // A new gift of format 1 with a new identifier. Callers pass canonical codes.
    PokemonGift(const QString& sender, const QString& recipient, const PokemonIdentity& pokemon,
                PokemonDate now, UuidSource& uuids);

    // The gift itself when it is well formed: format 1, two different codes that are both
    // canonical, a finite creation time and a species of the catalogue (the shiny flag is not
    // checked). Otherwise throws PokemonGiftError with the code invalidFile.
    PokemonGift validated(const PokemonCatalog& catalog) const;

    // The gift document. Decoding requires all six keys with their types (other keys are
    // ignored) and throws PokemonDecodingError otherwise; encoding is compact with sorted keys.
    static PokemonGift decode(const QByteArray& json);
    QByteArray encode() const;
    static PokemonGift fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;

    bool operator==(const PokemonGift&) const = default;
};

// The gift ledger of one player.
struct PokemonGifting {
    QString playerCode; // canonical; set when the ledger is made and never changed
    QList<PokemonGift> sent;
    QList<PokemonGift> received;

    // A ledger with a fresh player code: a new UUID's text without its dashes, cut to 16
    // digits and normalised.
    static PokemonGifting newLedger(UuidSource& uuids);

    // The canonical player code "PK-XXXX-XXXX-XXXX-XXXX" of what a user typed: white space
    // trimmed at both ends, upper-cased, every "-" removed, one leading "PK" dropped; the rest
    // must be exactly 16 hexadecimal digits. Nothing for anything else.
    static std::optional<QString> normalizedCode(const QString& text);

    static PokemonGifting fromJson(const pokemonjson::Value& value);
    pokemonjson::Value toJson() const;

    bool operator==(const PokemonGifting&) const = default;
};

} // namespace nimbrel
