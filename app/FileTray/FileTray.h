#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace nimbrel {

// The file tray: files the user parked on the island, in the order they came. Only
// references are kept; no file is copied. Main thread only.
class FileTray final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QUrl> files READ files NOTIFY filesChanged)
    // Files are being dragged out of the tray; the island stays open meanwhile.
    Q_PROPERTY(bool draggingOut READ draggingOut WRITE setDraggingOut NOTIFY draggingOutChanged)

public:
    using QObject::QObject;

    const QList<QUrl>& files() const { return m_files; }
    // Appends every local file the tray does not hold yet, keeping their order.
    Q_INVOKABLE void add(const QList<QUrl>& urls);

    bool draggingOut() const { return m_draggingOut; }
    void setDraggingOut(bool value);

signals:
    void filesChanged();
    void draggingOutChanged();

private:
    QList<QUrl> m_files;
    bool m_draggingOut = false;
};

} // namespace nimbrel
