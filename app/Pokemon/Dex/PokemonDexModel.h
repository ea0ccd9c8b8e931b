#pragma once

#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Dex/PokemonDexValues.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the Pokédex screen shows, for its QML: every text, number and choice comes from the
// store's record and the navigation through PokemonDex's rules, and every action of the
// screen goes through here. `revision` changes whenever the store or the navigation
// publishes, so bindings that call the invokables re-evaluate. Main thread only.
class PokemonDexModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonDexNavigation* navigation READ navigation WRITE setNavigation NOTIFY
                   navigationChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // PokemonDex::MainArea: 0 gift sheet, 1 celebration, 2 detail, 3 the section.
    Q_PROPERTY(int mainArea READ mainArea NOTIFY revisionChanged)

public:
    explicit PokemonDexModel(QObject* parent = nullptr);

    PokemonDexNavigation* navigation() const { return m_navigation; }
    void setNavigation(PokemonDexNavigation* navigation);
    int revision() const { return m_revision; }
    int mainArea() const;

    // --- Frame -------------------------------------------------------------------------
    Q_INVOKABLE nimbrel::PokemonDexHeader header() const;
    // One chip per section.
    Q_INVOKABLE QList<nimbrel::PokemonDexSectionChip> sections() const;
    Q_INVOKABLE nimbrel::PokemonDexFooter footer() const;
    Q_INVOKABLE void chooseSection(int section);
    Q_INVOKABLE void toggleGifts();
    Q_INVOKABLE void closeGifts();
    Q_INVOKABLE void openBallBag();
    Q_INVOKABLE void closeDetail();
    // {speciesID, shiny} from the detail sheet's evolution line.
    Q_INVOKABLE void selectEvolution(const QVariant& pokemon);
    Q_INVOKABLE void dismissError();

    // --- Collection --------------------------------------------------------------------
    Q_INVOKABLE nimbrel::PokemonDexCollectionInfo collection() const;
    // The grid's entries.
    Q_INVOKABLE QList<nimbrel::PokemonDexEntry> entries() const;
    Q_INVOKABLE void selectTarget();
    Q_INVOKABLE nimbrel::PokemonDexCardInfo card(int speciesID, bool shiny) const;
    Q_INVOKABLE double trackFill(double fraction) const;

    // --- History, stones, statistics ----------------------------------------------------
    // Newest catch first.
    Q_INVOKABLE QList<nimbrel::PokemonDexHistoryRow> history() const;
    Q_INVOKABLE nimbrel::PokemonDexStoneShelf stones() const;
    Q_INVOKABLE nimbrel::PokemonDexStatisticsInfo statistics() const;
    Q_INVOKABLE QString emptyText() const;

signals:
    void navigationChanged();
    void revisionChanged();

private:
    void bump();

    QPointer<PokemonDexNavigation> m_navigation;
    int m_revision = 0;
};

} // namespace nimbrel
