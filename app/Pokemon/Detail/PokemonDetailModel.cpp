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

PokemonDetailModel::PokemonDetailModel(QObject* parent) : QObject(parent) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonDetailModel::followLanguage);
}

void PokemonDetailModel::followLanguage() {
    emit changed();
    if (!m_share)
        return;
    // The open card is drawn again with its words in the new language; the notice under it
    // is looked up at each read.
    if (m_store) {
        if (std::optional<PokemonShareAsset> redrawn = m_store->makeShareAsset(m_pokemon))
            m_share = std::move(redrawn);
    }
    emit shareChanged();
}

std::optional<QString> PokemonDetailModel::shareNotice() const {
    return m_shareNotice ? std::optional<QString>(text(m_shareNotice)) : std::nullopt;
}

void PokemonDetailModel::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &PokemonStore::progressChanged, this, &PokemonDetailModel::changed);
    emit storeChanged();
    emit changed();
}

QVariant PokemonDetailModel::pokemon() const {
    return QVariantMap{{QStringLiteral("speciesID"), int(m_pokemon.speciesID)},
                       {QStringLiteral("shiny"), m_pokemon.shiny}};
}

void PokemonDetailModel::setPokemon(const QVariant& pokemon) {
    const QVariantMap map = pokemon.toMap();
    setIdentity({map.value(QStringLiteral("speciesID")).toLongLong(),
                 map.value(QStringLiteral("shiny")).toBool()});
}

void PokemonDetailModel::setIdentity(const PokemonIdentity& pokemon) {
    if (m_pokemon == pokemon)
        return;
    m_pokemon = pokemon;
    // Another variant closes an open share card.
    if (m_share) {
        m_share.reset();
        m_shareNotice = nullptr;
        emit shareChanged();
    }
    emit pokemonChanged();
    emit changed();
}

void PokemonDetailModel::appear() {
    if (m_store)
        m_store->refreshAdventure(m_store->now());
}

void PokemonDetailModel::give() {
    if (!m_store)
        return;
    m_store->setGiftingIdentity(m_pokemon);
    m_store->setShowingGifts(true);
}

void PokemonDetailModel::togglePin() {
    if (!m_store || !m_store->playable())
        return;
    const bool pinned = m_store->progress().expansion.target == m_pokemon.speciesID;
    const qint64 id = m_pokemon.speciesID;
    const PokemonCatalog& catalog = m_store->catalog();
    m_store->commit([&](PokemonProgress& p) {
        return p.pinTarget(pinned ? std::nullopt : std::optional<qint64>(id), catalog);
    });
}

void PokemonDetailModel::makeBuddy() {
    if (!m_store || !m_store->playable())
        return;
    const PokemonDate now = m_store->now();
    const PokemonIdentity pokemon = m_pokemon;
    m_store->commit([&](PokemonProgress& p) { return p.chooseBuddy(pokemon, now); });
}

void PokemonDetailModel::evolve(int targetID) {
    if (!m_store)
        return;
    if (const PokemonSpecies* target = m_store->species(targetID)) {
        const PokemonSpecies copy = *target;
        m_store->evolvePokemon(m_pokemon, copy);
    }
}

void PokemonDetailModel::toggleMega(const QString& stoneID) {
    if (!m_store)
        return;
    const std::optional<PokemonMegaStone> active = m_store->megaForm(m_pokemon);
    if (active && active->id == stoneID) {
        m_store->setMega(m_pokemon, std::nullopt);
        return;
    }
    for (const PokemonMegaStone& stone : m_store->megaCatalog()) {
        if (stone.id == stoneID) {
            m_store->setMega(m_pokemon, stone);
            return;
        }
    }
}

void PokemonDetailModel::openShare() {
    if (!m_store)
        return;
    m_share = m_store->makeShareAsset(m_pokemon);
    m_shareNotice = nullptr;
    if (!m_share)
        m_store->setErrorMessage(PokemonWords::of(QStringLiteral("pokemonViews.share.cardFailed")));
    emit shareChanged();
}

void PokemonDetailModel::closeShare() {
    m_share.reset();
    m_shareNotice = nullptr;
    emit shareChanged();
}

void PokemonDetailModel::copyShareImage() {
    if (!m_share || !m_store)
        return;
    bool copied = false;
    if (const auto& copy = m_store->desktopHooks().copyImage) {
        copied = copy(m_share->image);
    } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setImage(m_share->image);
        copied = true;
    }
    m_shareNotice = copied ? "copied" : "copyFailed";
    emit shareChanged();
}

void PokemonDetailModel::saveShareImage(const QUrl& destination) {
    if (!m_share || !destination.isLocalFile())
        return;
    const auto written = writeFileAtomically(destination.toLocalFile(), m_share->png);
    if (!written.ok)
        qCWarning(lcPokemon, "⚠️ Pokemon: share card not saved (%s)",
                  qPrintable(describe(written)));
    m_shareNotice = written.ok ? "saved" : "saveFailed";
    emit shareChanged();
}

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
