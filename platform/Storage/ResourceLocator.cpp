/*
 * Turns a resource name and extension into a path, a URL or the bytes. path() does the lookup for
 * the other two, so they share its name checks and root order, and the first root holding a
 * regular file wins.
 */
#include "platform/Storage/ResourceLocator.h"

#include "platform/Storage/BoundedRead.h"
#include "platform/Storage/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace nimbrel {

// The first call fixes the roots for the whole process, so the QCoreApplication must exist by then
// for applicationDirPath() to work.
const ResourceLocator& ResourceLocator::shared() {
    static const ResourceLocator locator({
        QStringLiteral(":/nimbrel/resources"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/nimbrel"),
    });
    return locator;
}

std::optional<QString> ResourceLocator::path(const QString& name, const QString& extension) const {
    if (!Paths::isSafeRelativePath(name))
        return std::nullopt;
    if (!extension.isEmpty() && !Paths::isSafeComponent(extension))
        return std::nullopt;
    const QString file = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    for (const QString& root : m_roots) {
        const QString candidate = root + QLatin1Char('/') + file;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return std::nullopt;
}

std::optional<QUrl> ResourceLocator::url(const QString& name, const QString& extension) const {
    const auto p = path(name, extension);
    if (!p)
        return std::nullopt;
    // Qt's file classes take ":/a.png" but URLs need "qrc:/a.png", so the prefix is put in front
    // of the colon.
    if (p->startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + *p);
    return QUrl::fromLocalFile(QFileInfo(*p).absoluteFilePath());
}

std::optional<QByteArray> ResourceLocator::read(const QString& name, const QString& extension,
                                                qint64 maxBytes) const {
    const auto p = path(name, extension);
    if (!p)
        return std::nullopt;
    return readWholeFile(*p, maxBytes);
}

} // namespace nimbrel
