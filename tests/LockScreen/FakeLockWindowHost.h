/*
 * Records what a lock-screen controller does to its windows, without a display. create() makes a
 * Window record that is shared between `made` and the Handle given to the caller, so the record
 * outlives the handle. Tests set screenFrames and pointerAt as input, then read the records and
 * the cursor counters.
 */
#pragma once

#include "app/LockScreen/LockWindowHost.h"

#include <memory>
#include <vector>

namespace nimbrel::test {

// Windows that only count what was done to them; the host keeps every window it made (also
// closed ones) so a test can look back.
class FakeLockWindowHost final : public LockWindowHost {
public:
    struct Window {
        QRect screen;
        LockWindowMode mode;
        InputHandler input;
        bool open = true;
        bool shown = false;
        bool key = false;
        int fronted = 0;
    };

    class Handle final : public LockWindow {
    public:
        explicit Handle(std::shared_ptr<Window> w) : m_w(std::move(w)) {}
        // Destroying the handle is what closes a window; clearing `shown` too keeps a closed
        // record from looking visible.
        ~Handle() override { m_w->open = m_w->shown = false; }
        void orderFront() override {
            m_w->shown = true;
            ++m_w->fronted;
        }
        void orderOut() override { m_w->shown = false; }
        Window& state() { return *m_w; }

    private:
        std::shared_ptr<Window> m_w;
    };

    QList<QRect> screenFrames{QRect(0, 0, 1440, 900)};
    QPointF pointerAt{100, 100};
    std::vector<std::shared_ptr<Window>> made;
    int hides = 0;
    int unhides = 0;

    QList<QRect> screens() const override { return screenFrames; }
    std::unique_ptr<LockWindow> create(const QRect& screen, LockWindowMode mode,
                                       InputHandler input) override {
        made.push_back(std::make_shared<Window>(Window{screen, mode, std::move(input)}));
        return std::make_unique<Handle>(made.back());
    }
    // The cast is unchecked, so `first` has to come from this host's create().
    void activate(LockWindow& first) override { static_cast<Handle&>(first).state().key = true; }
    QPointF pointer() const override { return pointerAt; }
    void setCursorHidden(bool hidden) override { ++(hidden ? hides : unhides); }

    // The pointers are borrowed from `made` and stay valid while it holds the records.
    std::vector<Window*> open() const {
        std::vector<Window*> result;
        for (const auto& w : made)
            if (w->open)
                result.push_back(w.get());
        return result;
    }
    // With no window open this is false while noneShown() is true, so a test for visible windows
    // cannot pass on an empty host.
    bool allShown() const {
        const auto windows = open();
        if (windows.empty())
            return false;
        for (Window* w : windows)
            if (!w->shown)
                return false;
        return true;
    }
    bool noneShown() const {
        for (Window* w : open())
            if (w->shown)
                return false;
        return true;
    }
};

} // namespace nimbrel::test
