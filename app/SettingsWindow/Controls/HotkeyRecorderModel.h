#pragma once

#include "app/Settings/SettingsBound.h"
#include "platform/Hotkeys/KeyTable.h"

#include <QString>

namespace nimbrel {

// The key-combination recorder of one re-recordable global hot key (`slot`): it shows the
// slot's current combination and, after a click, waits for the next key press that carries
// Control, Alt or Super, which becomes the slot's new combination in the settings (key code,
// modifiers and display text, in that order). Escape or a second click cancels.
//
// While it waits every key press is swallowed, used or not. A press without Control, Alt or
// Super (Shift alone included), a modifier key on its own and a key outside the key table are
// ignored and it keeps waiting; a combination another global hot key already has is refused
// with the Taken error, and it keeps waiting. Registering the hot key again is the shell's
// business: it observes the settings.
class HotkeyRecorderModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Slot slot READ slot WRITE setSlot NOTIFY slotChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(RecorderError error READ error NOTIFY recordingChanged)
    // The slot's combination as this desktop names it ("Ctrl+Super+L").
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    enum class Slot { None, Translate, LockScreen };
    Q_ENUM(Slot)
    enum class RecorderError { None, Taken };
    Q_ENUM(RecorderError)

    using SettingsBound::SettingsBound;
    ~HotkeyRecorderModel() override;

    Slot slot() const { return m_slot; }
    void setSlot(Slot slot);
    bool recording() const { return m_recording; }
    RecorderError error() const { return m_error; }
    QString label() const;
    hotkeys::KeyCombination combination() const;

    Q_INVOKABLE void click();
    Q_INVOKABLE void start();
    // Ends waiting; harmless when not waiting. The view calls it when it leaves the screen.
    Q_INVOKABLE void stop();
    // A key press while the recorder has the keyboard, as Qt reports it (Qt::Key and
    // Qt::KeyboardModifiers). Answers whether the press was swallowed.
    Q_INVOKABLE bool keyPressed(int qtKey, int qtModifiers);

signals:
    void slotChanged();
    void recordingChanged();

private:
    bool taken(const hotkeys::KeyCombination& combination) const;
    void write(const hotkeys::KeyCombination& combination);
    void setError(RecorderError error);

    Slot m_slot = Slot::None;
    bool m_recording = false;
    RecorderError m_error = RecorderError::None;
};

} // namespace nimbrel
