/*
 * Translates hot keys between three forms: the stored key code with modifier flags, the text shown
 * to the user, and the key and modifiers Qt reports for a press. Labels go from key code to keysym
 * to name, while recording goes from Qt key to keysym, leaving the final key code lookup to the
 * caller. The functions keep no state. The keysym numbers in the two switches must agree, or a key
 * would be recorded as one thing and labelled as another.
 */
#include "app/SettingsWindow/Controls/HotkeyLabels.h"

#include "app/Localization/L10n.h"

#include <QStringList>

#include <QtCore/qnamespace.h>

namespace nimbrel::HotkeyLabels {

namespace StoredModifier = hotkeys::StoredModifier;

QString keyName(quint16 keyCode) {
    const auto keysym = hotkeys::keysymForKeyCode(keyCode);
    if (!keysym)
        return QStringLiteral("▢");
    constexpr quint32 f1 = 0xffbe;
    // The range covers F1 to F20 with its upper end excluded: 0xffc2 is 4 past f1 and gives "F5".
    if (*keysym >= f1 && *keysym < f1 + 20)
        return QStringLiteral("F%1").arg(*keysym - f1 + 1);
    switch (*keysym) {
    case 0x20:
        return QStringLiteral("Space");
    case 0xff0d:
        return QStringLiteral("↩");
    case 0xff09:
        return QStringLiteral("⇥");
    case 0xff08:
        return QStringLiteral("⌫");
    case 0xff1b:
        return QStringLiteral("Esc");
    case 0xffff:
        return QStringLiteral("Del");
    case 0xff6a:
        return QStringLiteral("Help");
    case 0xff50:
        return QStringLiteral("Home");
    case 0xff57:
        return QStringLiteral("End");
    case 0xff55:
        return QStringLiteral("PgUp");
    case 0xff56:
        return QStringLiteral("PgDn");
    case 0xff51:
        return QStringLiteral("←");
    case 0xff53:
        return QStringLiteral("→");
    case 0xff54:
        return QStringLiteral("↓");
    case 0xff52:
        return QStringLiteral("↑");
    default:
        break;
    }
    // Remaining keysyms are read as the character code itself, so 0x6c ("l") is shown as "L".
    return QString(QChar(char16_t(*keysym))).toUpper();
}

QString linuxLabel(const hotkeys::KeyCombination& combination) {
    QStringList parts;
    const quint64 m = combination.modifiers;
    if (m & StoredModifier::control)
        parts << L(QStringLiteral("general.keyCtrl"));
    if (m & StoredModifier::option)
        parts << L(QStringLiteral("general.keyAlt"));
    if (m & StoredModifier::shift)
        parts << L(QStringLiteral("general.keyShift"));
    if (m & StoredModifier::command)
        parts << L(QStringLiteral("general.keySuper"));
    parts << keyName(combination.keyCode);
    return parts.join(QLatin1Char('+'));
}

std::optional<quint32> keysymForQtKey(int qtKey) {
    // Printable Latin-1 keys: Qt's key is the character (letters upper-case).
    if (qtKey >= 0x20 && qtKey <= 0x7e) {
        const quint32 keysym = hotkeys::unshiftedKeysym(quint32(qtKey));
        // Serves only as a membership test: a character without a key code yields nothing,
        // although it is printable.
        if (hotkeys::keyCodeForKeysym(keysym))
            return keysym;
        return std::nullopt;
    }
    // Relies on Qt numbering F1 to F20 consecutively, as keysyms do: Key_F5 is 4 past Key_F1 and
    // becomes 0xffc2. From here on no key code is looked up, so the caller must still check that
    // one exists.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F20)
        return 0xffbe + quint32(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab. Both are the same physical key, and Shift arrives
    // separately in the modifiers.
    case Qt::Key_Backtab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Help:
        return 0xff6a;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_Up:
        return 0xff52;
    default:
        return std::nullopt;
    }
}

// Flags are copied one by one because the stored bits are not Qt's; others, such as the keypad
// flag, are dropped.
quint64 storedModifiersForQt(int qtModifiers) {
    quint64 stored = 0;
    if (qtModifiers & Qt::ShiftModifier)
        stored |= StoredModifier::shift;
    if (qtModifiers & Qt::ControlModifier)
        stored |= StoredModifier::control;
    if (qtModifiers & Qt::AltModifier)
        stored |= StoredModifier::option;
    if (qtModifiers & Qt::MetaModifier)
        stored |= StoredModifier::command;
    return stored;
}

} // namespace nimbrel::HotkeyLabels
