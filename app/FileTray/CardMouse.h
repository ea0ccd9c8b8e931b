#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

class FileTray;

// The input layer over one file card: a click in the top-left corner toggles the file's
// selection, a click in the top-right corner removes it, a drag from anywhere but the
// top-right corner drags the file (or every selected file, when this one is selected) out
// of the island as file URLs, and a right click asks for the context menu, whose entries
// and actions are here too. Registers itself in the tray's card registry.
class CardMouse : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY inputsChanged)
    Q_PROPERTY(QObject* tray READ trayObject WRITE setTray NOTIFY inputsChanged)
    Q_PROPERTY(bool uploadEnabled READ uploadEnabled WRITE setUploadEnabled NOTIFY inputsChanged)

public:
    enum class Hit { body, checkbox, xmark };
    Q_ENUM(Hit)
    enum class Action { preview, showInFolder, upload, uploading, copyLink, openLink, remove };
    Q_ENUM(Action)

    explicit CardMouse(QQuickItem* parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    QObject* trayObject() const;
    void setTray(QObject* tray);
    bool uploadEnabled() const { return m_uploadEnabled; }
    void setUploadEnabled(bool enabled);

    // The zone of a press at `point` (item coordinates, origin top-left) on a card of that
    // width: the two square corners of side kCorner, else the body.
    static Hit hitAt(QPointF point, qreal width);
    // Strictly more than kDragDistance points from where the press began.
    static bool startsDrag(QPointF from, QPointF to);
    // Where the i-th dragged file's icon sits in the drag picture: 4 points further right
    // and up per file, from the sixth file on all at the fifth step.
    static QPointF dragIconOffset(int i);
    // What a drag that starts on this card carries: every selected file in tray order when
    // this one is selected, else this file alone.
    QList<QUrl> draggedFiles() const;

    // The context menu, built anew for each right click: maps {action, text, enabled} and
    // {separator: true}, in order.
    Q_INVOKABLE QVariantList menuEntries() const;
    Q_INVOKABLE void trigger(int action);

    Hit downHit() const { return m_downHit; }

    static constexpr qreal kCorner = 30;
    static constexpr qreal kDragDistance = 4;

signals:
    void inputsChanged();
    void previewRequested();
    // A right click at `position` (item coordinates).
    void menuRequested(QPointF position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void registerCard();
    void startDrag();

    QUrl m_url;
    QPointer<FileTray> m_tray;
    bool m_uploadEnabled = true;
    // Where the current press began (scene coordinates), until it turns into a drag.
    std::optional<QPointF> m_downPoint;
    // A press whose release acts on its corner: from the press to the release, unless a
    // drag took it over.
    bool m_pressed = false;
    Hit m_downHit = Hit::body;
};

} // namespace nimbrel
