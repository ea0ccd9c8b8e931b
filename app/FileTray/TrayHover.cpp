/*
 * Carries pointer positions to the tray: a point is looked up in the tray's card registry and the
 * result becomes the tray's hovered file. Points count only between start and stop, and while a
 * tray is set.
 */
#include "app/FileTray/TrayHover.h"

#include "app/FileTray/FileTray.h"

namespace nimbrel {

TrayHover::TrayHover(QObject* parent) : QObject(parent) {}

QObject* TrayHover::trayObject() const {
    return m_tray.data();
}

void TrayHover::setTray(QObject* tray) {
    // An object of another type casts to null, which detaches the current tray.
    auto* typed = qobject_cast<FileTray*>(tray);
    if (m_tray == typed)
        return;
    m_tray = typed;
    emit trayChanged();
}

void TrayHover::start() {
    if (m_running)
        return;
    m_running = true;
    emit runningChanged();
}

void TrayHover::stop() {
    if (m_running) {
        m_running = false;
        emit runningChanged();
    }
    // Outside the check above, so a repeated stop still clears the hover.
    if (m_tray)
        m_tray->setHoveredUrl(std::nullopt);
}

void TrayHover::pointerAt(QPointF globalPoint) {
    if (!m_running || !m_tray)
        return;
    const std::optional<QUrl> under = m_tray->cardRegistry().url(globalPoint);
    if (under != m_tray->hoveredUrl())
        m_tray->setHoveredUrl(under);
}

void TrayHover::pointerLeft() {
    if (m_running && m_tray && m_tray->hoveredUrl())
        m_tray->setHoveredUrl(std::nullopt);
}

} // namespace nimbrel
