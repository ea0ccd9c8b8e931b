#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace nimbrel {

using XWindowId = std::uint32_t;

// The window manager's idea of the focused window (EWMH _NET_ACTIVE_WINDOW) and the request
// to change it.
class ActiveWindowBackend {
public:
    virtual ~ActiveWindowBackend() = default;
    // The active window, or nothing when none is set (or no window manager keeps one).
    virtual std::optional<XWindowId> activeWindow() = 0;
    virtual bool windowExists(XWindowId window) = 0;
    // Asks the window manager to activate `window`, as a pager would (source indication 2,
    // which focus-stealing prevention lets through); `requestor` is our window.
    virtual void requestActivation(XWindowId window, XWindowId requestor) = 0;
};

// The backend on the X display Qt uses, on a connection of its own; nothing off X11.
std::unique_ptr<ActiveWindowBackend> createX11ActiveWindowBackend();

// Gives the keyboard back. The island's windows are shown without taking the focus; a click
// into one makes it active (the translator's editor, the calculator need it so the user can
// type). Just before, the window that had the keyboard is noted. It is asked back as soon
// as the click is handled when the click left nothing there that types (a tab, a button),
// and otherwise when the island closes; each time only while one of our windows still
// holds the keyboard (the user did not move on meanwhile) and the noted window still exists.
class KeyboardHandback : public QObject {
    Q_OBJECT
public:
    explicit KeyboardHandback(std::unique_ptr<ActiveWindowBackend> backend,
                              QObject* parent = nullptr);
    ~KeyboardHandback() override;

    // Follows presses on `window`, one of the island's. `wantsKeyboard`, asked once a click
    // there is handled, says whether the window now needs the keyboard; without it the
    // keyboard stays until giveBack().
    void watch(QWindow* window, std::function<bool()> wantsKeyboard = {});
    void unwatch(QWindow* window);

    // A press is about to activate `ours`: note who has the keyboard now, unless it is one of
    // our windows (then the noted one stays).
    void noteBeforeActivation(XWindowId ours);
    // The island closed: the noted window gets the keyboard back when the conditions hold.
    // True when it was asked for.
    bool giveBack();

    std::optional<XWindowId> noted() const { return m_noted; }
    bool isOurs(XWindowId window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A click on `window` was handled: the keyboard goes back now, or once the window has
    // it, unless the window wants it.
    void afterClick(QWindow* window);
    // giveBack() with `active` taken for the window that has the keyboard.
    bool handBack(std::optional<XWindowId> active);

    std::unique_ptr<ActiveWindowBackend> m_backend;
    QSet<QWindow*> m_windows;
    QHash<QWindow*, std::function<bool()>> m_wantsKeyboard;
    // A window whose click wanted no keyboard but which was not active yet when the click was
    // handled: the keyboard goes back as it arrives.
    QPointer<QWindow> m_returnOnFocus;
    std::optional<XWindowId> m_noted;
    std::optional<XWindowId> m_requestor;
};

} // namespace nimbrel
