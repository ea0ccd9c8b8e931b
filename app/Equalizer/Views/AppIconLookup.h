#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace nimbrel {

// Finds the icon of an application from its desktop entry: "<key>.desktop" in the
// "applications" folder of the XDG data folders, its Icon= line, then that icon as an
// absolute file or by name in the hicolor theme and the pixmaps folders (an application
// without a desktop entry is tried by its key as icon name). Answers a file URL for QML
// images, or empty. Results, misses included, are remembered. Main thread.
class AppIconLookup {
public:
    // Desktop entries larger than this are not read.
    static constexpr qint64 kMaxEntryBytes = 64 * 1024;

    // `dataDirs`: the XDG data folders, most important first.
    explicit AppIconLookup(QStringList dataDirs);
    // $XDG_DATA_HOME, then $XDG_DATA_DIRS (with their standard defaults).
    static AppIconLookup& shared();

    QString iconUrl(const QString& key);

    // The Icon= value of the [Desktop Entry] group of `text`, or empty.
    static QString iconNameFromEntry(const QByteArray& text);

private:
    QString lookup(const QString& key) const;
    QString findIconFile(const QString& icon) const;

    QStringList m_dataDirs;
    QHash<QString, QString> m_cache;
};

} // namespace nimbrel
