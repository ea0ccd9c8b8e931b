/*
 * Turns 64-bit generator outputs into bounded integers and random identifiers, and converts
 * identifiers to and from text. Drawing advances the generator passed in, so the number and order
 * of reads here decide what later draws see.
 */
#include "PokemonKit/PokemonRandom.h"

namespace nimbrel {

std::uint64_t boundedDraw(PokemonRandomGenerator& random, std::uint64_t n) {
    if (n == 0)
        return 0;
    unsigned __int128 m = static_cast<unsigned __int128>(random.next()) * n;
    auto low = static_cast<std::uint64_t>(m);
    if (low < n) {
        // Unsigned wraparound makes 0 - n equal 2^64 - n, so t is 2^64 mod n, below n. For n = 3,
        // t is 1 and just low = 0 is drawn again.
        const std::uint64_t t = (0 - n) % n;
        while (low < t) {
            m = static_cast<unsigned __int128>(random.next()) * n;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

QUuid RandomUuidSource::next() {
    // Separate statements fix the order: the first output fills bytes 0 to 7, the second bytes 8
    // to 15.
    const std::uint64_t hi = m_random.next();
    const std::uint64_t lo = m_random.next();
    QByteArray bytes(16, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>(hi >> (56 - 8 * i));
        bytes[8 + i] = static_cast<char>(lo >> (56 - 8 * i));
    }
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(bytes);
}

QString uuidText(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

namespace {
bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
} // namespace

std::optional<QUuid> parseUuidText(const QString& text) {
    if (text.size() != 36)
        return std::nullopt;
    // The shape is checked first because QUuid::fromString takes looser forms too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != u'-' : !isHexDigit(c.unicode()))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

} // namespace nimbrel
