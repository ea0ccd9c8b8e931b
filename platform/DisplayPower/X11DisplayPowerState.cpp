/*
 * Reads the display power state from the X server over a private connection. The factory opens the
 * connection, checks that the server has DPMS and can use it, and only then hands the connection
 * to the state object, which closes it when destroyed. Each asleep() call is one blocking round
 * trip.
 */
#include "platform/DisplayPower/DisplayPower.h"
#include "platform/X11/XcbConnection.h"

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace nimbrel {

namespace {

// Takes over the connection it is given: nobody else may disconnect it.
class X11DisplayPowerState final : public DisplayPowerState {
public:
    explicit X11DisplayPowerState(xcb_connection_t* c) : m_c(c) {}
    ~X11DisplayPowerState() override { xcb_disconnect(m_c); }

    std::optional<bool> asleep() override {
        xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(m_c, xcb_dpms_info(m_c), nullptr);
        if (!info)
            return std::nullopt;
        // With DPMS disabled the server never puts the displays to sleep.
        const bool asleep = info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON;
        std::free(info);
        return asleep;
    }

private:
    xcb_connection_t* m_c;
};

} // namespace

std::unique_ptr<DisplayPowerState> createX11DisplayPowerState() {
    XcbConnection connection = XcbConnection::open(nullptr);
    if (!connection)
        return nullptr;
    xcb_connection_t* c = connection.get();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_dpms_id);
    // The request may be sent only when the extension is present; xcb shuts the connection down on
    // a request for an extension the server lacks.
    xcb_dpms_capable_reply_t* capable =
        extension && extension->present ? xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr)
                                        : nullptr;
    // The answer is copied out before the reply is freed. free() accepts the null left by a
    // missing extension or a failed request.
    const bool usable = capable && capable->capable;
    std::free(capable);
    if (!usable)
        return nullptr;
    // release() gives up the wrapper's ownership, so that the connection is closed once, by the
    // new object.
    return std::make_unique<X11DisplayPowerState>(connection.release());
}

} // namespace nimbrel
