/*
 * Builds the catalogue browser's rows from a store, a search text and a kind, and tells what each
 * row's control shows. The static functions work on whichever store they are given; the object
 * holds the current inputs and passes them along. Rows are not kept: each read works them out
 * again, and the one changed() signal, raised for new inputs and for changes in the store, tells
 * views to read again.
 */
#include "app/Pets/Views/PetBrowseModel.h"

#include "app/Localization/L10n.h"
#include "app/Pets/PetStore.h"

#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace nimbrel {

namespace {

// Spaces and tabs only: a line break is not white space here.
QString trimmedQuery(const QString& query) {
    // Closes in from both ends: " Cat" and a tab gives "cat". A query of blanks only ends with
    // from equal to to, hence empty, and counts as no search.
    qsizetype from = 0;
    qsizetype to = query.size();
    auto blank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    while (from < to && blank(query[from]))
        ++from;
    while (to > from && blank(query[to - 1]))
        --to;
    return query.mid(from, to - from).toLower();
}

} // namespace

// These words are compared with an entry's kind and also end the localization key of the filter's
// title, so a change here touches both.
QString PetBrowseModel::rawValue(KindFilter kind) {
    switch (kind) {
    case KindFilter::all:
        return QStringLiteral("all");
    case KindFilter::character:
        return QStringLiteral("character");
    case KindFilter::creature:
        return QStringLiteral("creature");
    case KindFilter::object:
        return QStringLiteral("object");
    }
    return {};
}

QList<PetCatalogEntry> PetBrowseModel::rows(const PetStore& store, const QString& query,
                                            KindFilter kind) {
    const QString q = trimmedQuery(query);
    QList<PetCatalogEntry> list;
    for (const PetCatalogEntry& e : store.catalog())
        if (kind == KindFilter::all || e.kind == rawValue(kind))
            list.append(e);
    QList<PetCatalogEntry> out;
    if (!q.isEmpty()) {
        // q is already in lower case, so name and author are lowered to match it.
        for (const PetCatalogEntry& e : list)
            if (e.name.toLower().contains(q) || e.slug.contains(q) || e.by.toLower().contains(q))
                out.append(e);
    } else if (kind == KindFilter::all) {
        // A QSet has no fixed order; sorting keeps the rows steady from one read to the next.
        QStringList installed(store.installed().begin(), store.installed().end());
        installed.sort();
        QList<PetCatalogEntry> ordered;
        // An installed pack whose slug is not in the catalogue gets no row.
        for (const QString& slug : installed)
            if (auto e = store.entry(slug))
                ordered.append(*e);
        ordered += store.curated();
        ordered += store.catalog();
        // The first occurrence wins: installed b, curated a and b, catalogue a, b and c come out
        // as b, a, c.
        QSet<QString> seen;
        for (const PetCatalogEntry& e : ordered)
            if (!seen.contains(e.slug)) {
                seen.insert(e.slug);
                out.append(e);
            }
    } else {
        out = list;
    }
    // Cut last and from the end, so that the entries put first above are the ones that stay.
    if (out.size() > kMaxRows)
        out.resize(kMaxRows);
    return out;
}

PetBrowseModel::Trailing PetBrowseModel::trailing(const PetStore& store, const QString& slug,
                                                  bool forMusic) {
    // The order matters: a pack being downloaded shows that even when it is chosen, and a failure
    // shows only for a slug that is not installed.
    if (store.downloading().contains(slug))
        return Trailing::Downloading;
    if ((forMusic ? store.musicSelected() : store.selected()) == slug)
        return Trailing::InUse;
    if (store.installed().contains(slug))
        return Trailing::Use;
    return store.failed().contains(slug) ? Trailing::Retry : Trailing::Get;
}

QObject* PetBrowseModel::storeObject() const {
    return m_store.data();
}

void PetBrowseModel::setStoreObject(QObject* store) {
    // An object of another type casts to null, which leaves the model without a store.
    auto* s = qobject_cast<PetStore*>(store);
    if (s == m_store)
        return;
    // Without this, the former store's changes would go on raising changed() here.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = s;
    if (m_store)
        connect(m_store, &PetStore::changed, this, &PetBrowseModel::changed);
    emit changed();
}

void PetBrowseModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    emit changed();
}

void PetBrowseModel::setKindIndex(int index) {
    // Out-of-range numbers go to the nearest end: -1 becomes all, 7 becomes object. This relies on
    // object being the last value of the enum.
    const auto kind = KindFilter(std::clamp(index, 0, int(KindFilter::object)));
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit changed();
}

QVariantList PetBrowseModel::rowsVariant() const {
    QVariantList out;
    // Also the case after the store was destroyed, as the QPointer is then null.
    if (!m_store)
        return out;
    for (const PetCatalogEntry& e : rows(*m_store, m_query, m_kind))
        out.append(QVariantMap{{"slug", e.slug},
                               {"name", e.name},
                               {"kind", e.kind},
                               {"by", e.by},
                               {"sheet", e.sheet}});
    return out;
}

QVariantList PetBrowseModel::kindItems() const {
    QVariantList items;
    // The tag is the number that the kind property takes back.
    for (KindFilter k :
         {KindFilter::all, KindFilter::character, KindFilter::creature, KindFilter::object})
        items.append(QVariantMap{{"tag", int(k)},
                                 {"title", L(QStringLiteral("widgets.pet.tab.") + rawValue(k))}});
    return items;
}

int PetBrowseModel::trailingOf(const QString& slug) const {
    return m_store ? int(trailing(*m_store, slug, m_forMusic)) : int(Trailing::Get);
}

QString PetBrowseModel::author(const QString& by) const {
    return L(QStringLiteral("widgets.pet.byAuthor"), {by});
}

QString PetBrowseModel::kindSymbol(const QString& kind) {
    if (kind == QLatin1String("character"))
        return QStringLiteral("person.fill");
    if (kind == QLatin1String("object"))
        return QStringLiteral("cube.fill");
    // Creatures and unknown kinds alike.
    return QStringLiteral("pawprint.fill");
}

} // namespace nimbrel
