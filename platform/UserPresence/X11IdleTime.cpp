/*
 * Reads how long the user has been idle from the X server's screen saver extension, over Qt's own
 * X connection. The factory returns null unless Qt runs on X11 and the server has the extension,
 * so the class only has to handle a failed query.
 */
#include "platform/UserPresence/UserPresence.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace nimbrel {

namespace {
class X11IdleTime final : public IdleTime {
public:
    explicit X11IdleTime(Display* display) : m_display(display) {}
    ~X11IdleTime() override {
        if (m_info)
            XFree(m_info);
    }

    std::optional<double> seconds() const override {
        // Allocated at the first query and reused by later ones, hence mutable.
        if (!m_info)
            m_info = XScreenSaverAllocInfo();
        if (!m_info || !XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), m_info))
            return std::nullopt;
        // The server counts in milliseconds: 1500 becomes 1.5.
        return double(m_info->idle) / 1000.0;
    }

private:
    Display* m_display;
    mutable XScreenSaverInfo* m_info = nullptr;
};
} // namespace

std::unique_ptr<IdleTime> createX11IdleTime() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return nullptr;
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(display, &event, &error))
        return nullptr;
    return std::make_unique<X11IdleTime>(display);
}

} // namespace nimbrel
