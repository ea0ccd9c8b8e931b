#include "app/FileTray/FileTray.h"

namespace nimbrel {

void FileTray::add(const QList<QUrl>& urls) {
    bool added = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || m_files.contains(url))
            continue;
        m_files.append(url);
        added = true;
    }
    if (added)
        emit filesChanged();
}

void FileTray::setDraggingOut(bool value) {
    if (m_draggingOut == value)
        return;
    m_draggingOut = value;
    emit draggingOutChanged();
}

} // namespace nimbrel
