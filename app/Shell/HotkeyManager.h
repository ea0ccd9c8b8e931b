#pragma once

#include "platform/Hotkeys/GlobalHotkeys.h"
#include "platform/Hotkeys/HotkeyBackend.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>

namespace nimbrel {

// The application's eight global hot keys: which action each runs, the two combinations the
// user can record anew, and whether they are installed. Presses run their action from the
// event loop, never inside the backend's own event handling. Main thread only.
//
// "Installed" says what is held, not what was asked for: a hot key whose grab the system
// refused is not installed, and the manager is installed while at least one is. A refusal
// is logged once per hot key and combination, and failureText() words it for the pane
// that owns the key.
class HotkeyManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool installed READ installed NOTIFY stateChanged)
public:
    using Action = std::function<void()>;

    // `backend` may be null (no X display): every hot key then reports failed.
    explicit HotkeyManager(HotkeyBackend* backend, QObject* parent = nullptr);

    // An id without action does nothing when pressed (features not in this build).
    void setAction(hotkeys::HotkeyId id, Action action);

    hotkeys::KeyCombination translateCombination() const { return m_translate; }
    hotkeys::KeyCombination lockCombination() const { return m_lock; }
    // While installed, all eight are grabbed anew; otherwise the combination is only kept.
    void setTranslateCombination(hotkeys::KeyCombination combination);
    void setLockCombination(hotkeys::KeyCombination combination);
    // The combination an id is grabbed with.
    hotkeys::KeyCombination combination(hotkeys::HotkeyId id) const;

    // Grabs every hot key; nothing when switched on already. A refused grab is tried again at
    // the next install() or change of a combination.
    void install();
    // Releases every hot key; nothing when switched off already.
    void uninstall();

    // Whether the hot keys are switched on (install() was the last of the two).
    bool switchedOn() const { return m_switchedOn; }
    // Whether at least one hot key is held now.
    bool installed() const;
    bool holds(hotkeys::HotkeyId id) const;
    HotkeyBackend::GrabResult result(hotkeys::HotkeyId id) const;
    // Why the id's combination does not work, in the interface language; empty while it
    // works or the hot keys are switched off.
    Q_INVOKABLE QString failureText(int id) const;

signals:
    void stateChanged();

private:
    void grabAll();
    void noteResults();
    void run(int id);

    HotkeyBackend* m_backend;
    QHash<int, Action> m_actions;
    hotkeys::KeyCombination m_translate;
    hotkeys::KeyCombination m_lock;
    bool m_switchedOn = false;
    // Refusals already logged, by id, key code and modifiers.
    QSet<QString> m_logged;
};

} // namespace nimbrel
