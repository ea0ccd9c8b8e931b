/*
 * Makes and checks gifts, turns player codes into one canonical form, and converts gifts and the
 * ledger to and from JSON. Reading a gift tests only its keys and their types, so a decoded gift
 * still has to go through validated before its content is relied on. The same normalizedCode
 * serves typed codes, fresh ledgers and the test for canonical form, so these cannot drift apart.
 * The ledger stores its gifts through their own conversions, so a change to the gift format also
 * changes the save.
 */
#include "PokemonKit/PokemonGifts.h"

#include "PokemonKit/PokemonCoding.h"

namespace nimbrel {

using namespace pokemonjson;

// The results are string literals, so nothing is allocated and the pointer outlives the exception.
// With no default label, a compiler can warn when a new code lacks a case.
const char* PokemonGiftError::what() const noexcept {
    switch (m_code) {
    case Code::invalidFile:
        return "invalidFile";
    case Code::wrongRecipient:
        return "wrongRecipient";
    case Code::ownGift:
        return "ownGift";
    case Code::alreadyReceived:
        return "alreadyReceived";
    case Code::generationLocked:
        return "generationLocked";
    case Code::noSpare:
        return "noSpare";
    case Code::invalidRecipient:
        return "invalidRecipient";
    case Code::storageFull:
        return "storageFull";
    }
    return "PokemonGiftError";
}

// formatVersion keeps its default of 1. Nothing is checked here; that is left to the caller or to
// validated.
PokemonGift::PokemonGift(const QString& sender, const QString& recipient,
                         const PokemonIdentity& pokemon, PokemonDate now, UuidSource& uuids)
    : id(uuids.next()), sender(sender), recipient(recipient), pokemon(pokemon), createdAt(now) {}

PokemonGift PokemonGift::validated(const PokemonCatalog& catalog) const {
    auto isCanonical = [](const QString& code) {
        const auto normal = PokemonGifting::normalizedCode(code);
        return normal && *normal == code;
    };
    if (formatVersion != 1 || sender == recipient || !isCanonical(sender) ||
        !isCanonical(recipient) || !createdAt.isFinite() ||
        !findSpecies(catalog, pokemon.speciesID))
        throw PokemonGiftError(PokemonGiftError::Code::invalidFile);
    return *this;
}

// A gift of another format version, or with a code that is not canonical, is still read here;
// validated is what refuses it.
PokemonGift PokemonGift::fromJson(const Value& value) {
    const ObjectReader r(value);
    PokemonGift g;
    g.formatVersion = r.integer(QStringLiteral("formatVersion"));
    g.id = r.read(QStringLiteral("id"), readUuid);
    g.sender = r.string(QStringLiteral("sender"));
    g.recipient = r.string(QStringLiteral("recipient"));
    g.pokemon = r.read(QStringLiteral("pokemon"), PokemonIdentity::fromJson);
    g.createdAt = r.read(QStringLiteral("createdAt"), readDate);
    return g;
}

Value PokemonGift::toJson() const {
    Value out = Value::object();
    out.insert(QStringLiteral("formatVersion"), Value::integer(formatVersion));
    out.insert(QStringLiteral("id"), uuidValue(id));
    out.insert(QStringLiteral("sender"), Value::string(sender));
    out.insert(QStringLiteral("recipient"), Value::string(recipient));
    out.insert(QStringLiteral("pokemon"), pokemon.toJson());
    out.insert(QStringLiteral("createdAt"), dateValue(createdAt));
    return out;
}

PokemonGift PokemonGift::decode(const QByteArray& json) {
    return fromJson(parse(json));
}

// Sorted keys make the text independent of the order in which toJson inserts them.
QByteArray PokemonGift::encode() const {
    return serialize(toJson(), /*sortKeys=*/true);
}

PokemonGifting PokemonGifting::newLedger(UuidSource& uuids) {
    // The dashes go before the cut. Cutting first would leave only 14 digits of the usual dashed
    // form, and normalizedCode would refuse them.
    const QString digits = uuidText(uuids.next()).remove(u'-').left(16);
    PokemonGifting ledger;
    // A UUID's text is hexadecimal throughout, so this always yields a code.
    ledger.playerCode = normalizedCode(digits).value_or(QString());
    return ledger;
}

// Dashes are removed before the prefix test, so "PK-" and "PK" are treated alike. P and K are not
// hexadecimal digits, so dropping the prefix cannot eat into the code itself.
std::optional<QString> PokemonGifting::normalizedCode(const QString& text) {
    QString s = text.trimmed().toUpper();
    s.remove(u'-');
    if (s.startsWith(QStringLiteral("PK")))
        s.remove(0, 2);
    if (s.size() != 16)
        return std::nullopt;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // Explicit ranges admit ASCII only; QChar's own digit test would also accept digits of
        // other scripts.
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F')))
            return std::nullopt;
    }
    // For example, "0123456789abcdef" becomes "PK-0123-4567-89AB-CDEF".
    return QStringLiteral("PK-%1-%2-%3-%4")
        .arg(s.mid(0, 4), s.mid(4, 4), s.mid(8, 4), s.mid(12, 4));
}

// The player code is taken as it stands; validGifts tests whether it is canonical.
PokemonGifting PokemonGifting::fromJson(const Value& value) {
    const ObjectReader r(value);
    auto readGifts = [](const Value& v) {
        const auto items = readArray<PokemonGift>(v, PokemonGift::fromJson);
        return QList<PokemonGift>(items.begin(), items.end());
    };
    PokemonGifting g;
    g.playerCode = r.string(QStringLiteral("playerCode"));
    g.sent = r.read(QStringLiteral("sent"), readGifts);
    g.received = r.read(QStringLiteral("received"), readGifts);
    return g;
}

Value PokemonGifting::toJson() const {
    auto giftsValue = [](const QList<PokemonGift>& gifts) {
        Value out = Value::array();
        for (const PokemonGift& g : gifts)
            out.append(g.toJson());
        return out;
    };
    Value out = Value::object();
    out.insert(QStringLiteral("playerCode"), Value::string(playerCode));
    out.insert(QStringLiteral("sent"), giftsValue(sent));
    out.insert(QStringLiteral("received"), giftsValue(received));
    return out;
}

} // namespace nimbrel
