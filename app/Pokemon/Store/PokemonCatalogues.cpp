/*
 * Decodes the two catalogues, either at once or ahead of time on a worker thread. preload and take
 * share one pending future, which holds the early result until take collects it.
 */
#include "app/Pokemon/Store/PokemonCatalogues.h"

#include "app/Pokemon/Store/PokemonLog.h"
#include "app/Pokemon/Store/PokemonStore.h"

#include <future>
#include <optional>

namespace nimbrel {

PokemonCatalogues decodePokemonCatalogues(const QByteArray& species, const QByteArray& mega) {
    PokemonCatalogues out;
    // Each catalogue has a try of its own, so a failure in one leaves the other usable.
    try {
        out.species = decodeSpeciesCatalog(species);
    } catch (const std::exception&) {
        out.species.clear();
        qCWarning(lcPokemon, "⚠️ Pokemon: the species catalogue does not decode");
    }
    try {
        out.mega = decodeMegaCatalog(mega);
    } catch (const std::exception&) {
        out.mega.clear();
        qCWarning(lcPokemon, "⚠️ Pokemon: the mega-stone catalogue does not decode");
    }
    return out;
}

namespace bundledPokemonCatalogues {

namespace {
PokemonCatalogues decodeBundled() {
    return decodePokemonCatalogues(PokemonStore::bundledCatalog(),
                                   PokemonStore::bundledMegaCatalog());
}

std::optional<std::future<PokemonCatalogues>>& pending() {
    static std::optional<std::future<PokemonCatalogues>> future;
    return future;
}
} // namespace

void preload() {
    auto& future = pending();
    if (future)
        return;
    // Resources and the decoders are plain data: nothing here belongs to a thread.
    future = std::async(std::launch::async, decodeBundled);
}

PokemonCatalogues take() {
    auto& future = pending();
    // get() waits for the worker and uses the future up. A later take finds it no longer valid and
    // decodes again, while preload still sees the optional filled and starts nothing new.
    if (future && future->valid())
        return future->get();
    return decodeBundled();
}

} // namespace bundledPokemonCatalogues

} // namespace nimbrel
