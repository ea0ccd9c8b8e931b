// DPMS on the X display the tests run on. The virtual servers here (Xvfb, Xorg's dummy
// driver) have no DPMS extension: then the reader is not made, and the lock screen does not
// follow display sleep. On a server with DPMS the displays read as awake.
#include "platform/DisplayPower/DisplayPower.h"

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

bool serverHasDpms() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_dpms_id);
    const bool present = !xcb_connection_has_error(c) && ext && ext->present;
    xcb_disconnect(c);
    return present;
}

TEST(X11DisplayPower, IsReadOnlyWhereTheServerHasDpms) {
    auto state = createX11DisplayPowerState();
    if (!serverHasDpms()) {
        EXPECT_FALSE(state);
        return;
    }
    ASSERT_TRUE(state);
    // Nothing switched the displays off during the test run.
    EXPECT_EQ(state->asleep(), std::optional<bool>(false));
}

TEST(X11DisplayPower, WithoutADisplayThereIsNoReader) {
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":99999");
    EXPECT_FALSE(createX11DisplayPowerState());
    qputenv("DISPLAY", display);
}

} // namespace
} // namespace nimbrel
