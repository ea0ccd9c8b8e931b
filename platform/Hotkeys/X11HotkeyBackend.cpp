// The X11 hot keys: passive key grabs on every screen's root window.
//
// A grab names a keycode and an exact modifier state, so the lock keys (Caps Lock, and Num
// Lock and Scroll Lock wherever the modifier map puts them) would each make the hot key
// deaf while lit: every combination is grabbed in all eight lock variants. A grab is all or
// nothing: when the server refuses one variant (another client holds it), the variants
// already made are released again and the id holds nothing.
//
// Keycodes and the lock modifiers come from the server's keyboard mapping; when that
// changes (another layout, xmodmap, or only another device typing: the server announces a
// mapping change when key events start coming from another keyboard) every grab is made
// again for the new keycodes. The new grabs are made before the stale ones are released, so
// a key pressed while the mapping changes is never lost to a moment without its grab.

#include "platform/Hotkeys/HotkeyBackend.h"
#include "platform/Hotkeys/HotkeyLog.h"
#include "platform/X11/XcbConnection.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace nimbrel {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

constexpr std::uint8_t kBadAccess = 10;
constexpr xcb_keysym_t kNumLock = 0xff7f;
constexpr xcb_keysym_t kScrollLock = 0xff14;

// One passive grab on the server: a keycode in an exact modifier state.
struct KeyGrab {
    xcb_keycode_t keycode = 0;
    std::uint16_t state = 0;
    bool operator==(const KeyGrab&) const = default;
};

struct Grab {
    hotkeys::KeyCombination combination;
    std::vector<xcb_keycode_t> keycodes; // what the grab holds now; empty when refused
    std::uint16_t modifiers = 0;
    std::vector<KeyGrab> held; // every keycode and lock variant held on each root
};

class X11HotkeyBackend final : public HotkeyBackend {
public:
    X11HotkeyBackend(xcb_connection_t* connection, QObject* parent)
        : HotkeyBackend(parent), m_connection(connection) {
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); it.rem;
             xcb_screen_next(&it))
            m_roots.push_back(it.data->root);
        readMapping();
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this,
                         &X11HotkeyBackend::readEvents);
    }

    ~X11HotkeyBackend() override {
        m_notifier.reset();
        for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it)
            ungrab(it.value().held);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }

    GrabResult grab(int id, hotkeys::KeyCombination combination) override {
        release(id);
        Grab entry{combination, {}, hotkeys::xModifierMask(combination.modifiers)};
        const GrabResult outcome = makeGrab(entry);
        m_grabs.insert(id, entry);
        m_results.insert(id, outcome);
        return outcome;
    }

    void release(int id) override {
        auto it = m_grabs.find(id);
        if (it == m_grabs.end())
            return;
        ungrab(it.value().held);
        xcb_flush(m_connection);
        m_grabs.erase(it);
        m_results.remove(id);
    }

    GrabResult result(int id) const override { return m_results.value(id, GrabResult::failed); }

private:
    std::vector<std::uint16_t> lockVariants() const {
        std::vector<std::uint16_t> variants;
        const std::uint16_t locks[] = {XCB_MOD_MASK_LOCK, m_numLockMask, m_scrollLockMask};
        variants.push_back(0);
        for (std::uint16_t lock : locks) {
            if (lock == 0)
                continue;
            const std::size_t n = variants.size();
            for (std::size_t i = 0; i < n; ++i)
                variants.push_back(std::uint16_t(variants[i] | lock));
        }
        return variants;
    }

    // Grabs what the combination needs under the current mapping, then releases what the
    // entry held before and no longer needs. Grabbing a key the client already holds only
    // confirms it, so nothing is ever let go in between.
    GrabResult makeGrab(Grab& entry) {
        const std::vector<KeyGrab> before = std::move(entry.held);
        entry.held.clear();
        entry.keycodes.clear();
        GrabResult outcome = GrabResult::grabbed;
        const auto keysym = hotkeys::keysymForKeyCode(entry.combination.keyCode);
        const std::vector<xcb_keycode_t> keycodes =
            keysym ? keycodesFor(*keysym) : std::vector<xcb_keycode_t>{};
        if (keycodes.empty())
            outcome = GrabResult::unknownKey;

        std::vector<KeyGrab> wanted;
        for (xcb_keycode_t keycode : keycodes) {
            for (std::uint16_t lock : lockVariants())
                wanted.push_back({keycode, std::uint16_t(entry.modifiers | lock)});
        }
        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_window_t root : m_roots) {
            for (const KeyGrab& key : wanted) {
                cookies.push_back(xcb_grab_key_checked(m_connection, 1, root, key.state,
                                                       key.keycode, XCB_GRAB_MODE_ASYNC,
                                                       XCB_GRAB_MODE_ASYNC));
            }
        }
        for (xcb_void_cookie_t cookie : cookies) {
            XcbPtr<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
            if (!error)
                continue;
            if (error->error_code == kBadAccess)
                outcome = GrabResult::taken;
            else if (outcome == GrabResult::grabbed)
                outcome = GrabResult::failed;
        }
        std::vector<KeyGrab> release;
        if (outcome == GrabResult::grabbed) {
            entry.keycodes = keycodes;
            entry.held = wanted;
        } else {
            // Releasing variants held by another client is harmless: an ungrab only ever
            // removes the caller's own grabs.
            release = wanted;
        }
        for (const KeyGrab& key : before) {
            if (std::find(entry.held.begin(), entry.held.end(), key) == entry.held.end() &&
                std::find(release.begin(), release.end(), key) == release.end())
                release.push_back(key);
        }
        ungrab(release);
        xcb_flush(m_connection);
        return outcome;
    }

    void ungrab(const std::vector<KeyGrab>& keys) {
        for (xcb_window_t root : m_roots) {
            for (const KeyGrab& key : keys)
                xcb_ungrab_key(m_connection, key.keycode, root, key.state);
        }
    }

    std::vector<xcb_keycode_t> keycodesFor(xcb_keysym_t keysym) const {
        // Keys whose unshifted symbol it is; only when none, keys that type it in another
        // column.
        std::vector<xcb_keycode_t> first;
        std::vector<xcb_keycode_t> other;
        if (m_keysymsPerKeycode == 0)
            return first;
        for (std::size_t i = 0; i < m_keysyms.size(); ++i) {
            if (m_keysyms[i] != keysym)
                continue;
            const auto keycode = xcb_keycode_t(m_minKeycode + i / m_keysymsPerKeycode);
            auto& list = (i % m_keysymsPerKeycode == 0) ? first : other;
            if (list.empty() || list.back() != keycode)
                list.push_back(keycode);
        }
        return first.empty() ? other : first;
    }

    void readMapping() {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_minKeycode = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        m_keysyms.clear();
        m_keysymsPerKeycode = 0;
        XcbPtr<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, m_minKeycode, std::uint8_t(count)),
            nullptr));
        if (mapping) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
            const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
            m_keysyms.assign(syms, syms + length);
            m_keysymsPerKeycode = mapping->keysyms_per_keycode;
        }

        m_numLockMask = 0;
        m_scrollLockMask = 0;
        XcbPtr<xcb_get_modifier_mapping_reply_t> modifiers(xcb_get_modifier_mapping_reply(
            m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
        if (!modifiers)
            return;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        const int perModifier = modifiers->keycodes_per_modifier;
        const std::vector<xcb_keycode_t> numLock = keycodesFor(kNumLock);
        const std::vector<xcb_keycode_t> scrollLock = keycodesFor(kScrollLock);
        auto contains = [](const std::vector<xcb_keycode_t>& list, xcb_keycode_t code) {
            return std::find(list.begin(), list.end(), code) != list.end();
        };
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int k = 0; k < perModifier; ++k) {
                const xcb_keycode_t code = codes[modifier * perModifier + k];
                if (code == 0)
                    continue;
                if (contains(numLock, code))
                    m_numLockMask = std::uint16_t(1u << modifier);
                if (contains(scrollLock, code))
                    m_scrollLockMask = std::uint16_t(1u << modifier);
            }
        }
    }

    void regrabAll() {
        readMapping();
        for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it)
            m_results.insert(it.key(), makeGrab(it.value()));
        xcb_flush(m_connection);
        qCInfo(lcHotkeys, "Hotkeys: keyboard mapping changed; grabs made again");
    }

    std::uint16_t lockMask() const {
        return std::uint16_t(XCB_MOD_MASK_LOCK | m_numLockMask | m_scrollLockMask);
    }

    void readEvents() {
        std::vector<int> fired;
        bool mappingChanged = false;
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAPPING_NOTIFY) {
                const auto* mapping =
                    reinterpret_cast<const xcb_mapping_notify_event_t*>(event.get());
                if (mapping->request == XCB_MAPPING_KEYBOARD ||
                    mapping->request == XCB_MAPPING_MODIFIER)
                    mappingChanged = true;
                continue;
            }
            if (type != XCB_KEY_PRESS)
                continue;
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
            // Only the modifiers a grab names; the lock keys and the pointer buttons aside.
            const std::uint16_t state = std::uint16_t(press->state & 0xff & ~lockMask());
            for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
                const Grab& entry = it.value();
                if (entry.modifiers == state &&
                    std::find(entry.keycodes.begin(), entry.keycodes.end(), press->detail) !=
                        entry.keycodes.end())
                    fired.push_back(it.key());
            }
        }
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(lcHotkeys, "⚠️ Hotkeys: the X connection closed; hot keys stop");
            m_notifier->setEnabled(false);
            return;
        }
        const QPointer<X11HotkeyBackend> alive(this);
        if (mappingChanged) {
            regrabAll();
            emit grabsChanged();
            if (!alive)
                return;
        }
        for (int id : fired) {
            emit pressed(id);
            if (!alive)
                return;
        }
    }

    xcb_connection_t* m_connection;
    std::vector<xcb_window_t> m_roots;
    std::unique_ptr<QSocketNotifier> m_notifier;
    xcb_keycode_t m_minKeycode = 8;
    std::uint8_t m_keysymsPerKeycode = 0;
    std::vector<xcb_keysym_t> m_keysyms;
    std::uint16_t m_numLockMask = 0;
    std::uint16_t m_scrollLockMask = 0;
    QHash<int, Grab> m_grabs;
    QHash<int, GrabResult> m_results;
};

} // namespace

std::unique_ptr<HotkeyBackend> createX11HotkeyBackend(QObject* parent) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        qCInfo(lcHotkeys, "Hotkeys: not on X11; no global hot keys");
        return nullptr;
    }
    XcbConnection connection = XcbConnection::openQtDisplay();
    if (!connection) {
        qCWarning(lcHotkeys, "⚠️ Hotkeys: cannot open the X display; no global hot keys");
        return nullptr;
    }
    return std::make_unique<X11HotkeyBackend>(connection.release(), parent);
}

} // namespace nimbrel
