/*
 * Reads the bundled list of pet packs into entries. bundled() loads the document and parse()
 * checks it; a failed read or a bad document gives an empty list, not an error.
 */
#include "app/Pets/PetCatalog.h"

#include "app/Pets/PetsLog.h"
#include "platform/Storage/Paths.h"
#include "platform/Storage/ResourceLocator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nimbrel::PetCatalog {

QList<PetCatalogEntry> parse(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Malformed JSON gives a null document, which is no array either, so this one test covers
    // both.
    if (!doc.isArray()) {
        qCWarning(lcPets, "⚠️ PetCatalog: the catalogue is not a JSON array");
        return {};
    }
    QList<PetCatalogEntry> entries;
    const QJsonArray array = doc.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject o = array.at(i).toObject();
        QString fields[6];
        // The order here must match the fields of PetCatalogEntry, which is filled by position
        // below.
        static const char* const keys[6] = {"slug", "name", "kind", "by", "sheet", "json"};
        bool whole = array.at(i).isObject();
        for (int k = 0; k < 6 && whole; ++k) {
            const QJsonValue v = o.value(QLatin1String(keys[k]));
            whole = v.isString();
            fields[k] = v.toString();
        }
        // The slug names a folder, so one with a leading dot, such as ".cat", is refused too.
        if (!whole || !Paths::isSafeComponent(fields[0]) || fields[0].startsWith(u'.')) {
            qCWarning(lcPets,
                      "⚠️ PetCatalog: entry %lld skipped (a key is missing or the slug "
                      "is not a folder name)",
                      qlonglong(i));
            continue;
        }
        // Slugs are not compared with earlier ones, so duplicates stay in the list.
        entries.append({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return entries;
}

QList<PetCatalogEntry> bundled() {
    const auto bytes = ResourceLocator::shared().read(QStringLiteral("pets/pet-catalog"),
                                                      QStringLiteral("json"), 4 * 1024 * 1024);
    return bytes ? parse(*bytes) : QList<PetCatalogEntry>{};
}

} // namespace nimbrel::PetCatalog
