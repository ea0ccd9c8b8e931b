/*
 * Tells whether a clipboard owner is a known screenshot tool by comparing its process names, then
 * its window classes, with a fixed list, where one match is enough.
 */
#include "app/FileTray/ScreenshotTools.h"

namespace nimbrel::ScreenshotTools {

namespace {

// The kernel keeps this many bytes of a command name.
constexpr qsizetype kCommandNameBytes = 15;

bool matches(const QString& name, bool commandName) {
    const QByteArray lower = name.toLower().toUtf8();
    const std::string_view given(lower.constData(), std::size_t(lower.size()));
    for (const std::string_view tool : kNames) {
        if (given == tool)
            return true;
        // A 15-byte command name may be cut: "gnome-screensho" matches "gnome-screenshot", but the
        // shorter "gnome" does not.
        if (commandName && lower.size() == kCommandNameBytes && tool.starts_with(given))
            return true;
    }
    return false;
}

} // namespace

bool isScreenshotTool(const ClipboardOwnerInfo& owner) {
    for (const QString& name : owner.processNames)
        if (matches(name, true))
            return true;
    for (const QString& name : owner.classNames)
        if (matches(name, false))
            return true;
    return false;
}

} // namespace nimbrel::ScreenshotTools
