/*
 * Works out what the goal bar shows for the tracked album and hands it to the view as one map of
 * texts and flags. PokemonGoalBar::state makes the decisions from the record and the catalogue,
 * and view() puts them into words in the current language. The actions do not change the model
 * themselves: they pass a rule to the store through act(), and the store's progressChanged leads
 * back to bump(), which announces a new revision. A language change or a new store takes the same
 * way.
 */
#include "app/Pokemon/PokemonGoalBarModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/PokemonViewLogic.h"

#include <algorithm>

namespace nimbrel {

namespace {

bool vietnamese() {
    return currentAppLang() == AppLang::vi;
}

// The literals hold accented letters, so they are decoded as UTF-8.
QString pair(bool vi, const char* vietnameseText, const char* englishText) {
    return QString::fromUtf8(vi ? vietnameseText : englishText);
}

// A missing species of an open generation that the chosen terrain matches.
bool missingMatchesTerrain(const PokemonProgress& progress, PokemonAlbum album,
                           const PokemonCatalog& catalog) {
    // One match is enough: the callers need to know whether this terrain can bring the album
    // forward, not by how many species.
    const QList<PokemonSpecies> missing = progress.missingSpecies(album, catalog, true);
    return std::any_of(missing.begin(), missing.end(), [&](const PokemonSpecies& species) {
        return matches(progress.terrain, species);
    });
}

} // namespace

namespace PokemonGoalBar {

State state(const PokemonProgress& progress, const PokemonCatalog& catalog, bool vi) {
    State s;
    s.berries = progress.adventure.berries;
    s.album = progress.goals.trackedAlbum;
    // Without a tracked album only the berries are filled in; the other fields, the lure's
    // included, keep their defaults.
    if (!s.album)
        return s;
    const PokemonAlbum album = *s.album;
    s.caught = progress.albumCount(album);
    s.total = species(album).size();
    s.suggested = progress.suggestedTerrain(album, catalog);
    const bool matchHere = missingMatchesTerrain(progress, album, catalog);
    // The full album is tested first, so it cannot be reported as locked whatever suggestedTerrain
    // returns for it. Its reward is claimable until the album is in expansion.albums.
    if (s.caught == s.total) {
        s.status = PokemonGoalStatus::complete;
        s.claimable = !progress.expansion.albums.contains(album);
    } else if (!s.suggested) {
        // Species are missing but no terrain can be suggested for them, which the view words as a
        // need to open more generations.
        s.status = PokemonGoalStatus::unlock;
    } else {
        // With a matching species missing on the chosen terrain the player is already in a good
        // place, so no move is offered.
        s.status = matchHere ? PokemonGoalStatus::none : PokemonGoalStatus::goTo;
    }

    s.lure.running = progress.goals.lureRemaining > 0;
    if (s.lure.running) {
        // With 7 encounters left this reads "Lure: 7/10".
        s.lure.text = pair(vi, "Mồi: ", "Lure: ") + QString::number(progress.goals.lureRemaining) +
                      QStringLiteral("/10");
        // The targets come from the record's own lure, not from the album tracked here, so the
        // pause is decided apart from matchHere.
        if (progress.albumLureTargets(catalog).empty())
            s.lure.text += pair(vi, " · tạm dừng", " · paused");
    }
    // The price is 3 berries, and the terrain has to match a missing species: 2 berries disable
    // the button, and so do 3 berries on a terrain with nothing to find.
    s.lure.useEnabled = progress.adventure.berries >= 3 && matchHere;
    return s;
}

} // namespace PokemonGoalBar

PokemonGoalBarModel::PokemonGoalBarModel(QObject* parent) : QObject(parent) {
    // The texts are built in view() from the current language, so a language change has to make
    // the view read again although the record is the same.
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonGoalBarModel::bump);
}

void PokemonGoalBarModel::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    // Removes the old store's connections to this object; otherwise its changes would go on
    // bumping the revision after the switch.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &PokemonStore::progressChanged, this, &PokemonGoalBarModel::bump);
    // Sent after m_store and its connection are in place, so a handler that reads the model gets
    // the new store.
    emit storeChanged();
    bump();
}

QVariantMap PokemonGoalBarModel::view() const {
    // Without a store "tracked" is the only key, so the view must not count on the others.
    if (!m_store)
        return {{QStringLiteral("tracked"), false}};
    const bool vi = vietnamese();
    const PokemonGoalBar::State s =
        PokemonGoalBar::state(m_store->progress(), m_store->catalog(), vi);
    // Stays empty for none and goTo; the goTo case speaks through its button's title instead.
    QString statusText;
    switch (s.status) {
    case PokemonGoalStatus::complete:
        statusText = pair(vi, "Đã đủ bộ!", "Collection complete!");
        break;
    case PokemonGoalStatus::unlock:
        statusText = pair(vi, "Mở thêm Gen để hoàn thành bộ này",
                          "Unlock more generations to finish this album");
        break;
    case PokemonGoalStatus::none:
    case PokemonGoalStatus::goTo:
        break;
    }
    // goToTitle is filled whenever a terrain is suggested, even when the status is none, so
    // goToVisible decides whether the button shows.
    return {
        {QStringLiteral("tracked"), s.album.has_value()},
        {QStringLiteral("title"), s.album ? albumTitle(*s.album) : QString()},
        {QStringLiteral("count"),
         QString::number(s.caught) + QLatin1Char('/') + QString::number(s.total)},
        {QStringLiteral("prompt"),
         pair(vi, "Chọn một Album để theo dõi", "Track an album to get started")},
        {QStringLiteral("status"), int(s.status)},
        {QStringLiteral("statusText"), statusText},
        {QStringLiteral("complete"), s.status == PokemonGoalStatus::complete},
        {QStringLiteral("goToVisible"), s.status == PokemonGoalStatus::goTo},
        {QStringLiteral("claimVisible"), s.claimable},
        {QStringLiteral("claimTitle"), L(QStringLiteral("pokemon.journey.claim"))},
        {QStringLiteral("goToTitle"),
         s.suggested ? L(QStringLiteral("pokemonViews.goTo"), {terrainTitle(*s.suggested)})
                     : QString()},
        {QStringLiteral("lureRunning"), s.lure.running},
        {QStringLiteral("lureText"), s.lure.text},
        {QStringLiteral("lureHelp"),
         pair(vi,
              "Mồi giữ nguyên Album lúc kích hoạt. Không mất lượt khi địa hình không có loài "
              "cần tìm.",
              "The lure keeps its original album. Charges pause when no missing species match "
              "this terrain.")},
        {QStringLiteral("stopTitle"), pair(vi, "Dừng", "Stop")},
        {QStringLiteral("stopHelp"),
         pair(vi, "Dừng mồi, không hoàn lại quả mọng", "Stop this lure; Berries are not refunded")},
        {QStringLiteral("useTitle"), pair(vi, "Dùng mồi · 3 quả mọng", "Use lure · 3 Berries")},
        {QStringLiteral("useHelp"),
         pair(vi,
              "Ưu tiên loài còn thiếu trong 10 lần gặp. Giữ nguyên tỷ lệ độ hiếm, Shiny và bắt.",
              "Favors missing species for 10 encounters. Rarity, Shiny and catch rates stay "
              "unchanged.")},
        {QStringLiteral("useEnabled"), s.lure.useEnabled},
        {QStringLiteral("berries"), QString::number(s.berries) + QStringLiteral(" ●")},
        {QStringLiteral("berriesLabel"),
         pair(vi, "Quả mọng: ", "Berries: ") + QString::number(s.berries)}};
}

void PokemonGoalBarModel::claim() {
    if (!m_store || !m_store->progress().goals.trackedAlbum)
        return;
    // The album, date and calendar are taken before the rule runs, so it does not read them from
    // the store while the record is being changed.
    const PokemonAlbum album = *m_store->progress().goals.trackedAlbum;
    const PokemonDate now = m_store->now();
    const PokemonCalendar calendar = m_store->calendar();
    act([&](PokemonProgress& p) { return p.claimAlbum(album, now, calendar); });
}

void PokemonGoalBarModel::goToSuggested() {
    if (!m_store || !m_store->progress().goals.trackedAlbum)
        return;
    const PokemonCatalog& catalog = m_store->catalog();
    // Worked out again at the press, since the record may have changed after the view last read
    // its suggestion; the suggestion may then be gone.
    const auto suggested =
        m_store->progress().suggestedTerrain(*m_store->progress().goals.trackedAlbum, catalog);
    if (!suggested)
        return;
    act([&](PokemonProgress& p) { return p.selectTerrain(*suggested, catalog); });
}

void PokemonGoalBarModel::useLure() {
    if (!m_store)
        return;
    const PokemonCatalog& catalog = m_store->catalog();
    act([&](PokemonProgress& p) { return p.activateAlbumLure(catalog); });
}

void PokemonGoalBarModel::stopLure() {
    // Needs no store check of its own, because act() does nothing without a store.
    act([](PokemonProgress& p) { return p.cancelAlbumLure(); });
}

// The callers' rules capture local variables by reference, so play has to run a rule before it
// returns and must not keep it for later.
void PokemonGoalBarModel::act(const std::function<bool(PokemonProgress&)>& rule) {
    if (m_store)
        m_store->play(rule);
}

void PokemonGoalBarModel::bump() {
    // The number itself means nothing; that it differs tells a reader that view() may give
    // something new.
    ++m_revision;
    emit revisionChanged();
}

} // namespace nimbrel
