/*
 * Translates between a list of arguments and the text of an Exec value, and picks the keys out of
 * a desktop entry. Two layers of escaping are involved: writing quotes each argument and then
 * escapes the whole string, and reading undoes them in the opposite order. entryKeys() leaves
 * values escaped, so an Exec taken from it can go straight to parse().
 */
#include "platform/LoginItem/DesktopExec.h"

#include <algorithm>

namespace nimbrel::DesktopExec {

namespace {

bool isReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

bool isEscapedInQuotes(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// Undoes the string escaping. Unknown escapes are kept whole: hand-written files often
// write `\"` with a single backslash, which the quoting level then reads as intended.
QString unescapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash that ends the value has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Taking both characters at once keeps an escaped backslash from starting another escape:
        // `\\n` becomes `\n` as two characters, not a line break.
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            out += c;
            out += next;
        }
    }
    return out;
}

} // namespace

QString quoteArgument(const QString& argument) {
    QString out;
    // An empty argument needs quotes too, or it would vanish between the spaces when read back.
    const bool quote =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(), isReserved);
    if (quote)
        out += u'"';
    for (const QChar c : argument) {
        if (quote && isEscapedInQuotes(c))
            out += u'\\';
        out += c;
        // Doubled with or without quotes, since parse() reads `%` plus a letter as a field code
        // outside them: `a%b` is written `a%%b`.
        if (c == u'%')
            out += u'%';
    }
    if (quote)
        out += u'"';
    return out;
}

QString escapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString value(const QStringList& arguments) {
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString& argument : arguments)
        quoted += quoteArgument(argument);
    // Quoting must come first, so that the backslashes it adds are doubled as well. The argument
    // `a"b` becomes `"a\"b"` and then `"a\\"b"`, which parse() turns back into `a"b`.
    return escapeValue(quoted.join(u' '));
}

std::optional<QStringList> parse(const QString& value) {
    const QString line = unescapeValue(value);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    // Quoted text and `%%` are literal, so such an argument is never a field code.
    bool literal = false;
    // A field code stands for files, URLs, the icon…: with none to give it expands to
    // nothing, and an argument that was only field codes goes.
    bool fieldCode = false;
    // Ends the current argument. `""` yields an empty argument because it is literal, `%U` alone
    // yields none, and `--file=%f` yields `--file=`. Repeated blanks add nothing, as inArgument is
    // false between them.
    const auto finish = [&] {
        if (inArgument && (literal || !fieldCode || !current.isEmpty()))
            arguments += current;
        current.clear();
        inArgument = literal = fieldCode = false;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == u'"') {
                // The closing quote does not end the argument, only a blank or the end of the line
                // does: `"a b"c` is the single argument `a bc`.
                inQuotes = false;
            } else if (c == u'\\' && i + 1 < line.size() && isEscapedInQuotes(line[i + 1])) {
                current += line[++i];
            } else if (c == u'%' && i + 1 < line.size() && line[i + 1] == u'%') {
                current += line[++i];
            } else {
                // A backslash before a character that needs no escape stays, and so does a single
                // `%`: field codes are not expanded inside quotes.
                current += c;
            }
        } else if (c == u' ' || c == u'\t') {
            finish();
        } else if (c == u'"') {
            inQuotes = inArgument = literal = true;
        } else if (c == u'%' && i + 1 < line.size() && line[i + 1] == u'%') {
            inArgument = literal = true;
            current += line[++i];
        } else if (c == u'%' && i + 1 < line.size() && line[i + 1].isLetter()) {
            inArgument = fieldCode = true;
            ++i;
        } else {
            // Also takes a `%` followed by neither `%` nor a letter, so `50%` keeps its sign.
            inArgument = true;
            current += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    // The last argument has no blank after it to end it.
    finish();
    return arguments;
}

QHash<QString, QString> entryKeys(const QString& text) {
    QHash<QString, QString> keys;
    bool inMainGroup = false;
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other group header switches this off, so keys of later groups are not mixed in.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line without `=`, or with nothing before it, is no key. Only the first `=` splits, so
        // a value may contain more.
        if (!inMainGroup || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    return keys;
}

} // namespace nimbrel::DesktopExec
