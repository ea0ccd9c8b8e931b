import QtQuick
import Nimbrel.Localization
import Nimbrel.Pokemon

// The incubator's egg; a ready egg wobbles unless motion is reduced.
PokemonEggDrawing {
    implicitWidth: 43
    implicitHeight: 53
    Accessible.role: Accessible.Graphic
    Accessible.name: Loc.t("pokemon.journey.incubator")
}
