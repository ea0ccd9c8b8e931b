// A stand-in for another program that copies a picture: it names itself as asked, takes the
// clipboard with a PNG and serves it until another program takes the clipboard or it is
// ended. It prints "ready" once the clipboard is its own.
//
//   nimbrel_clipboard_owner_probe --png FILE [--comm NAME] [--class INSTANCE CLASS]
//                                 [--pid] [--on-leader]
//
// --comm sets the process's command name (as /proc/<pid>/comm shows it); --class the
// window's WM_CLASS; --pid the window's _NET_WM_PID and WM_CLIENT_MACHINE; --on-leader puts
// those properties on a client leader window that the owner window names in
// WM_CLIENT_LEADER, as toolkits do, instead of on the owner itself.
#include <xcb/xcb.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Asks the server for the atom and waits for the reply, so each call costs one round trip. The 0
// lets the server create a name it does not know yet. A failed request gives a null reply and so
// XCB_ATOM_NONE; the reply belongs to the caller, and freeing null does nothing.
xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Makes a window that is never mapped; it serves only to own the selection or carry properties. An
// input-only window must have border width 0 and no depth of its own, or the server rejects it.
xcb_window_t makeWindow(xcb_connection_t* c, xcb_screen_t* screen) {
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    return window;
}

int usage() {
    std::fprintf(stderr, "usage: nimbrel_clipboard_owner_probe --png FILE [--comm NAME] "
                         "[--class INSTANCE CLASS] [--pid] [--on-leader]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string pngPath;
    std::string comm;
    std::string instance;
    std::string windowClass;
    bool pid = false;
    bool onLeader = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option whose value is missing fails its bounds check, falls through to the last
        // branch and ends in usage().
        if (arg == "--png" && i + 1 < argc)
            pngPath = argv[++i];
        else if (arg == "--comm" && i + 1 < argc)
            comm = argv[++i];
        else if (arg == "--class" && i + 2 < argc) {
            // Two statements, so that the instance is surely read before the class.
            instance = argv[++i];
            windowClass = argv[++i];
        } else if (arg == "--pid")
            pid = true;
        else if (arg == "--on-leader")
            onLeader = true;
        else
            return usage();
    }
    // With no --png or an unreadable file the vector stays empty, which counts as wrong usage. The
    // bytes are held in memory from here on, so later requests do not touch the file.
    std::ifstream file(pngPath, std::ios::binary);
    const std::vector<char> png((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
    if (png.empty())
        return usage();
    // The kernel keeps at most 15 bytes of the name and cuts the rest.
    if (!comm.empty())
        prctl(PR_SET_NAME, comm.c_str(), 0, 0, 0);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect does not return null on failure, so the error has to be asked for.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t clipboard = intern(c, "CLIPBOARD");
    const xcb_atom_t targets = intern(c, "TARGETS");
    const xcb_atom_t imagePng = intern(c, "image/png");

    const xcb_window_t owner = makeWindow(c, screen);
    // The window that gets the identifying properties: the owner itself, or the leader made below.
    xcb_window_t named = owner;
    if (onLeader) {
        named = makeWindow(c, screen);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, owner, intern(c, "WM_CLIENT_LEADER"),
                            XCB_ATOM_WINDOW, 32, 1, &named);
    }
    if (!instance.empty()) {
        // WM_CLASS is two strings, each with its own terminating zero. "ab" and "C" give ab\0C\0,
        // a length of 5, so the size must come from the string and not from strlen.
        std::string value = instance;
        value.push_back('\0');
        value += windowClass;
        value.push_back('\0');
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, named, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(value.size()), value.data());
    }
    if (pid) {
        const uint32_t self = uint32_t(getpid());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, named, intern(c, "_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &self);
        // gethostname may leave a cut name without a terminator. The zeroed array and the byte
        // held back keep strlen below within bounds.
        char host[HOST_NAME_MAX + 1] = {};
        gethostname(host, sizeof host - 1);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, named, XCB_ATOM_WM_CLIENT_MACHINE,
                            XCB_ATOM_STRING, 8, uint32_t(std::strlen(host)), host);
    }
    // Comes after the properties: the server handles one connection's requests in order, so
    // whoever learns of the new owner already finds them set.
    xcb_set_selection_owner(c, owner, clipboard, XCB_CURRENT_TIME);
    // Taking a selection has no reply of its own, so the owner is read back. Waiting for this
    // reply also sends out the requests queued so far.
    xcb_get_selection_owner_reply_t* check =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    const bool ours = check && check->owner == owner;
    std::free(check);
    if (!ours) {
        std::fprintf(stderr, "could not take the clipboard\n");
        return 1;
    }
    std::printf("ready\n");
    // Output to a pipe is buffered in full, so a parent waiting for "ready" would not see it
    // without the flush.
    std::fflush(stdout);

    // Each event is allocated for the caller, who must free it. Null means the connection broke,
    // which ends the loop as well.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            // The break skips the free at the end of the loop, so the event is freed here.
            std::free(event);
            break;
        }
        if (type == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            // Old requestors may leave the property empty; by convention the target's name then
            // serves as the property.
            notify.property = request->property ? request->property : request->target;
            if (request->target == targets) {
                // The count 2 passed below must match this array, which names the only two targets
                // answered here.
                const xcb_atom_t offered[] = {targets, imagePng};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, notify.property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
            } else if (request->target == imagePng) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, notify.property,
                                    imagePng, 8, uint32_t(png.size()), png.data());
            } else {
                // An empty property tells the requestor that the target is refused. The notice
                // still goes out, so the requestor is not left waiting.
                notify.property = XCB_ATOM_NONE;
            }
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&notify));
            // Without the flush the answer could stay in the output buffer while the loop blocks
            // on the next event.
            xcb_flush(c);
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
