#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

// What the GIF visualiser shows for the path it is given: the path, once it reads as an
// image; a path that is empty or does not read keeps the last one that did, so the view
// keeps its last good picture.
class GifSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)

public:
    using Probe = std::function<bool(const QString&)>;

    explicit GifSource(QObject* parent = nullptr);
    GifSource(Probe probe, QObject* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    QUrl source() const { return m_source; }

    // Whether the file is a regular file an image reader can read.
    static bool readsAsImage(const QString& path);

signals:
    void pathChanged();
    void sourceChanged();

private:
    Probe m_probe;
    QString m_path;
    QUrl m_source;
};

} // namespace nimbrel
