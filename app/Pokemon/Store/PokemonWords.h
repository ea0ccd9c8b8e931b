#pragma once

#include <QString>
#include <QStringList>

namespace nimbrel {

// What a notice or an error of the game says. Kept as a key of the text tables with its
// arguments and looked up at every read, so a notice still on screen reads in the interface
// language also after the language changed. A fixed text stands as it is in every language.
class PokemonWords {
public:
    // The key's text with its placeholders filled by `args` (texts the same in every
    // language: names, numbers, codes).
    static PokemonWords of(QString key, QStringList args = {});
    static PokemonWords fixed(QString text);

    QString text() const;

    bool operator==(const PokemonWords&) const = default;

private:
    QString m_key;
    QStringList m_args;
    QString m_fixed;
};

} // namespace nimbrel
