#pragma once

#include <QList>
#include <QPointF>
#include <QRect>

#include <functional>
#include <memory>

namespace nimbrel {

// Input that reaches a lock-screen window.
enum class LockInput { mouseDown, keyDown, escape, scroll };

// What a window is for: the clock over the locked screens, the settings pane's preview, or
// the screensaver.
enum class LockWindowMode { overlay, preview, screensaver };

// One full-screen clock window. Destroying it closes it.
class LockWindow {
public:
    virtual ~LockWindow() = default;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
};

// The windowing side of the lock screen: the screens, the windows, the pointer. The Qt
// implementation draws LockScreenView; tests use a fake.
class LockWindowHost {
public:
    // Answers whether the window takes the input (it then goes no further).
    using InputHandler = std::function<bool(LockInput)>;

    virtual ~LockWindowHost() = default;
    // The screens' frames, in the order of the system's screen list.
    virtual QList<QRect> screens() const = 0;
    // Overlay windows ignore input and never get `input` calls.
    virtual std::unique_ptr<LockWindow> create(const QRect& screen, LockWindowMode mode,
                                               InputHandler input) = 0;
    // Brings the application forward with `first` taking the keyboard.
    virtual void activate(LockWindow& first) = 0;
    virtual QPointF pointer() const = 0;
    virtual void setCursorHidden(bool hidden) = 0;
};

} // namespace nimbrel
