/*
 * Checks the table that turns symbol names into icon font glyphs, and the font name table beneath
 * it. A symbol leads to an icon name, the icon name to a code point, and the code point to a
 * string that the loaded font must be able to draw. Unknown symbols get the neutral glyph and one
 * warning for each name, while an empty name gives an empty string and no message.
 */
#include "platform/Icons/SymbolMap.h"
#include "platform/Icons/Fonts.h"
#include "platform/Icons/MdiCodepoints.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include <string>

namespace nimbrel {
namespace {

std::string str(std::string_view v) {
    return std::string(v);
}

// The view need not end in a null byte, so its length is passed along.
QString qstr(std::string_view v) {
    return QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size()));
}

// The font the glyphs are drawn with really is the icon font, and it has `codepoint`.
::testing::AssertionResult drawnByIconFont(char32_t codepoint) {
    const QFont font = Fonts::iconFont(24);
    // QFont silently falls back to another family when the requested one is missing; QFontInfo
    // tells which one was really matched.
    if (QFontInfo(font).family() != Fonts::iconFamily())
        return ::testing::AssertionFailure()
               << "the icon font resolves to " << QFontInfo(font).family().toStdString();
    if (!QFontMetrics(font).inFontUcs4(codepoint))
        return ::testing::AssertionFailure()
               << "U+" << std::hex << unsigned(codepoint) << " is not in the icon font";
    return ::testing::AssertionSuccess();
}

TEST(SymbolMap, EveryRowResolvesToAGlyphOfTheLoadedFont) {
    // An empty table would let the loop pass without checking anything, so both preconditions stop
    // the test here.
    ASSERT_TRUE(Fonts::iconFontLoaded());
    ASSERT_FALSE(SymbolMap::rows().empty());
    for (const SymbolMap::Row& row : SymbolMap::rows()) {
        SCOPED_TRACE(str(row.symbol) + " -> " + str(row.icon));
        const auto codepoint = mdi::codepoint(row.icon);
        // Has to be an ASSERT, because the optional is dereferenced below.
        ASSERT_TRUE(codepoint.has_value()) << "the font has no icon of that name";
        EXPECT_TRUE(SymbolMap::contains(qstr(row.symbol)));
        EXPECT_EQ(SymbolMap::glyph(qstr(row.symbol)), QString::fromUcs4(&*codepoint, 1));
        EXPECT_TRUE(drawnByIconFont(*codepoint));
    }
}

TEST(SymbolMap, NeutralGlyphIsInTheFontAndDistinctFromKnownSymbols) {
    const QString neutral = SymbolMap::neutralGlyph();
    // Counted in code points, since a glyph above U+FFFF takes two QChars. It also guards the call
    // to first() below.
    ASSERT_EQ(neutral.toUcs4().size(), 1);
    EXPECT_TRUE(drawnByIconFont(neutral.toUcs4().first()));
    for (const char* known : {"play.fill", "xmark", "battery.100", "drop.fill"})
        EXPECT_NE(SymbolMap::glyph(QString::fromLatin1(known)), neutral) << known;
}

TEST(SymbolMap, UnknownNamesDrawTheNeutralGlyphAndWarnOncePerName) {
    test::LogCapture log({QStringLiteral("nimbrel.icons")});
    // Names are matched exactly: case, spaces and partial names are not symbols.
    const QStringList unknown = {QStringLiteral("no.such.symbol"), QStringLiteral("Play.fill"),
                                 QStringLiteral("play.fill "), QStringLiteral("play")};
    // Three rounds over four names make twelve lookups, which may log four messages in all.
    for (int round = 0; round < 3; ++round) {
        for (const QString& name : unknown) {
            EXPECT_FALSE(SymbolMap::contains(name)) << name.toStdString();
            EXPECT_EQ(SymbolMap::glyph(name), SymbolMap::neutralGlyph()) << name.toStdString();
        }
    }
    QStringList logged;
    for (const test::CapturedMessage& m : log.messages())
        logged.append(m.text);
    for (const QString& name : unknown) {
        EXPECT_EQ(logged.count(QStringLiteral("⚠️ Icons: unknown symbol ") + name), 1)
            << name.toStdString();
    }
    // The total rules out further messages in the category, including from contains(), which runs
    // before glyph() for each name.
    EXPECT_EQ(logged.size(), unknown.size()) << logged.join(u'\n').toStdString();
}

TEST(SymbolMap, EmptyNameDrawsNothingAndStaysQuiet) {
    test::LogCapture log({QStringLiteral("nimbrel.icons")});
    EXPECT_TRUE(SymbolMap::glyph(QString()).isEmpty());
    EXPECT_FALSE(SymbolMap::contains(QString()));
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(IconFontNameTable, LooksUpExactNamesOnly) {
    EXPECT_TRUE(mdi::codepoint("help-circle-outline").has_value());
    // Neighbours in the sorted table must not answer for each other.
    EXPECT_NE(mdi::codepoint("access-point"), mdi::codepoint("access-point-network"));
    // One letter short of a real name: a sorted search lands next to access-point, so only a final
    // comparison for equality turns it down.
    EXPECT_FALSE(mdi::codepoint("access-poin").has_value());
    EXPECT_FALSE(mdi::codepoint("").has_value());
    EXPECT_FALSE(mdi::codepoint("zzz-not-an-icon").has_value());
}

} // namespace
} // namespace nimbrel
