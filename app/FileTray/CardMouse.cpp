#include "app/FileTray/CardMouse.h"

#include "app/FileTray/FileTray.h"
#include "app/FileTray/Thumbnailer.h"
#include "app/FileTray/TrayActions.h"
#include "app/Localization/L10n.h"

#include <QDrag>
#include <QIcon>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>

namespace nimbrel {

CardMouse::CardMouse(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

void CardMouse::setUrl(const QUrl& url) {
    if (m_url == url)
        return;
    m_url = url;
    registerCard();
    emit inputsChanged();
}

QObject* CardMouse::trayObject() const {
    return m_tray.data();
}

void CardMouse::setTray(QObject* tray) {
    auto* typed = qobject_cast<FileTray*>(tray);
    if (m_tray == typed)
        return;
    m_tray = typed;
    registerCard();
    emit inputsChanged();
}

void CardMouse::setUploadEnabled(bool enabled) {
    if (m_uploadEnabled == enabled)
        return;
    m_uploadEnabled = enabled;
    emit inputsChanged();
}

void CardMouse::registerCard() {
    if (m_tray && !m_url.isEmpty())
        m_tray->cardRegistry().registerCard(m_url, this);
}

void CardMouse::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        registerCard();
}

CardMouse::Hit CardMouse::hitAt(QPointF point, qreal width) {
    // Half-open squares: the first point past a corner belongs to the body.
    const bool top = point.y() >= 0 && point.y() < kCorner;
    if (top && point.x() >= 0 && point.x() < kCorner)
        return Hit::checkbox;
    if (top && point.x() >= width - kCorner && point.x() < width)
        return Hit::xmark;
    return Hit::body;
}

bool CardMouse::startsDrag(QPointF from, QPointF to) {
    return QLineF(from, to).length() > kDragDistance;
}

QPointF CardMouse::dragIconOffset(int i) {
    const int step = std::min(i, 5);
    return {4.0 * step, -4.0 * step};
}

QList<QUrl> CardMouse::draggedFiles() const {
    if (m_tray && m_tray->selection().contains(m_url))
        return m_tray->selectedOrdered();
    return {m_url};
}

void CardMouse::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit menuRequested(event->position());
        return;
    }
    m_downPoint = event->scenePosition();
    m_pressed = true;
    m_downHit = hitAt(event->position(), width());
    // A press in the remove corner removes on release however far the pointer went: the
    // strip must not take the pointer over for a flick meanwhile.
    setKeepMouseGrab(m_downHit == Hit::xmark);
    // The selection corner makes the island's window the key window, so that the select-all
    // key reaches the strip.
    if (m_downHit == Hit::checkbox && window())
        window()->requestActivate();
    event->accept();
}

void CardMouse::mouseMoveEvent(QMouseEvent* event) {
    if (!m_downPoint)
        return;
    if (!startsDrag(*m_downPoint, event->scenePosition()))
        return;
    m_downPoint.reset();
    // The remove corner never drags; its release still removes.
    if (m_downHit == Hit::xmark)
        return;
    // The drag takes the press over: its release is the drop, not a click.
    m_pressed = false;
    // Out of the event's delivery first: the drag runs its own event loop.
    QMetaObject::invokeMethod(this, &CardMouse::startDrag, Qt::QueuedConnection);
}

void CardMouse::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = m_pressed;
    m_pressed = false;
    m_downPoint.reset();
    setKeepMouseGrab(false);
    if (!wasPressed || !m_tray)
        return;
    switch (m_downHit) {
    case Hit::checkbox:
        m_tray->toggleSelect(m_url);
        break;
    case Hit::xmark:
        m_tray->remove(m_url);
        break;
    case Hit::body:
        break;
    }
}

void CardMouse::mouseUngrabEvent() {
    // Another item took the pointer over: its release is no click of this card's.
    m_pressed = false;
    m_downPoint.reset();
    setKeepMouseGrab(false);
}

namespace {

// One file's small picture for the drag: its cached thumbnail, the icon theme's icon of its
// type, or a plain sheet.
void paintFileIcon(QPainter& painter, const QRectF& box, const QUrl& url) {
    if (const auto key = Thumbnailer::keyFor(url.toLocalFile(), 160)) {
        const QImage thumb = Thumbnailer::cached(*key);
        if (!thumb.isNull()) {
            QPainterPath clip;
            clip.addRoundedRect(box, 4, 4);
            painter.save();
            painter.setClipPath(clip);
            painter.drawImage(box, thumb);
            painter.restore();
            return;
        }
    }
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(url.fileName(), QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (!icon.isNull()) {
        icon.paint(&painter, box.toAlignedRect());
        return;
    }
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRoundedRect(box.adjusted(5, 1, -5, -1), 3, 3);
}

QPixmap dragPicture(const QList<QUrl>& files) {
    constexpr qreal kIcon = 32;
    const QPointF last = CardMouse::dragIconOffset(int(files.size()) - 1);
    QPixmap pixmap(QSize(int(kIcon + last.x()), int(kIcon - last.y())));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The first file at the bottom left, the later ones stacked up and to the right.
    for (int i = 0; i < files.size(); ++i) {
        const QPointF offset = CardMouse::dragIconOffset(i);
        paintFileIcon(painter, QRectF(offset.x(), -last.y() + offset.y(), kIcon, kIcon), files[i]);
    }
    return pixmap;
}

} // namespace

void CardMouse::startDrag() {
    const QList<QUrl> files = draggedFiles();
    if (files.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setUrls(files);
    // Qt deletes the drag when it is over.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(dragPicture(files));
    const QPointer<FileTray> tray = m_tray;
    if (tray)
        tray->setDraggingOut(true);
    ungrabMouse();
    // Copy or link only: a file manager that took a move would take the user's file out of
    // its folder.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    if (tray)
        tray->setDraggingOut(false);
}

QVariantList CardMouse::menuEntries() const {
    auto entry = [](Action action, const QString& key, bool enabled = true) {
        return QVariantMap{{QStringLiteral("action"), int(action)},
                           {QStringLiteral("text"), L(key)},
                           {QStringLiteral("enabled"), enabled},
                           {QStringLiteral("separator"), false}};
    };
    const QVariantMap separator{{QStringLiteral("separator"), true}};
    QVariantList entries{entry(Action::preview, QStringLiteral("trayfiles.quickLook")),
                         entry(Action::showInFolder, QStringLiteral("trayfiles.showInFolder"))};
    if (m_uploadEnabled && Thumbnailer::isImage(m_url)) {
        entries << separator;
        const UploadStatus status = m_tray ? m_tray->uploadStatus(m_url) : UploadStatus::idle();
        if (status.isUploading()) {
            entries << entry(Action::uploading, QStringLiteral("trayfiles.uploading"), false);
        } else if (status.isDone()) {
            entries << entry(Action::copyLink, QStringLiteral("trayfiles.copyLink"))
                    << entry(Action::openLink, QStringLiteral("trayfiles.openLink"));
        } else {
            entries << entry(Action::upload, QStringLiteral("trayfiles.upload"));
        }
    }
    entries << separator << entry(Action::remove, QStringLiteral("trayfiles.removeFromTray"));
    return entries;
}

void CardMouse::trigger(int action) {
    switch (Action(action)) {
    case Action::preview:
        emit previewRequested();
        return;
    case Action::showInFolder:
        TrayActions::showInFolder(m_url);
        return;
    case Action::upload:
        if (m_tray)
            m_tray->upload(m_url);
        return;
    case Action::uploading:
        return;
    case Action::copyLink:
        if (m_tray)
            m_tray->copyLink(m_url);
        return;
    case Action::openLink:
        if (m_tray) {
            const UploadStatus status = m_tray->uploadStatus(m_url);
            if (status.isDone())
                TrayActions::openLink(status.link);
        }
        return;
    case Action::remove:
        if (m_tray)
            m_tray->remove(m_url);
        return;
    }
}

} // namespace nimbrel
