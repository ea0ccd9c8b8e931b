#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace nimbrel {

// Who holds the desktop's clipboard, as far as the display can tell. Programs name
// themselves, so the names say which program put the contents there as far as it cares to
// say, not whether it can be trusted.
struct ClipboardOwnerInfo {
    // The window that owns the clipboard (X11's CLIPBOARD selection).
    std::uint32_t window = 0;
    // Names of the owning process: its command name (the kernel keeps 15 bytes of it) and the
    // file name of its executable, where they can be read.
    QStringList processNames;
    // The window's class names (WM_CLASS instance and class), of the owner window or of the
    // client leader window it names.
    QStringList classNames;
};

// Looks up the clipboard's owner. Main thread.
class ClipboardOwner {
public:
    virtual ~ClipboardOwner() = default;
    // The owner right now; none when nobody owns the clipboard or the display cannot say.
    virtual std::optional<ClipboardOwnerInfo> current() = 0;
};

// The owner on the X display Qt uses, on a connection of its own: the process from the X
// server's record of the owner window's client (X-Resource), else from the window's
// _NET_WM_PID where the window runs on this machine, with /proc/<pid>/comm and exe; the
// classes from WM_CLASS, on the window or its WM_CLIENT_LEADER. Null off X11.
std::unique_ptr<ClipboardOwner> createX11ClipboardOwner();

} // namespace nimbrel
