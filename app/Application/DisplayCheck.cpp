/*
 * Works out whether Qt will use X, which display it will open and whether that display can be
 * reached, using only the environment, the arguments and one trial connection. This needs no
 * application object, so it can run before Qt starts.
 */
#include "DisplayCheck.h"

#include "platform/X11/XcbConnection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace nimbrel {

namespace {

const char* connectionError(int code) {
    switch (code) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "the display name is not valid";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the display has no such screen";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "the connection failed";
    default:
        return "no X server answers there, or it refused the connection";
    }
}

} // namespace

bool usesX11() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Unset and empty both count as X. Only the first three characters are compared, so a value
    // with options after "xcb" counts too.
    return !(platform && *platform && std::strncmp(platform, "xcb", 3) != 0);
}

const char* x11DisplayName(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    // Stops one short of the end so that argv[i + 1] is a real argument; when the option is
    // repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0)
            display = argv[i + 1];
    return display;
}

std::optional<std::string> x11DisplayProblem(int argc, char** argv) {
    if (!usesX11())
        return std::nullopt;

    const char* display = x11DisplayName(argc, argv);
    if (!display || !*display)
        return std::string("Nimbrel needs an X11 display; DISPLAY is not set");

    // Only the error code outlives this statement; the connection is a temporary.
    const int error = XcbConnection::open(display).error();
    if (error == 0)
        return std::nullopt;
    return std::string("Nimbrel needs an X11 display; cannot connect to \"") + display +
           "\": " + connectionError(error);
}

} // namespace nimbrel
