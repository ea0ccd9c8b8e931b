#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class FileTray;

// Keeps the tray's hovered file equal to the card under the pointer while the strip is on
// screen: every pointer move is looked up in the card registry, and the tray is written
// only when the answer changes, so moves within one card or over empty space cost no
// redraw. Stopping clears the hovered file.
class TrayHover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* tray READ trayObject WRITE setTray NOTIFY trayChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit TrayHover(QObject* parent = nullptr);

    QObject* trayObject() const;
    void setTray(QObject* tray);
    bool running() const { return m_running; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    // The pointer moved to this global point.
    Q_INVOKABLE void pointerAt(QPointF globalPoint);
    // The pointer left every card's window area.
    Q_INVOKABLE void pointerLeft();

signals:
    void trayChanged();
    void runningChanged();

private:
    QPointer<FileTray> m_tray;
    bool m_running = false;
};

} // namespace nimbrel
