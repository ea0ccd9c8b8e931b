#pragma once

#include "platform/Hotkeys/KeyTable.h"

#include <QString>

#include <optional>

namespace nimbrel::HotkeyLabels {

// A recorded combination as this desktop names it, in the interface language: the modifier
// names in the order Ctrl, Alt, Shift, Super, then the key, joined by "+" ("Ctrl+Super+L").
QString linuxLabel(const hotkeys::KeyCombination& combination);
// The key's own name: the fixed names of the special keys, F1 to F20, else the character it
// types on a US layout, upper-cased.
QString keyName(quint16 keyCode);

// The keysym a key press reported by Qt stands for, when it is a key of the table's US
// layout (letters come upper-case and shifted symbols as themselves; the table accepts
// both). Modifier keys alone, and keys outside the table, give nothing.
std::optional<quint32> keysymForQtKey(int qtKey);
// Qt's keyboard modifiers as stored flags: Control, Alt, Shift and Meta (Super on X11).
quint64 storedModifiersForQt(int qtModifiers);

} // namespace nimbrel::HotkeyLabels
