#pragma once

#include "app/Settings/SettingsValues.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// The gallery of disc pictures that can stand in for a track's artwork: the image files
// of one folder, sorted by name, one picked per track key by a stable hash, so the same
// track always shows the same disc while the folder holds the same files.
class VinylCollection {
public:
    explicit VinylCollection(QString folder) : m_folder(std::move(folder)) {}

    // The folder "Vinyls" of the bundled resources.
    static VinylCollection& shared();
    static QString defaultFolder();

    // The gallery's files (jpg, jpeg, png, heic), sorted; listed once.
    const QStringList& names();
    // The picture for a key; none for an empty key, an empty gallery or a file that does
    // not decode (tried again next time). Decoded pictures are kept.
    std::optional<QImage> image(const QString& key);

private:
    QString m_folder;
    std::optional<QStringList> m_names;
    QHash<QString, QImage> m_cache;
};

// The artwork rules for AlbumArtView: which picture shows and in which look.
class ArtworkChooser final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The values a view starts with: the ArtworkStyle and ArtworkSource defaults.
    Q_PROPERTY(int defaultStyle READ defaultStyle CONSTANT)
    Q_PROPERTY(int defaultSource READ defaultSource CONSTANT)
public:
    explicit ArtworkChooser(VinylCollection& gallery, QObject* parent = nullptr)
        : QObject(parent), m_gallery(gallery) {}
    static ArtworkChooser* create(QQmlEngine*, QJSEngine*);

    static int defaultStyle() { return int(ArtworkStyle::vinyl); }
    static int defaultSource() { return int(ArtworkSource::song); }

    // {image, galleryInUse}: the gallery picture for `trackKey` when the source (an
    // ArtworkSource value) is the gallery or the track has no artwork, else `artwork`.
    Q_INVOKABLE QVariantMap choose(const QVariant& artwork, int source,
                                   const QString& trackKey) const;
    // {vinyl, corner, curved} for an ArtworkStyle value; a value that names no style looks
    // like the default style.
    Q_INVOKABLE QVariantMap look(int style, double size, double corner) const;

private:
    VinylCollection& m_gallery;
};

} // namespace nimbrel
