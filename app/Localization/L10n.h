#pragma once

// Every user-visible text goes through L("dotted.key"):
//
//   label->setText(L("common.cancel"));
//   title = L("grid.pageOfPages", {page, pageCount});   // "Page 2 / 5"
//   label = Lplural("aqua.useDuplicates", count);       // "Use 1 duplicate", "Use 5 duplicates"
//
// L resolves at every call with the current interface language (CurrentLanguage.h), so a
// text looked up again after a language change is in the new language. QML views use the
// Loc singleton of the Nimbrel.Localization module instead.

#include "app/Localization/AppLang.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/TextTable.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <concepts>
#include <initializer_list>
#include <span>
#include <type_traits>

namespace nimbrel {

// One argument of a formatted text: a text as it is, or a whole number in plain decimal
// digits (a leading minus when negative, no grouping).
class TextArg {
public:
    TextArg(const QString& text) : m_text(text) {}
    TextArg(QStringView text) : m_text(text.toString()) {}
    TextArg(const char* utf8) : m_text(QString::fromUtf8(utf8)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TextArg(T number) {
        if constexpr (std::is_signed_v<T>)
            m_text = QString::number(static_cast<qlonglong>(number));
        else
            m_text = QString::number(static_cast<qulonglong>(number));
    }

    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The key's text in the current language, else its Vietnamese text, else the key itself.
// Callable from any thread; never fails.
QString L(const QString& key);

// L(key) with its placeholders filled (fillPlaceholders).
QString L(const QString& key, std::initializer_list<TextArg> args);
QString L(const QString& key, std::span<const TextArg> args);

// The form of the key's text for `count`, chosen by the plural rules of the language the text
// is in (see parseGroup in TextTable.h for plural forms in the tables), with its placeholders
// filled by `args`, or by the count alone as "{0}" when there are none.
QString Lplural(const QString& key, double count, std::initializer_list<TextArg> args = {});
QString Lplural(const QString& key, double count, std::span<const TextArg> args);

// For each argument in order, index i from 0, replaces every "{i}" in the text so far with
// the argument. Literal replacement, step after step: an argument that itself holds "{1}"
// is filled by the second argument. A placeholder without an argument stays; an argument
// without a placeholder is ignored.
QString fillPlaceholders(QString text, std::span<const TextArg> args);

// The names the sound pickers show for the bundled sounds, in the current language, in the
// order of `storedNames` (the names the settings store, which stay as they are). A name
// without a text of its own is shown as it is stored.
QStringList soundLabels(const QStringList& storedNames);

} // namespace nimbrel
