#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "app/Pokemon/Journey/PokemonAlbumValues.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// The albums page's rules over a save record, kept apart from the QObject so tests reach
// them without a store.
namespace PokemonAlbums {
// 0 tracked, 1 complete and unclaimed, 4 claimed, 3 a missing species lies in a locked
// generation, 2 every other album.
int score(const PokemonProgress& progress, PokemonAlbum album, const PokemonCatalog& catalog);
// Every album by ascending score; albums of equal score keep their declaration order.
QList<PokemonAlbum> ordered(const PokemonProgress& progress, const PokemonCatalog& catalog);
// Whether the album's reward is the decoration or scene the island shows now.
bool usingReward(const PokemonProgress& progress, PokemonAlbum album);
// A species counts as owned here when any variant of it was caught.
bool ownsSpecies(const PokemonProgress& progress, qint64 speciesID);
// "✓" owned, "🔒" its generation (1 when unknown) is not open yet, "?" otherwise.
QString statusMark(const PokemonProgress& progress, const PokemonCatalog& catalog,
                   qint64 speciesID);
// The album's symbol; the sealed check once claimed.
QString symbol(PokemonAlbum album, bool claimed);
// The habitat picture (habitat, primary type) that previews a terrain.
std::pair<QString, QString> habitatFor(PokemonTerrain terrain);
} // namespace PokemonAlbums

// What the albums page of the journey shows and does: the album cards in score order, the
// one open card with its species grid, hint, reward and buttons. Every press follows the
// store's one order (enabled and healthy, copy, rule, save, publish). `expanded` and
// `hintID` are view state, lost with the page. Main thread only.
class PokemonAlbumModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // The open album as its integer, -1 for none.
    Q_PROPERTY(int expanded READ expandedValue NOTIFY revisionChanged)
    // The species whose hint shows, 0 for none.
    Q_PROPERTY(int hintID READ hintValue NOTIFY revisionChanged)
    Q_PROPERTY(bool todayOpen READ todayOpen WRITE setTodayOpen NOTIFY revisionChanged)

public:
    explicit PokemonAlbumModel(QObject* parent = nullptr);

    int revision() const { return m_revision; }
    std::optional<PokemonAlbum> expanded() const { return m_expanded; }
    int expandedValue() const { return m_expanded ? int(*m_expanded) : -1; }
    std::optional<qint64> hintID() const { return m_hintID; }
    int hintValue() const { return m_hintID ? int(*m_hintID) : 0; }
    bool todayOpen() const { return m_todayOpen; }
    void setTodayOpen(bool open);

    // The page is shown: the tracked album's card opens, else the first card's.
    Q_INVOKABLE void appear();

    // One header per album in display order.
    Q_INVOKABLE QList<nimbrel::PokemonAlbumHeader> albums() const;
    // The open part of a card; the defaults for no album (-1) or without a store.
    Q_INVOKABLE nimbrel::PokemonAlbumCard card(int album) const;
    // "Hôm nay" / "Today".
    Q_INVOKABLE QString todayTitle() const;

    Q_INVOKABLE void toggleCard(int album);
    Q_INVOKABLE void toggleHint(int speciesID);
    Q_INVOKABLE void track(int album);
    Q_INVOKABLE void hunt(int album);
    Q_INVOKABLE void useReward(int album);
    Q_INVOKABLE void claim(int album);
    Q_INVOKABLE void selectHintTerrain(int terrain);

signals:
    void revisionChanged();

protected:
    void storeSet() override;

private:
    void bump();
    bool canAct() const;
    PokemonAlbumHint hint(const PokemonSpecies& species) const;

    int m_revision = 0;
    std::optional<PokemonAlbum> m_expanded;
    std::optional<qint64> m_hintID;
    bool m_todayOpen = false;
};

} // namespace nimbrel
