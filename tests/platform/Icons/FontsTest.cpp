/*
 * Checks how a family is picked from a preference list, how icon font files that cannot be used
 * are reported, and what the shared font state holds after loading. The picking cases are plain
 * list matching, so they need no installed font. The last test reads the real font database, so
 * its result depends on the faces present on the machine.
 */
#include "platform/Icons/Fonts.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

namespace nimbrel {
namespace {

TEST(Fonts, PicksTheFirstPreferredFaceThatIsInstalled) {
    const QStringList rounded = {QStringLiteral("Quicksand"), QStringLiteral("Comfortaa")};
    const QString fallback = QStringLiteral("Fallback Sans");
    struct Case {
        const char* what;
        QStringList installed;
        QString expected;
    };
    const Case cases[] = {
        {"both installed: the first preference wins",
         {"DejaVu Sans", "Comfortaa", "Quicksand"},
         "Quicksand"},
        {"only the second", {"DejaVu Sans", "Comfortaa"}, "Comfortaa"},
        {"installed spelling is kept", {"quicksand"}, "quicksand"},
        {"a family that merely starts with the name is another face",
         {"Quicksand Light"},
         fallback},
        {"nothing installed", {}, fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fonts::pickFamily(rounded, c.installed, fallback), c.expected) << c.what;
}

TEST(Fonts, MissingIconFontIsReportedAndGivesNoFamily) {
    QTemporaryDir dir;
    const QString notAFont = dir.filePath(QStringLiteral("broken.ttf"));
    {
        // Leaving this block destroys the QFile, which flushes and closes it, so the text is on
        // disk before the font loader opens the path.
        QFile f(notAFont);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a font");
    }
    test::LogCapture log({QStringLiteral("nimbrel.icons")});
    // The absent path comes first, so the search has to go on past it for the broken file to be
    // named in the log.
    EXPECT_TRUE(
        Fonts::registerIconFont({dir.filePath(QStringLiteral("absent.ttf")), notAFont}).isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("cannot load the icon font ") + notAFont), 1);
    EXPECT_EQ(log.count(QStringLiteral("icon font not found")), 1);
}

TEST(Fonts, LoadRegistersTheIconFontAndFindsTheInstalledFaces) {
    Fonts::load();
    Fonts::load(); // a second call changes nothing
    EXPECT_EQ(Fonts::iconFamily(), QStringLiteral("Material Design Icons"));
    EXPECT_TRUE(QFontDatabase::families().contains(Fonts::iconFamily()));
    // scripts/setup installs the preferred faces.
    EXPECT_EQ(Fonts::roundedFamily(), QStringLiteral("Quicksand"));
    EXPECT_EQ(Fonts::emojiFamily(), QStringLiteral("Noto Color Emoji"));
    // QFont refuses a pixel size of zero or less, so a request for 0 has to come back as 1.
    EXPECT_EQ(Fonts::iconFont(0).pixelSize(), 1);
    EXPECT_EQ(Fonts::iconFont(20).pixelSize(), 20);
}

} // namespace
} // namespace nimbrel
