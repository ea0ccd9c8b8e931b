// What the gift sheet shows, derived from the record each time it is read: its texts in the
// interface language, the spare variants, the previewed gift and the outbox.
#include "app/Localization/L10n.h"
#include "app/Pokemon/PokemonGiftFile.h"
#include "app/Pokemon/PokemonStore.h"

#include <algorithm>

namespace nimbrel {

namespace {
// The key is only the last part: "remaining" looks up "pokemonViews.gift.remaining".
QString text(const char* key, std::initializer_list<TextArg> args = {}) {
    return L(QStringLiteral("pokemonViews.gift.") + QLatin1String(key), args);
}
QString displayName(const PokemonStore& store, const PokemonIdentity& pokemon) {
    // A species the store does not know gets a general name, so a gift of it can still be listed.
    const PokemonSpecies* s = store.species(pokemon.speciesID);
    return s ? s->name : QStringLiteral("Pokémon");
}
// The variants of the catch records with a copy to spare, in catch-record order.
QList<PokemonIdentity> spareVariants(const PokemonProgress& progress) {
    QList<PokemonIdentity> out;
    for (const PokemonCatch& c : progress.caught) {
        // Two copies are needed because one has to stay. The contains check lists a variant once
        // however often it was caught: records A, B, A, with two of A owned and one of B, give
        // just A.
        if (progress.ownedCount(c.pokemon) >= 2 && !out.contains(c.pokemon))
            out.append(c.pokemon);
    }
    return out;
}
// The initial selection, the spare entries, the pending gift and the outbox rows all start from
// this map, so these two keys read the same in each.
QVariantMap variantMap(const PokemonIdentity& pokemon) {
    return {{QStringLiteral("speciesID"), int(pokemon.speciesID)},
            {QStringLiteral("shiny"), pokemon.shiny}};
}
} // namespace

// An explicit page of 0 or more wins. Otherwise a pending gift opens page 1 even when a Pokémon
// was chosen for gifting; page 0 comes up by itself only for such a choice without a pending gift.
int PokemonStore::giftInitialPage(int initialPage) const {
    if (initialPage >= 0)
        return initialPage;
    if (m_pendingGift)
        return 1;
    return m_giftingPokemon ? 0 : 1;
}

// The Pokémon chosen for gifting comes first, without a check here that it has a spare. Otherwise
// this takes the first spare in catch-record order, which need not be the first entry of the list
// giftSheet sorts by species. With nothing to spare the map is empty.
QVariantMap PokemonStore::giftInitialSelection() const {
    if (m_giftingPokemon)
        return variantMap(*m_giftingPokemon);
    const QList<PokemonIdentity> spares = spareVariants(m_progress);
    return spares.isEmpty() ? QVariantMap() : variantMap(spares.first());
}

QVariantMap PokemonStore::giftSelection(int speciesID, bool shiny) const {
    const PokemonIdentity pokemon{speciesID, shiny};
    // The copies left to give once one is kept: 3 owned leaves 2, and 0 owned would be -1, so it
    // is raised to 0.
    const qint64 remaining = std::max<qint64>(0, m_progress.ownedCount(pokemon) - 1);
    return {{QStringLiteral("remaining"), text("remaining", {remaining})},
            {QStringLiteral("owned"), int(m_progress.ownedCount(pokemon))}};
}

bool PokemonStore::canCreateGift(int speciesID, bool shiny, const QString& recipient) const {
    if (!m_enabled || m_progress.ownedCount({speciesID, shiny}) < 2)
        return false;
    // The input is normalized before it is compared, so the player's own code is refused in any
    // spelling that normalizes to it. Input that is no code at all gives no value and so returns
    // false.
    const std::optional<QString> code = PokemonGifting::normalizedCode(recipient);
    return code && *code != m_progress.gifts.playerCode;
}

QVariantMap PokemonStore::giftSheet() const {
    const PokemonProgress& p = m_progress;
    QVariantMap out;
    // The sheet's own words: each under the name the view reads, from the key of that name.
    auto words = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            out.insert(QString::fromLatin1(key), text(key));
    };
    out.insert(QStringLiteral("back"), L(QStringLiteral("pokemon.back")));
    words({"title", "yourCode", "copy", "give", "receive", "enableHint"});
    out.insert(QStringLiteral("playerCode"), p.gifts.playerCode);
    out.insert(QStringLiteral("outbox"), text("outbox", {p.gifts.sent.size()}));
    out.insert(QStringLiteral("enabled"), m_enabled);
    out.insert(QStringLiteral("trustHelp"), L(QStringLiteral("pokemonGifts.trusted")));

    // Give page.
    out.insert(QStringLiteral("noSpare"), giftfile::errorText(PokemonGiftError::Code::noSpare));
    words({"askCode", "spareTitle", "recipientPlaceholder", "variantKept", "deductNote", "create"});
    QList<PokemonIdentity> spares = spareVariants(p);
    // Only the species is compared; the stable sort keeps the plain and shiny variants of one
    // species in catch-record order. Shiny 25, plain 1, plain 25 becomes plain 1, shiny 25, plain
    // 25.
    std::stable_sort(spares.begin(), spares.end(),
                     [](const PokemonIdentity& a, const PokemonIdentity& b) {
                         return a.speciesID < b.speciesID;
                     });
    QVariantList spareList;
    for (const PokemonIdentity& pokemon : spares) {
        QVariantMap entry = variantMap(pokemon);
        QString label = displayName(*this, pokemon);
        if (pokemon.shiny)
            label += QStringLiteral(" ✦ Shiny");
        // Three copies of a shiny variant read as the name followed by " ✦ Shiny · ×3".
        label += QStringLiteral(" · ×") + QString::number(p.ownedCount(pokemon));
        entry.insert(QStringLiteral("text"), label);
        spareList.append(entry);
    }
    out.insert(QStringLiteral("spares"), spareList);

    // Receive page.
    words({"open", "receiveHint", "accept"});
    // The "pending" entry exists only when this flag is true, so the view has to test the flag
    // before it reads the entry.
    out.insert(QStringLiteral("hasPending"), m_pendingGift.has_value());
    if (m_pendingGift) {
        const PokemonGift& g = *m_pendingGift;
        QVariantMap pending = variantMap(g.pokemon);
        QString name = displayName(*this, g.pokemon);
        if (g.pokemon.shiny)
            name += QStringLiteral(" ✦ Shiny");
        pending.insert(QStringLiteral("name"), name);
        pending.insert(QStringLiteral("from"), text("from", {g.sender}));
        // No issue means the gift can be received, and the view gets an empty string for it. With
        // the game switched off that string can be empty while canAccept is still false.
        const std::optional<QString> issue = receiveIssue(g);
        pending.insert(QStringLiteral("issue"), issue.value_or(QString()));
        pending.insert(QStringLiteral("canAccept"), m_enabled && !issue);
        out.insert(QStringLiteral("pending"), pending);
    }
    // With nothing received the line is empty instead of a sentence about zero gifts.
    const qsizetype received = p.gifts.received.size();
    out.insert(QStringLiteral("receivedLine"),
               received == 0
                   ? QString()
                   : Lplural(QStringLiteral("pokemonViews.gift.receivedCount"), double(received)));

    // Outbox page, newest first.
    words({"noneSent", "saveFile", "showInFolder"});
    QVariantList sent;
    // Walking backwards gives the newest first only as long as gifts are stored in the order they
    // were sent.
    for (auto it = p.gifts.sent.crbegin(); it != p.gifts.sent.crend(); ++it) {
        QVariantMap row = variantMap(it->pokemon);
        QString name = displayName(*this, it->pokemon);
        if (it->pokemon.shiny)
            name += QStringLiteral(" ✦");
        // The same form of the UUID as in giftfile::fileName, so a row's id matches the one in its
        // file name.
        row.insert(QStringLiteral("id"), it->id.toString(QUuid::WithoutBraces).toUpper());
        row.insert(QStringLiteral("name"), name);
        row.insert(QStringLiteral("recipient"), it->recipient);
        sent.append(row);
    }
    out.insert(QStringLiteral("sent"), sent);
    return out;
}

} // namespace nimbrel
