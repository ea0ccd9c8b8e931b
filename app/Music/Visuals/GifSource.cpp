/*
 * Records each path as given, but moves the published source only once the probe accepts the path,
 * so the two change signals fire independently.
 */
#include "app/Music/Visuals/GifSource.h"

#include <QFileInfo>
#include <QImageReader>

namespace nimbrel {

GifSource::GifSource(QObject* parent) : GifSource(&GifSource::readsAsImage, parent) {}

GifSource::GifSource(Probe probe, QObject* parent) : QObject(parent), m_probe(std::move(probe)) {}

bool GifSource::readsAsImage(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    QImageReader reader(path);
    return reader.canRead();
}

void GifSource::setPath(const QString& path) {
    const bool changed = path != m_path;
    m_path = path;
    if (changed)
        emit pathChanged();
    // The probe also runs for an unchanged path, so setting it again picks up a file that has
    // become readable since.
    if (path.isEmpty() || !m_probe(path))
        return;
    const QUrl url = QUrl::fromLocalFile(path);
    if (url != m_source) {
        m_source = url;
        emit sourceChanged();
    }
}

} // namespace nimbrel
