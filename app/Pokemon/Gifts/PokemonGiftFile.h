#pragma once

#include "PokemonKit/PokemonErrors.h"
#include "PokemonKit/PokemonGifts.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace nimbrel::giftfile {

// A gift file is a few hundred bytes; anything larger is not one of ours.
inline constexpr qint64 kMaxBytes = 16'384;
inline constexpr const char* kExtension = "pokegift";
inline constexpr const char* kMimeType = "application/vnd.nimbrel.pokemon-gift+json";
inline constexpr const char* kOutboxFolder = "GiftOutbox";

// The bytes of a gift file someone handed us: only a regular file (never a folder, a device
// or a pipe, which could block the reader) of at most kMaxBytes. Opened without blocking and
// checked on the open handle, so the file cannot be swapped between the check and the read.
std::optional<QByteArray> readStrict(const QString& path);

// "pokemon-25-<GIFT ID IN UPPER CASE>.pokegift"
QString fileName(const PokemonGift& gift);

// The key of a refusal's text in the text tables.
QString errorKey(PokemonGiftError::Code code);
// The user text of a refusal, in the interface language.
QString errorText(PokemonGiftError::Code code);

} // namespace nimbrel::giftfile
