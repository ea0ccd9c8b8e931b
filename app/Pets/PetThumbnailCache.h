#pragma once

#include "app/Pets/PetPack.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace nimbrel {

class PetStore;
class TarnwickNet;

// The browser's small pictures: the first frame of each catalogue entry's sheet, from the
// sliced pack when it is installed, else fetched and sliced in the background. Kept in
// memory for the life of the process; a slug whose fetch failed is not tried again.
class PetThumbnailCache : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int version READ version NOTIFY versionChanged)
public:
    PetThumbnailCache(PetStore& store, TarnwickNet* net, QObject* parent = nullptr);
    static PetThumbnailCache& shared();
    static PetThumbnailCache* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void load(const QString& slug, const QString& sheetUrl);
    Q_INVOKABLE bool isCached(const QString& slug) const { return m_cache.contains(slug); }
    Q_INVOKABLE bool isFailed(const QString& slug) const { return m_failed.contains(slug); }
    bool isLoading(const QString& slug) const { return m_loading.contains(slug); }
    // The picture as a one-frame clip; none while it is not cached.
    Q_INVOKABLE nimbrel::PetClip thumb(const QString& slug) const;
    int version() const { return m_version; }

signals:
    void versionChanged();

private:
    PetStore& m_store;
    TarnwickNet* m_net;
    int m_version = 0;
    QHash<QString, QImage> m_cache;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace nimbrel
