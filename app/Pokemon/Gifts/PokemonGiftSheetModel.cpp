// What the gift sheet shows, derived from the record each time it is read: its texts in the
// interface language, the spare variants, the previewed gift and the outbox.
#include "app/Pokemon/Gifts/PokemonGiftSheetModel.h"

#include "app/Localization/L10n.h"
#include "app/Pokemon/Gifts/PokemonGiftFile.h"

#include <algorithm>

namespace nimbrel {

namespace {
// Looks up one of the sheet's texts by its short key: "title" becomes "pokemonViews.gift.title".
QString text(const char* key, std::initializer_list<TextArg> args = {}) {
    return L(QStringLiteral("pokemonViews.gift.") + QLatin1String(key), args);
}
QString displayName(const PokemonStore& store, const PokemonIdentity& pokemon) {
    const PokemonSpecies* s = store.species(pokemon.speciesID);
    return s ? s->name : QStringLiteral("Pokémon");
}
// The variants of the catch records with a copy to spare, in catch-record order.
QList<PokemonIdentity> spareVariants(const PokemonProgress& progress) {
    QList<PokemonIdentity> out;
    for (const PokemonCatch& c : progress.caught) {
        // The contains check lists a variant once, at the place of its first catch record: records
        // A, B, A with two copies of A and one of B give just A.
        if (progress.ownedCount(c.pokemon) >= 2 && !out.contains(c.pokemon))
            out.append(c.pokemon);
    }
    return out;
}
// Leaves text empty; only giftSheet fills it in for the spares. As == compares text too, a variant
// from giftInitialSelection does not equal its entry in the spares list.
PokemonGiftVariant variantOf(const PokemonIdentity& pokemon) {
    PokemonGiftVariant out;
    out.exists = true;
    out.speciesID = int(pokemon.speciesID);
    out.shiny = pokemon.shiny;
    return out;
}
} // namespace

int giftInitialPage(const PokemonStore& store, int initialPage) {
    // A negative page means that none was asked for. Page 0 is Give and page 1 is Receive.
    if (initialPage >= 0)
        return initialPage;
    if (store.pendingGift())
        return 1;
    return store.giftingIdentity() ? 0 : 1;
}

PokemonGiftVariant giftInitialSelection(const PokemonStore& store) {
    if (const std::optional<PokemonIdentity>& chosen = store.giftingIdentity())
        return variantOf(*chosen);
    // These spares are not sorted, unlike those of giftSheet: with species 25 caught before
    // species 4, this picks 25 although the sheet lists 4 first.
    const QList<PokemonIdentity> spares = spareVariants(store.progress());
    return spares.isEmpty() ? PokemonGiftVariant() : variantOf(spares.first());
}

PokemonGiftSelection giftSelection(const PokemonStore& store, const PokemonIdentity& pokemon) {
    const qint64 owned = store.progress().ownedCount(pokemon);
    // One copy is given away, so 3 owned leave 2. The clamp keeps a variant that is not owned at 0
    // instead of -1.
    const qint64 remaining = std::max<qint64>(0, owned - 1);
    return {text("remaining", {remaining}), int(owned)};
}

bool canCreateGift(const PokemonStore& store, const PokemonIdentity& pokemon,
                   const QString& recipient) {
    const PokemonProgress& p = store.progress();
    // Two copies are the minimum, so that one stays with the player after the gift; spareVariants
    // uses the same limit.
    if (!store.enabled() || p.ownedCount(pokemon) < 2)
        return false;
    // The typed code is normalised before it is compared, so the player's own code is recognised
    // in any spelling that normalises to it. No result means that the code is not valid.
    const std::optional<QString> code = PokemonGifting::normalizedCode(recipient);
    return code && *code != p.gifts.playerCode;
}

PokemonGiftSheet giftSheet(const PokemonStore& store) {
    const PokemonProgress& p = store.progress();
    PokemonGiftSheet out;
    // The sheet's own words: each from the key of its member's name.
    using Words = std::initializer_list<std::pair<QString PokemonGiftSheet::*, const char*>>;
    // Each pair joins a pointer to a string member with its key, so a new text needs the member
    // and one more pair here.
    auto words = [&](Words fields) {
        for (const auto& [member, key] : fields)
            out.*member = text(key);
    };
    using S = PokemonGiftSheet;
    out.back = L(QStringLiteral("pokemon.back"));
    words({{&S::title, "title"},
           {&S::yourCode, "yourCode"},
           {&S::copy, "copy"},
           {&S::give, "give"},
           {&S::receive, "receive"},
           {&S::enableHint, "enableHint"}});
    out.playerCode = p.gifts.playerCode;
    out.outbox = text("outbox", {p.gifts.sent.size()});
    out.enabled = store.enabled();
    out.trustHelp = L(QStringLiteral("pokemonGifts.trusted"));

    // Give page.
    out.noSpare = giftfile::errorText(PokemonGiftError::Code::noSpare);
    words({{&S::askCode, "askCode"},
           {&S::spareTitle, "spareTitle"},
           {&S::recipientPlaceholder, "recipientPlaceholder"},
           {&S::variantKept, "variantKept"},
           {&S::deductNote, "deductNote"},
           {&S::create, "create"}});
    QList<PokemonIdentity> spares = spareVariants(p);
    // Only the species number is compared, and the stable sort keeps catch order within a species:
    // shiny 25, 4, plain 25 becomes 4, shiny 25, plain 25.
    std::stable_sort(spares.begin(), spares.end(),
                     [](const PokemonIdentity& a, const PokemonIdentity& b) {
                         return a.speciesID < b.speciesID;
                     });
    for (const PokemonIdentity& pokemon : spares) {
        PokemonGiftVariant entry = variantOf(pokemon);
        entry.text = displayName(store, pokemon);
        if (pokemon.shiny)
            entry.text += QStringLiteral(" ✦ Shiny");
        entry.text += QStringLiteral(" · ×") + QString::number(p.ownedCount(pokemon));
        out.spares.append(entry);
    }

    // Receive page.
    words({{&S::open, "open"}, {&S::receiveHint, "receiveHint"}, {&S::accept, "accept"}});
    out.hasPending = store.pendingGift().has_value();
    if (const std::optional<PokemonGift>& pending = store.pendingGift()) {
        const PokemonGift& g = *pending;
        out.pending.speciesID = int(g.pokemon.speciesID);
        out.pending.shiny = g.pokemon.shiny;
        out.pending.name = displayName(store, g.pokemon);
        if (g.pokemon.shiny)
            out.pending.name += QStringLiteral(" ✦ Shiny");
        out.pending.from = text("from", {g.sender});
        // No issue means that the store sees nothing against this gift. The game being switched
        // off still blocks canAccept on its own, whatever the issue says.
        const std::optional<QString> issue = store.receiveIssue(g);
        out.pending.issue = issue.value_or(QString());
        out.pending.canAccept = store.enabled() && !issue;
    }
    const qsizetype received = p.gifts.received.size();
    out.receivedLine = received == 0 ? QString()
                                     : Lplural(QStringLiteral("pokemonViews.gift.receivedCount"),
                                               double(received));

    // Outbox page, newest first.
    words({{&S::noneSent, "noneSent"},
           {&S::saveFile, "saveFile"},
           {&S::showInFolder, "showInFolder"}});
    // The record is walked backwards, so its last entry becomes the first row: A, B, C is shown as
    // C, B, A.
    for (auto it = p.gifts.sent.crbegin(); it != p.gifts.sent.crend(); ++it) {
        PokemonGiftSent row;
        row.speciesID = int(it->pokemon.speciesID);
        row.shiny = it->pokemon.shiny;
        row.id = it->id.toString(QUuid::WithoutBraces).toUpper();
        row.name = displayName(store, it->pokemon);
        // Outbox rows carry the mark alone, without the word that spares and the pending gift add.
        if (it->pokemon.shiny)
            row.name += QStringLiteral(" ✦");
        row.recipient = it->recipient;
        row.fileName = giftfile::fileName(*it);
        out.sent.append(row);
    }
    return out;
}

// These are the store's signals for what giftSheet reads: the record, the pending gift and the
// switch. A new store input in giftSheet needs its signal here, or info would go stale.
PokemonGiftSheetModel::PokemonGiftSheetModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged, &PokemonStore::pendingGiftChanged,
                             &PokemonStore::enabledChanged},
                            parent) {}

PokemonGiftSheet PokemonGiftSheetModel::info() const {
    // Without a store the default sheet is returned, with empty texts and enabled left true.
    return store() ? giftSheet(*store()) : PokemonGiftSheet();
}

PokemonGiftVariant PokemonGiftSheetModel::initialSelection() const {
    return store() ? giftInitialSelection(*store()) : PokemonGiftVariant();
}

int PokemonGiftSheetModel::initialPage(int initialPage) const {
    return store() ? giftInitialPage(*store(), initialPage) : 1;
}

PokemonGiftSelection PokemonGiftSheetModel::selection(int speciesID, bool shiny) const {
    return store() ? giftSelection(*store(), {speciesID, shiny}) : PokemonGiftSelection();
}

bool PokemonGiftSheetModel::canCreate(int speciesID, bool shiny, const QString& recipient) const {
    // The store is tested first, so canCreateGift is not reached with a null one.
    return store() && canCreateGift(*store(), {speciesID, shiny}, recipient);
}

} // namespace nimbrel
