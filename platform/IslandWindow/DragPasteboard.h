#pragma once

#include "platform/Time/Clock.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <memory>

namespace nimbrel {

// What another application is dragging across the desktop, as far as the island needs it:
// the files. Main thread.
class DragPasteboard {
public:
    virtual ~DragPasteboard() = default;
    // file:// URLs of the drag in progress; empty when nothing is dragged, the drag holds no
    // files, or its source does not answer in time.
    virtual QList<QUrl> fileUrls() = 0;
    // The drag is over (the left button went up): forget any answer kept for it.
    virtual void endDrag() {}
};

// Reads the XDND drag source (the owner of XdndSelection) as text/uri-list, on a
// connection of its own. Each drag costs at most one conversion, however many times it is
// asked: the answer is kept until endDrag() or until a new drag takes the selection. A
// source that kept the selection from a drag that has ended does not count, so a left drag
// that is no XDND drag (moving a window, selecting text) reads as empty, at the cost of one
// round trip to the server per call. The source gets `timeout` to answer, during which the
// calling thread waits; a drag this process started itself cannot answer while its main
// thread waits, and reads as empty. Null off X11 or when the display cannot be opened.
std::unique_ptr<DragPasteboard>
createX11DragPasteboard(const Clock& clock = Clock::system(),
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(50));

// True when a URL names a file whose extension is an image type (png, JPG, svg, heic…).
// Only the name is looked at: the file is never opened and need not exist.
bool isImageFile(const QUrl& url);
bool containsImageFile(const QList<QUrl>& urls);

// The file URLs of a text/uri-list payload: one URL per line (CRLF or LF), "#" comment
// lines skipped, anything that is not a file URL dropped. With `truncated` the last line
// may be cut short and is dropped too.
QList<QUrl> parseUriList(const QByteArray& data, bool truncated = false);

} // namespace nimbrel
