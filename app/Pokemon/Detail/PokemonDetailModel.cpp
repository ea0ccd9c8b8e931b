/*
 * Carries out the detail sheet's actions on the variant in `m_pokemon` and holds its open share
 * card. Game actions go through the store and do nothing without one; the sheet refreshes when the
 * store announces new progress. The card lives here instead: `m_share` is the drawn asset and
 * `m_shareNotice` the key of the line under it, and each change to them is followed by
 * `shareChanged`. Copying and saving need a card that `openShare` has made.
 */
#include "app/Pokemon/Detail/PokemonDetailModel.h"

#include "app/Localization/L10n.h"
#include "app/Pokemon/Detail/PokemonDetailLogic.h"
#include "app/Pokemon/Store/PokemonLog.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Storage/AtomicFile.h"

#include <QClipboard>
#include <QGuiApplication>

namespace nimbrel {

namespace {
QString text(const char* key) {
    return L(QStringLiteral("pokemonViews.share.") + QLatin1String(key));
}
} // namespace

PokemonDetailModel::PokemonDetailModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged}, parent) {
    // The ground announces `changed` at a new language first; the open card follows.
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonDetailModel::followLanguage);
}

void PokemonDetailModel::followLanguage() {
    if (!m_share)
        return;
    // The open card is drawn again with its words in the new language; the notice under it
    // is looked up at each read.
    if (store()) {
        // If the new drawing fails, the old card stays open; the signal below still goes out
        // because the labels and the notice change language too.
        if (std::optional<PokemonShareAsset> redrawn = store()->makeShareAsset(m_pokemon))
            m_share = std::move(redrawn);
    }
    emit shareChanged();
}

std::optional<QString> PokemonDetailModel::shareNotice() const {
    return m_shareNotice ? std::optional<QString>(text(m_shareNotice)) : std::nullopt;
}

QVariant PokemonDetailModel::pokemon() const {
    return QVariantMap{{QStringLiteral("speciesID"), int(m_pokemon.speciesID)},
                       {QStringLiteral("shiny"), m_pokemon.shiny}};
}

void PokemonDetailModel::setPokemon(const QVariant& pokemon) {
    const QVariantMap map = pokemon.toMap();
    // A missing key, or a value that is not a map, reads as species 0 and not shiny.
    setIdentity({map.value(QStringLiteral("speciesID")).toLongLong(),
                 map.value(QStringLiteral("shiny")).toBool()});
}

void PokemonDetailModel::setIdentity(const PokemonIdentity& pokemon) {
    if (m_pokemon == pokemon)
        return;
    m_pokemon = pokemon;
    // Another variant closes an open share card.
    if (m_share) {
        // Cleared before `pokemonChanged` goes out, so its listeners never find the previous
        // variant's card beside the new one.
        m_share.reset();
        m_shareNotice = nullptr;
        emit shareChanged();
    }
    emit pokemonChanged();
    // `view` is notified by `changed`, not by `pokemonChanged`, so both signals are needed.
    emit changed();
}

void PokemonDetailModel::appear() {
    if (store())
        store()->refreshAdventure(store()->now());
}

void PokemonDetailModel::give() {
    if (!store())
        return;
    store()->setGiftingIdentity(m_pokemon);
    store()->setShowingGifts(true);
}

void PokemonDetailModel::togglePin() {
    if (!store() || !store()->playable())
        return;
    // Compares species numbers only, so the shiny and the ordinary variant share one pin. If 25 is
    // pinned and shown, an empty target is passed on; otherwise 25 is.
    const bool pinned = store()->progress().expansion.target == m_pokemon.speciesID;
    const qint64 id = m_pokemon.speciesID;
    const PokemonCatalog& catalog = store()->catalog();
    store()->commit([&](PokemonProgress& p) {
        return p.pinTarget(pinned ? std::nullopt : std::optional<qint64>(id), catalog);
    });
}

void PokemonDetailModel::makeBuddy() {
    if (!store() || !store()->playable())
        return;
    const PokemonDate now = store()->now();
    const PokemonIdentity pokemon = m_pokemon;
    store()->commit([&](PokemonProgress& p) { return p.chooseBuddy(pokemon, now); });
}

void PokemonDetailModel::evolve(int targetID) {
    if (!store())
        return;
    if (const PokemonSpecies* target = store()->species(targetID)) {
        // The copy keeps the argument valid whatever the call does to the species list behind the
        // pointer. An unknown number never gets this far.
        const PokemonSpecies copy = *target;
        store()->evolvePokemon(m_pokemon, copy);
    }
}

// The active form is compared by stone id, so choosing the same stone again reverts it, and
// choosing another replaces it directly. An id that the mega catalogue lacks changes nothing.
void PokemonDetailModel::toggleMega(const QString& stoneID) {
    if (!store())
        return;
    const std::optional<PokemonMegaStone> active = store()->megaForm(m_pokemon);
    if (active && active->id == stoneID) {
        store()->setMega(m_pokemon, std::nullopt);
        return;
    }
    for (const PokemonMegaStone& stone : store()->megaCatalog()) {
        if (stone.id == stoneID) {
            store()->setMega(m_pokemon, stone);
            return;
        }
    }
}

// When no card can be made, the store gets the error message and `sharing` reads false; the signal
// goes out either way.
void PokemonDetailModel::openShare() {
    if (!store())
        return;
    m_share = store()->makeShareAsset(m_pokemon);
    m_shareNotice = nullptr;
    if (!m_share)
        store()->setErrorMessage(PokemonWords::of(QStringLiteral("pokemonViews.share.cardFailed")));
    emit shareChanged();
}

void PokemonDetailModel::closeShare() {
    m_share.reset();
    m_shareNotice = nullptr;
    emit shareChanged();
}

void PokemonDetailModel::copyShareImage() {
    if (!m_share || !store())
        return;
    bool copied = false;
    // A hook set by the desktop takes precedence and reports its own success. The clipboard's
    // setImage returns nothing, so that path counts as copied; with neither at hand the notice is
    // the failure one.
    if (const auto& copy = store()->desktopHooks().copyImage) {
        copied = copy(m_share->image);
    } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setImage(m_share->image);
        copied = true;
    }
    // The member keeps the bare pointer, so a notice key must be a string literal or live as long.
    m_shareNotice = copied ? "copied" : "copyFailed";
    emit shareChanged();
}

void PokemonDetailModel::saveShareImage(const QUrl& destination) {
    // An empty URL is not a local file either, so it leaves the card and its notice as they were.
    if (!m_share || !destination.isLocalFile())
        return;
    const auto written = writeFileAtomically(destination.toLocalFile(), m_share->png);
    if (!written.ok)
        qCWarning(lcPokemon, "⚠️ Pokemon: share card not saved (%s)",
                  qPrintable(describe(written)));
    m_shareNotice = written.ok ? "saved" : "saveFailed";
    emit shareChanged();
}

// Gives empty fields while no card is open. With one open, the general note fills the notice line
// until a copy or save sets a key.
PokemonDetailShare PokemonDetailModel::shareView() const {
    if (!m_share)
        return {};
    return {.title = text("title"),
            .cardTitle = m_share->title,
            .filename = m_share->filename,
            .copy = text("copy"),
            .save = text("save"),
            .notice = shareNotice().value_or(text("note"))};
}

} // namespace nimbrel
