#pragma once

#include "platform/Hotkeys/KeyTable.h"

#include <QObject>

#include <memory>

namespace nimbrel {

// System-wide key combinations: a grab per id, and pressed(id) whenever the user presses a
// grabbed combination, whichever window has the keyboard focus. Main thread only.
class HotkeyBackend : public QObject {
    Q_OBJECT
public:
    enum class GrabResult {
        grabbed,
        taken,      // another program holds the combination (X11: BadAccess)
        unknownKey, // the key is not on the current keyboard layout
        failed,     // no display, or the server refused for another reason
    };
    Q_ENUM(GrabResult)

    using QObject::QObject;
    ~HotkeyBackend() override = default;

    // Grabs `combination` for `id`, first releasing what the id held. A refused grab holds
    // nothing, and is tried again when the keyboard mapping changes.
    virtual GrabResult grab(int id, hotkeys::KeyCombination combination) = 0;
    virtual void release(int id) = 0;
    // The result of the id's last grab; failed for an id that holds none.
    virtual GrabResult result(int id) const = 0;

signals:
    void pressed(int id);
    // Grabs were made anew (the keyboard mapping changed); result() may differ now.
    void grabsChanged();
};

// The X11 backend: key grabs on the root window of every screen, on a connection of its
// own, each also with Caps Lock, Num Lock and Scroll Lock held so that a lit lock key does
// not swallow the hot key. Null when Qt does not run on xcb or the display cannot be opened.
std::unique_ptr<HotkeyBackend> createX11HotkeyBackend(QObject* parent = nullptr);

} // namespace nimbrel
