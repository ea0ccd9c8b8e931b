#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace nimbrel {

// Finds bundled resources (catalogues, posters, sprites, sounds) by name and extension.
// Looks in each root in order: the compiled-in resources first, then the installed data
// folder. A missing resource gives nothing; callers fall back as their feature decides.
class ResourceLocator {
public:
    explicit ResourceLocator(QStringList roots) : m_roots(std::move(roots)) {}

    // ":/nimbrel/resources", then <executable folder>/../share/nimbrel.
    static const ResourceLocator& shared();

    // `name` may name a subfolder ("posters/poster-rain") made of safe components; the
    // extension is given without the dot and may be empty.
    std::optional<QString> path(const QString& name, const QString& extension) const;
    // The same as a URL QML can load ("qrc:/…" or "file:/…").
    std::optional<QUrl> url(const QString& name, const QString& extension) const;
    // The contents, when the resource exists, is a regular file and fits in `maxBytes`.
    std::optional<QByteArray> read(const QString& name, const QString& extension,
                                   qint64 maxBytes = 32 * 1024 * 1024) const;

    const QStringList& roots() const { return m_roots; }

private:
    QStringList m_roots;
};

} // namespace nimbrel
