/*
 * Picks the picture a track shows and gives QML that picture and the values for its look.
 * ArtworkChooser decides whether the gallery is needed, then asks the VinylCollection, which turns
 * the track key into a file name and that name into a decoded image. The folder listing is made on
 * first use and kept, so files added while the program runs are not seen.
 */
#include "app/Music/Visuals/VinylCollection.h"

#include "app/Music/Artwork.h"
#include "app/Music/Visuals/ArtworkMath.h"
#include "platform/Storage/ResourceLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>

#include <algorithm>

namespace nimbrel {

QString VinylCollection::defaultFolder() {
    const QStringList& roots = ResourceLocator::shared().roots();
    for (const QString& root : roots) {
        // The first root that holds a Vinyls folder wins, so the order of the roots matters.
        const QString folder = root + QStringLiteral("/Vinyls");
        if (QFileInfo(folder).isDir())
            return folder;
    }
    // With roots but no such folder, the path returned does not exist and lists as an empty
    // gallery.
    return roots.isEmpty() ? QString() : roots.back() + QStringLiteral("/Vinyls");
}

VinylCollection& VinylCollection::shared() {
    static VinylCollection collection(defaultFolder());
    return collection;
}

const QStringList& VinylCollection::names() {
    // The optional tells "not listed yet" from "listed and empty", so an empty folder is not read
    // again on each call.
    if (!m_names) {
        QStringList names;
        const QDir dir(m_folder);
        const QStringList kept = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                  QStringLiteral("png"), QStringLiteral("heic")};
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files)) {
            if (kept.contains(entry.suffix().toLower()))
                names.append(entry.fileName());
        }
        // Plain text order, whatever the locale.
        std::sort(names.begin(), names.end());
        m_names = names;
    }
    return *m_names;
}

std::optional<QImage> VinylCollection::image(const QString& key) {
    if (key.isEmpty())
        return std::nullopt;
    const QStringList& files = names();
    const auto index = ArtworkMath::galleryIndex(key, files.size());
    if (!index)
        return std::nullopt;
    const QString& name = files[*index];
    // The cache is keyed by file name, not by track key, so tracks that land on the same disc
    // share one decoded picture.
    if (const auto hit = m_cache.constFind(name); hit != m_cache.cend())
        return *hit;
    const auto bytes = Artwork::readLocalFile(m_folder + u'/' + name);
    const QImage decoded = bytes ? Artwork::decode(*bytes) : QImage();
    if (decoded.isNull())
        return std::nullopt;
    m_cache.insert(name, decoded);
    return decoded;
}

ArtworkChooser* ArtworkChooser::create(QQmlEngine*, QJSEngine*) {
    static ArtworkChooser* chooser = new ArtworkChooser(VinylCollection::shared());
    // One chooser serves every engine through the static pointer. Without C++ ownership an engine
    // could delete it, and the next create() would return a dangling pointer.
    QQmlEngine::setObjectOwnership(chooser, QQmlEngine::CppOwnership);
    return chooser;
}

QVariantMap ArtworkChooser::choose(const QVariant& artwork, int source,
                                   const QString& trackKey) const {
    // Present is enough here; the picture itself is read once, by the view that draws it.
    const bool hasArtwork = artwork.metaType().id() == QMetaType::QImage
                                ? !artwork.value<QImage>().isNull()
                                : artwork.isValid() && !artwork.toString().isEmpty();
    const bool fromGallery = ArtworkMath::artworkSourceFrom(source) == ArtworkSource::gallery;
    // The gallery is asked only when it could be used.
    std::optional<QImage> gallery;
    if (!trackKey.isEmpty() && (fromGallery || !hasArtwork))
        gallery = m_gallery.image(trackKey);
    const bool inUse =
        ArtworkMath::galleryInUse(trackKey, fromGallery, hasArtwork, gallery.has_value());
    // Reading *gallery relies on galleryInUse() being false whenever it is told that there is no
    // gallery picture.
    return {{QStringLiteral("image"), inUse ? QVariant::fromValue(*gallery) : artwork},
            {QStringLiteral("galleryInUse"), inUse}};
}

QVariantMap ArtworkChooser::look(int style, double size, double corner) const {
    const ArtworkMath::StyleLook look = ArtworkMath::styleLook(
        ArtworkMath::artworkStyleFrom(style).value_or(ArtworkStyle::vinyl), size, corner);
    return {{QStringLiteral("vinyl"), look.look == ArtworkMath::Look::vinyl},
            {QStringLiteral("corner"), look.corner},
            {QStringLiteral("curved"), look.curved}};
}

} // namespace nimbrel
