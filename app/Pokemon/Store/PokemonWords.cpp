/*
 * Builds a text as either a key with arguments or a fixed string, and resolves the key at each
 * text() call.
 */
#include "app/Pokemon/Store/PokemonWords.h"

#include "app/Localization/L10n.h"

#include <QList>

namespace nimbrel {

PokemonWords PokemonWords::of(QString key, QStringList args) {
    PokemonWords words;
    words.m_key = std::move(key);
    words.m_args = std::move(args);
    return words;
}

PokemonWords PokemonWords::fixed(QString text) {
    PokemonWords words;
    words.m_fixed = std::move(text);
    return words;
}

QString PokemonWords::text() const {
    // An empty key marks the fixed form, so a default-constructed value reads as an empty string.
    if (m_key.isEmpty())
        return m_fixed;
    QList<TextArg> args;
    args.reserve(m_args.size());
    for (const QString& arg : m_args)
        args.append(TextArg(arg));
    return L(m_key, std::span<const TextArg>(args.constData(), size_t(args.size())));
}

} // namespace nimbrel
