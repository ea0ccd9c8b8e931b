#include "platform/KeyboardFocus/KeyboardHandback.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QWindow>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcKeyboard, "nimbrel.keyboard")

KeyboardHandback::KeyboardHandback(std::unique_ptr<ActiveWindowBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)) {}

KeyboardHandback::~KeyboardHandback() {
    for (QWindow* window : std::as_const(m_windows))
        window->removeEventFilter(this);
}

void KeyboardHandback::watch(QWindow* window, std::function<bool()> wantsKeyboard) {
    if (!window || m_windows.contains(window))
        return;
    m_windows.insert(window);
    if (wantsKeyboard)
        m_wantsKeyboard.insert(window, std::move(wantsKeyboard));
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this, window] {
        m_windows.remove(window);
        m_wantsKeyboard.remove(window);
    });
}

void KeyboardHandback::unwatch(QWindow* window) {
    m_wantsKeyboard.remove(window);
    if (m_windows.remove(window))
        window->removeEventFilter(this);
}

bool KeyboardHandback::isOurs(XWindowId window) const {
    for (QWindow* w : m_windows)
        if (XWindowId(w->winId()) == window)
            return true;
    return false;
}

bool KeyboardHandback::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        // Noted as the pointer comes in too: by the time a press reaches the window, Qt may
        // already have asked for its activation and the window manager granted it.
        if (!window->isActive())
            noteBeforeActivation(XWindowId(window->winId()));
        break;
    case QEvent::MouseButtonPress:
        m_returnOnFocus = nullptr;
        if (!window->isActive())
            noteBeforeActivation(XWindowId(window->winId()));
        break;
    case QEvent::MouseButtonRelease:
        // Judged once the views have handled the click (a tab switched, a field focused).
        if (m_wantsKeyboard.contains(window))
            QMetaObject::invokeMethod(
                this, [this, w = QPointer<QWindow>(window)] {
                    if (w)
                        afterClick(w);
                },
                Qt::QueuedConnection);
        break;
    case QEvent::FocusIn:
        // The window has the keyboard now, whether or not the window manager's record of the
        // active window says so yet.
        if (m_returnOnFocus == window) {
            m_returnOnFocus = nullptr;
            handBack(XWindowId(window->winId()));
        }
        break;
    default:
        break;
    }
    return false;
}

void KeyboardHandback::afterClick(QWindow* window) {
    const auto wants = m_wantsKeyboard.constFind(window);
    if (wants == m_wantsKeyboard.constEnd() || (*wants)() || !m_noted)
        return;
    // The window manager may not have activated the window yet: then it is given back as
    // the keyboard arrives.
    if (window->isActive()) {
        handBack(XWindowId(window->winId()));
        return;
    }
    const std::optional<XWindowId> active = m_backend ? m_backend->activeWindow() : std::nullopt;
    if (active && (isOurs(*active) || *active == m_requestor))
        giveBack();
    else
        m_returnOnFocus = window;
}

void KeyboardHandback::noteBeforeActivation(XWindowId ours) {
    if (!m_backend)
        return;
    m_requestor = ours;
    const std::optional<XWindowId> active = m_backend->activeWindow();
    if (active && *active != ours && !isOurs(*active))
        m_noted = active;
}

bool KeyboardHandback::giveBack() {
    return handBack(m_backend ? m_backend->activeWindow() : std::nullopt);
}

bool KeyboardHandback::handBack(std::optional<XWindowId> active) {
    const std::optional<XWindowId> noted = std::exchange(m_noted, std::nullopt);
    if (!noted || !m_backend)
        return false;
    // Someone else has the keyboard by now (the user clicked elsewhere): leave it there.
    if (!active || !(isOurs(*active) || *active == m_requestor))
        return false;
    if (!m_backend->windowExists(*noted))
        return false;
    m_backend->requestActivation(*noted, *active);
    qCDebug(lcKeyboard, "Keyboard: given back to the window that had it");
    return true;
}

} // namespace nimbrel
