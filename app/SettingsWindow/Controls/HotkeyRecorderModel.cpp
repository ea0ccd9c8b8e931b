/*
 * Runs the recorder as a small state machine: start() opens the wait, keyPressed() filters each
 * press, and an accepted one passes taken(), is stored by write() and ends the wait through
 * stop(). The current combination is not cached; label() reads it from the settings whenever
 * asked. Waiting needs both a settings object and a slot other than None, which start() checks.
 */
#include "app/SettingsWindow/Controls/HotkeyRecorderModel.h"

#include "app/SettingsWindow/Controls/HotkeyLabels.h"
#include "platform/Hotkeys/GlobalHotkeys.h"

#include <algorithm>

namespace nimbrel {

namespace {

bool isModifierKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

} // namespace

HotkeyRecorderModel::~HotkeyRecorderModel() = default;

void HotkeyRecorderModel::setSlot(Slot slot) {
    if (slot == m_slot)
        return;
    // Comes before the slot changes, so a wait begun for the old slot cannot write its combination
    // into the new one.
    stop();
    m_slot = slot;
    emit slotChanged();
    // The label depends on the slot as well as on the settings, so it must be announced here too.
    emit changed();
}

hotkeys::KeyCombination HotkeyRecorderModel::combination() const {
    const Settings* s = settings();
    if (!s)
        return {};
    switch (m_slot) {
    case Slot::Translate:
        return {s->translateKeyCode(), s->translateModifiers()};
    case Slot::LockScreen:
        return {s->lockScreenHotkeyKeyCode(), s->lockScreenHotkeyModifiers()};
    case Slot::None:
        break;
    }
    return {};
}

QString HotkeyRecorderModel::label() const {
    if (!settings() || m_slot == Slot::None)
        return {};
    return HotkeyLabels::linuxLabel(combination());
}

void HotkeyRecorderModel::click() {
    if (m_recording)
        stop();
    else
        start();
}

void HotkeyRecorderModel::start() {
    if (m_recording || !settings() || m_slot == Slot::None)
        return;
    m_recording = true;
    emit recordingChanged();
}

void HotkeyRecorderModel::stop() {
    if (!m_recording)
        return;
    m_recording = false;
    // The error lives only as long as the wait: it is raised only from keyPressed() and cleared
    // here, so start() always begins without one.
    m_error = RecorderError::None;
    emit recordingChanged();
}

void HotkeyRecorderModel::setError(RecorderError error) {
    if (error == m_error)
        return;
    m_error = error;
    // The error property shares its notification with the recording flag, so this signal does not
    // imply that waiting began or ended.
    emit recordingChanged();
}

bool HotkeyRecorderModel::keyPressed(int qtKey, int qtModifiers) {
    if (!m_recording)
        return false;
    // Tested before the modifiers, so Ctrl+Escape cancels as well and Escape can never be
    // recorded.
    if (qtKey == Qt::Key_Escape) {
        stop();
        return true;
    }
    if (isModifierKey(qtKey))
        return true;
    const quint64 modifiers = HotkeyLabels::storedModifiersForQt(qtModifiers);
    if (!hotkeys::hasHotkeyModifier(modifiers))
        return true;
    const auto keysym = HotkeyLabels::keysymForQtKey(qtKey);
    // The second lookup is needed because function and navigation keys get a keysym without a
    // check against the key table.
    const auto keyCode = keysym ? hotkeys::keyCodeForKeysym(*keysym) : std::nullopt;
    if (!keyCode)
        return true;
    const hotkeys::KeyCombination combination{*keyCode, modifiers};
    if (taken(combination)) {
        // Recording stays on, so the user can try another combination at once; the error remains
        // until the wait ends.
        setError(RecorderError::Taken);
        return true;
    }
    write(combination);
    stop();
    return true;
}

bool HotkeyRecorderModel::taken(const hotkeys::KeyCombination& combination) const {
    const Settings* s = settings();
    const hotkeys::KeyCombination translate{s->translateKeyCode(), s->translateModifiers()};
    const hotkeys::KeyCombination lock{s->lockScreenHotkeyKeyCode(),
                                       s->lockScreenHotkeyModifiers()};
    // Only Translate and LockScreen get here, since start() refuses None and a slot change ends
    // the wait; that is why the other branch can stand for the lock hot key.
    const auto others = hotkeys::combinationsTakenBesides(
        m_slot == Slot::Translate ? hotkeys::HotkeyId::translateSelection
                                  : hotkeys::HotkeyId::lockTrigger,
        translate, lock);
    return std::find(others.begin(), others.end(), combination) != others.end();
}

void HotkeyRecorderModel::write(const hotkeys::KeyCombination& combination) {
    Settings* s = settings();
    // This stored text comes from the hot key library, not from linuxLabel(), so it need not match
    // what label() shows.
    const QString display = QString::fromStdString(hotkeys::displayText(combination));
    if (m_slot == Slot::Translate) {
        // The values have separate setters: until the modifiers are written too, the settings pair
        // the new key with the old modifiers.
        s->setTranslateKeyCode(combination.keyCode);
        s->setTranslateModifiers(combination.modifiers);
        s->setTranslateHotkeyDisplay(display);
    } else {
        s->setLockScreenHotkeyKeyCode(combination.keyCode);
        s->setLockScreenHotkeyModifiers(combination.modifiers);
        s->setLockScreenHotkeyDisplay(display);
    }
}

} // namespace nimbrel
