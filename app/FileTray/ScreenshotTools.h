#pragma once

#include "platform/Pasteboard/ClipboardOwner.h"

#include <array>
#include <string_view>

namespace nimbrel {

// The programs whose pictures on the clipboard count as screenshots the user just took, and
// may therefore be uploaded without being asked (with the screenshot upload switched on).
// A name matches a process name (a command name cut to the kernel's 15 bytes matches the
// start of a longer one) or a window class, ignoring case.
//
// Left out on purpose: clipboard tools that hold whatever they are fed (xclip, xsel, so also
// `maim | xclip` and `scrot`/`import` pipelines), clipboard managers and desktop shells,
// which take over the clipboard with any program's contents, and image viewers, editors and
// browsers, whose copied pictures are the user's own files or the web's. Their pictures may
// still enter the tray, but are uploaded only when the user asks.
namespace ScreenshotTools {

inline constexpr std::array<std::string_view, 9> kNames = {
    "gnome-screenshot",    // GNOME
    "mate-screenshot",     // MATE
    "spectacle",           // Plasma
    "xfce4-screenshooter", // Xfce
    "screengrab",          // LXQt
    "flameshot",           "ksnip", "shutter", "gscreenshot",
};

// Whether one of the owner's names is one of kNames.
bool isScreenshotTool(const ClipboardOwnerInfo& owner);

} // namespace ScreenshotTools

} // namespace nimbrel
