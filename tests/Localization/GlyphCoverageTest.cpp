// Every text of every language laid out with the faces the program draws with, Qt's font
// fallback included, finds a glyph for each of its characters: no language turns into boxes.
#include "app/Localization/BundledSources.h"
#include "app/Localization/L10n.h"
#include "platform/Icons/Fonts.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QSet>
#include <QTextLayout>

namespace nimbrel {
namespace {

// Characters that draw nothing of their own: joiners, variation selectors, marks of direction.
bool drawsNothing(char32_t c) {
    return c == U'\n' || c == U'\u200B' || c == U'\u200C' || c == U'\u200D' || c == U'\u200E' ||
           c == U'\u200F' || c == U'\u2060' || (c >= U'\uFE00' && c <= U'\uFE0F');
}

// Whether laying `text` out in `font` leaves a glyph missing (glyph 0, the box), once Qt has
// tried its fallback faces.
bool missesAGlyph(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(1e6);
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return true;
        }
    }
    return false;
}

TEST(GlyphCoverage, EveryTextOfEveryLanguageHasAGlyphForEachCharacter) {
    Fonts::load();
    // The faces the views use: the application's default face and the rounded one.
    const QStringList families{QGuiApplication::font().family(), Fonts::roundedFamily()};

    QSet<QString> texts;
    for (const TextGroup& group : L10n::bundledGroups()) {
        for (const auto& [key, entry] : group.entries) {
            for (const AppLang lang : AppLang::allCases()) {
                for (const PluralCategory category : entry.categories(lang))
                    texts.insert(entry.text(lang, category));
            }
        }
    }
    for (const AppLang lang : AppLang::allCases())
        texts.insert(lang.pickerLabel());

    QStringList faults;
    for (const QString& family : families) {
        QFont font(family);
        font.setPixelSize(14);
        QSet<char32_t> missing;
        for (const QString& text : texts) {
            if (!missesAGlyph(QString(text).replace(u'\n', u' '), font))
                continue;
            // Which characters: each on its own.
            for (const char32_t c : text.toUcs4()) {
                if (drawsNothing(c) || missing.contains(c))
                    continue;
                if (missesAGlyph(QString::fromUcs4(&c, 1), font))
                    missing.insert(c);
            }
        }
        for (const char32_t c : missing)
            faults.append(
                family + QStringLiteral(": U+%1 ").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper() +
                QString::fromUcs4(&c, 1));
    }
    faults.sort();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " characters without a glyph:\n"
                                  << faults.mid(0, 40).join(u'\n').toStdString();
}

} // namespace
} // namespace nimbrel
