#pragma once

#include "app/Pets/PetCatalog.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class PetStore;

// The catalogue browser's list: an empty search shows the installed packs, then the curated
// ones, then the rest; a search or a kind filter keeps catalogue order. At most 200 rows.
class PetBrowseModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    enum class KindFilter { all, character, creature, object };
    Q_ENUM(KindFilter)
    // What a row's trailing control shows, first match wins.
    enum class Trailing { Downloading, InUse, Use, Get, Retry };
    Q_ENUM(Trailing)
    static constexpr int kMaxRows = 200;

private:
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY changed)
    Q_PROPERTY(bool forMusic MEMBER m_forMusic NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int kind READ kindIndex WRITE setKindIndex NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rowsVariant NOTIFY changed)
    // The filter's segments: maps {tag: the filter's index, title}.
    Q_PROPERTY(QVariantList kindItems READ kindItems NOTIFY changed)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY changed)

public:
    using QObject::QObject;

    static QList<PetCatalogEntry> rows(const PetStore& store, const QString& query,
                                       KindFilter kind);
    static QString rawValue(KindFilter kind);
    static Trailing trailing(const PetStore& store, const QString& slug, bool forMusic);

    QObject* storeObject() const;
    void setStoreObject(QObject* store);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    int kindIndex() const { return int(m_kind); }
    void setKindIndex(int index);
    QVariantList rowsVariant() const;
    QVariantList kindItems() const;
    bool showsClear() const { return !m_query.isEmpty(); }

    Q_INVOKABLE int trailingOf(const QString& slug) const;
    Q_INVOKABLE QString author(const QString& by) const;
    // The symbol of a kind's stand-in picture.
    Q_INVOKABLE static QString kindSymbol(const QString& kind);

signals:
    void changed();

private:
    QPointer<PetStore> m_store;
    bool m_forMusic = false;
    QString m_query;
    KindFilter m_kind = KindFilter::all;
};

} // namespace nimbrel
