/*
 * Catches Escape before the QML scene sees it, whether or not a callback is set; other keys pass
 * on to QQuickView.
 */
#include "app/Focus/FocusWindow.h"

#include <QKeyEvent>

namespace nimbrel {

FocusWindow::FocusWindow(QQmlEngine* engine, QWindow* parent) : QQuickView(engine, parent) {}

void FocusWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (onEscape)
            onEscape();
        return;
    }
    QQuickView::keyPressEvent(event);
}

} // namespace nimbrel
