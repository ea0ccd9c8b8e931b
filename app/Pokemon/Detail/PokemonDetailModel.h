#pragma once

#include "PokemonKit/PokemonSpecies.h"
#include "app/Pokemon/Detail/PokemonDetailValues.h"
#include "app/Pokemon/Detail/PokemonShareCard.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// The species detail sheet of one variant: what each section shows (derived from the store
// whenever it publishes), its actions (give, share, pin, buddy, evolve, mega) and the open
// share card, the sheet's one piece of state.
class PokemonDetailModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The variant shown: {speciesID, shiny}.
    Q_PROPERTY(QVariant pokemon READ pokemon WRITE setPokemon NOTIFY pokemonChanged)
    // The same variant's number and shininess, typed, for the view.
    Q_PROPERTY(int speciesID READ speciesID NOTIFY pokemonChanged)
    Q_PROPERTY(bool shiny READ shiny NOTIFY pokemonChanged)
    Q_PROPERTY(nimbrel::PokemonDetailSheet view READ view NOTIFY changed)
    Q_PROPERTY(bool sharing READ sharing NOTIFY shareChanged)
    Q_PROPERTY(nimbrel::PokemonDetailShare share READ shareView NOTIFY shareChanged)

public:
    explicit PokemonDetailModel(QObject* parent = nullptr);

    QVariant pokemon() const;
    void setPokemon(const QVariant& pokemon);
    const PokemonIdentity& identity() const { return m_pokemon; }
    void setIdentity(const PokemonIdentity& pokemon);
    int speciesID() const { return int(m_pokemon.speciesID); }
    bool shiny() const { return m_pokemon.shiny; }

    PokemonDetailSheet view() const;

    // The detail came on screen: the adventure catches up with the clock.
    Q_INVOKABLE void appear();
    // Opens the gift sheet on this variant.
    Q_INVOKABLE void give();
    // Pins this species as the hunting target, or unpins it.
    Q_INVOKABLE void togglePin();
    Q_INVOKABLE void makeBuddy();
    Q_INVOKABLE void evolve(int targetID);
    // Activates the stone's form, or reverts to the normal form when it is the active one.
    Q_INVOKABLE void toggleMega(const QString& stoneID);

    // The share card preview.
    Q_INVOKABLE void openShare();
    Q_INVOKABLE void closeShare();
    Q_INVOKABLE void copyShareImage();
    Q_INVOKABLE void saveShareImage(const QUrl& destination);
    bool sharing() const { return m_share.has_value(); }
    const std::optional<PokemonShareAsset>& shareAsset() const { return m_share; }
    PokemonDetailShare shareView() const;
    // The notice under the card after a copy or a save, in the interface language.
    std::optional<QString> shareNotice() const;

signals:
    void pokemonChanged();
    void shareChanged();

private:
    void followLanguage();

    PokemonIdentity m_pokemon;
    std::optional<PokemonShareAsset> m_share;
    const char* m_shareNotice = nullptr; // the notice's key in pokemonViews.share
};

} // namespace nimbrel
