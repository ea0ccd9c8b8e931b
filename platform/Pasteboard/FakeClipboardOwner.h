#pragma once

#include "platform/Pasteboard/ClipboardOwner.h"

namespace nimbrel {

// A clipboard owner the test names.
class FakeClipboardOwner final : public ClipboardOwner {
public:
    std::optional<ClipboardOwnerInfo> current() override { return owner; }

    // A program of that process name owns the clipboard now, with a window of its own.
    void ownedBy(const QString& processName, QStringList classNames = {}) {
        ClipboardOwnerInfo info;
        info.window = ++m_windows;
        info.processNames = {processName};
        info.classNames = std::move(classNames);
        owner = std::move(info);
    }

    std::optional<ClipboardOwnerInfo> owner;

private:
    std::uint32_t m_windows = 0x400000;
};

} // namespace nimbrel
