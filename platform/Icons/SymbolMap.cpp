/*
 * Joins the symbol rows to the icon font's codepoints and answers name lookups from the hash this
 * yields. contains() and glyph() share that table, so a row whose icon has no codepoint is unknown
 * to both. A miss in glyph() goes through warnOnce() and draws the neutral glyph. The table is
 * constant once built; the set of names already warned about keeps changing, behind its own mutex.
 */
#include "platform/Icons/SymbolMap.h"

#include "platform/Icons/IconsLog.h"
#include "platform/Icons/MdiCodepoints.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace nimbrel::SymbolMap {
namespace {

constexpr std::string_view kNeutralIcon = "help-circle-outline";
// Drawn when even the neutral icon is missing from the name table: WHITE SQUARE, which
// ordinary text faces have.
constexpr char32_t kLastResort = U'\u25A1';

QString textOf(char32_t codepoint) {
    // A code point above U+FFFF becomes a surrogate pair, so one glyph can be two QChars long.
    return QString::fromUcs4(&codepoint, 1);
}

QString fromView(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

struct Resolved {
    QHash<QString, QString> glyphs;
    QString neutral;
};

// Resolved on first use, once: afterwards a lookup is one hash probe.
const Resolved& resolved() {
    // A function-local static: if several threads ask first, one builds the table and the others
    // wait for it.
    static const Resolved table = [] {
        Resolved r;
        const auto neutral = mdi::codepoint(kNeutralIcon);
        r.neutral = textOf(neutral.value_or(kLastResort));
        const auto all = rows();
        r.glyphs.reserve(static_cast<qsizetype>(all.size()));
        for (const Row& row : all) {
            if (const auto cp = mdi::codepoint(row.icon)) {
                r.glyphs.insert(fromView(row.symbol), textOf(*cp));
            } else {
                qCWarning(lcIcons,
                          "⚠️ Icons: symbol %.*s names icon %.*s, which the font lacks",
                          int(row.symbol.size()), row.symbol.data(), int(row.icon.size()),
                          row.icon.data());
            }
        }
        return r;
    }();
    return table;
}

void warnOnce(const QString& name) {
    static QMutex mutex;
    static QSet<QString> warned;
    {
        // The lock is released before logging, so a message handler that looks up an unknown
        // symbol itself cannot deadlock here.
        const QMutexLocker lock(&mutex);
        if (warned.contains(name))
            return;
        warned.insert(name);
    }
    qCWarning(lcIcons, "⚠️ Icons: unknown symbol %s", qUtf8Printable(name));
}

} // namespace

bool contains(const QString& name) {
    return resolved().glyphs.contains(name);
}

QString glyph(const QString& name) {
    if (name.isEmpty())
        return {};
    const Resolved& table = resolved();
    const auto it = table.glyphs.constFind(name);
    if (it != table.glyphs.cend())
        return it.value();
    warnOnce(name);
    return table.neutral;
}

QString neutralGlyph() {
    return resolved().neutral;
}

} // namespace nimbrel::SymbolMap
