#pragma once

#include "app/Pokemon/Store/PokemonStore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The ground of a view model that reads the store: the store it is given, and `changed`
// announced when the store is set, at every store signal the model names and at every change
// of the interface language. What it shows is derived afresh at each read. A model that keeps
// state of its own follows a new store in storeSet() and the store's news in
// storeSignalled().
class PokemonStoreViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(nimbrel::PokemonStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    PokemonStore* store() const { return m_store; }
    void setStore(PokemonStore* store);

signals:
    void storeChanged();
    void changed();

protected:
    using StoreSignal = void (PokemonStore::*)();
    explicit PokemonStoreViewModel(QList<StoreSignal> storeSignals, QObject* parent = nullptr);
    // The store is about to be replaced or cleared, its signals already cut: a model that
    // keeps work running on it stops that work here.
    virtual void storeLeaving() {}
    // A new store is connected; storeChanged and changed are announced after it.
    virtual void storeSet() {}
    // One of the named store signals came: announces changed.
    virtual void storeSignalled() { emit changed(); }

private:
    QList<StoreSignal> m_storeSignals;
    QPointer<PokemonStore> m_store;
};

} // namespace nimbrel
