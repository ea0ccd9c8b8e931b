#pragma once

#include "app/Pokemon/PokemonDexNavigation.h"
#include "app/Pokemon/PokemonStore.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the Pokédex screen shows, for its QML: every text, number and choice comes from the
// store's record and the navigation through PokemonDex's rules, and every action of the
// screen goes through here. `revision` changes whenever the store or the navigation
// publishes, so bindings that call the invokables re-evaluate. Main thread only.
class PokemonDexModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(nimbrel::PokemonDexNavigation* navigation READ navigation WRITE setNavigation NOTIFY
                   navigationChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // PokemonDex::MainArea: 0 gift sheet, 1 celebration, 2 detail, 3 the section.
    Q_PROPERTY(int mainArea READ mainArea NOTIFY revisionChanged)

public:
    explicit PokemonDexModel(QObject* parent = nullptr);

    PokemonStore* store() const { return m_store; }
    void setStore(PokemonStore* store);
    PokemonDexNavigation* navigation() const { return m_navigation; }
    void setNavigation(PokemonDexNavigation* navigation);
    int revision() const { return m_revision; }
    int mainArea() const;

    // --- Frame -------------------------------------------------------------------------
    // {counter, giftTip, giftProminent}
    Q_INVOKABLE QVariantMap header() const;
    // One chip per section: {section, symbol, title, showTitle, current}.
    Q_INVOKABLE QVariantList sections() const;
    // {encounter, name, phase, place, ball, ballName, ballStock, ballTip, shiny}
    Q_INVOKABLE QVariantMap footer() const;
    Q_INVOKABLE void chooseSection(int section);
    Q_INVOKABLE void toggleGifts();
    Q_INVOKABLE void closeGifts();
    Q_INVOKABLE void openBallBag();
    Q_INVOKABLE void closeDetail();
    // {speciesID, shiny} from the detail sheet's evolution line.
    Q_INVOKABLE void selectEvolution(const QVariant& pokemon);
    Q_INVOKABLE void dismissError();

    // --- Collection --------------------------------------------------------------------
    // {generations: [{generation, label, locked, chosen}], summary: {status, count, fraction},
    //  locked, lockTitle, lockRule, target (0 for none), targetText, filters: [{filter, label,
    //  current}], searchPlaceholder, emptyText, scrollKey}
    Q_INVOKABLE QVariantMap collection() const;
    // The grid's entries: {speciesID, shiny, key}.
    Q_INVOKABLE QVariantList entries() const;
    Q_INVOKABLE void selectTarget();
    // {caught, number, shiny, mega, name, count, rarity, rarityTitle, tint, help, caughtOpacity}
    Q_INVOKABLE QVariantMap card(int speciesID, bool shiny) const;
    Q_INVOKABLE double trackFill(double fraction) const;

    // --- History, stones, statistics ----------------------------------------------------
    // [{speciesID, shiny, key, name, date, count}]
    Q_INVOKABLE QVariantList history() const;
    // {line, note, tiles: [{id, name, owned, status}]}
    Q_INVOKABLE QVariantMap stones() const;
    // {tiles: [{value, label}], generations: [{generation, label, fraction, text}]}
    Q_INVOKABLE QVariantMap statistics() const;
    Q_INVOKABLE QString emptyText() const;

signals:
    void storeChanged();
    void navigationChanged();
    void revisionChanged();

private:
    void bump();

    QPointer<PokemonStore> m_store;
    QPointer<PokemonDexNavigation> m_navigation;
    int m_revision = 0;
};

} // namespace nimbrel
