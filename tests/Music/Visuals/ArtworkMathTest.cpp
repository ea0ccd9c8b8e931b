// The artwork rules: the curved title's cut, the looks of the styles, the gallery's pick
// and the vinyl's spin.
#include "app/Music/Visuals/ArtworkMath.h"
#include "app/Music/Visuals/VinylCollection.h"
#include "tests/support/PngWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <numbers>

namespace nimbrel {
namespace {

using namespace ArtworkMath;

// Checks the artwork functions against worked numbers, then the gallery folder and the chooser
// built on it. The pure functions are mostly run through tables whose rows name the rule they
// stand for. The gallery tests write small single-coloured pictures into a temporary folder and
// use the key hash to aim at a given file, so the colour that comes back tells which picture was
// taken.
struct TitleCase {
    const char* name;
    double size;
    QString text;
    double fontSize;
    // The number of characters that fit, whatever the text: the empty title has the same 24 as the
    // long one at that size.
    int limit;
    int shown; // characters drawn, "…" included
    bool cut;
};

TEST(CurvedTitle, FitsTheArcAndCutsWholeCharacters) {
    const QString thirty(30, u'x');
    // "é" made of a letter and a combining accent is one character.
    QString accents;
    // Thirty characters in 60 code units. Counting code units would cut the title much too early,
    // and could part a letter from its accent.
    for (int i = 0; i < 30; ++i)
        accents += QStringLiteral("e\u0301");
    const TitleCase cases[] = {
        {"size 100: 24 fit, so 23 and an ellipsis", 100, thirty, 16, 24, 24, true},
        {"exactly the limit stays whole", 100, QString(24, u'x'), 16, 24, 24, false},
        {"size 20: the font stays at 7 pt", 20, thirty, 7, 11, 11, true},
        {"combined characters are not split", 100, accents, 16, 24, 24, true},
        {"a tiny arc holds one character", 2, QStringLiteral("ab"), 7, 1, 2, true},
        {"empty", 100, QString(), 16, 24, 0, false},
    };
    for (const TitleCase& c : cases) {
        const CurvedTitle title = curvedTitle(c.text, c.size);
        EXPECT_DOUBLE_EQ(title.fontSize, c.fontSize) << c.name;
        EXPECT_EQ(title.limit, c.limit) << c.name;
        EXPECT_EQ(title.characters.size(), c.shown) << c.name;
        // The ellipsis in last place is the sign of a cut. The emptiness test comes first because
        // back() must not be called on an empty list.
        EXPECT_EQ(!title.characters.isEmpty() && title.characters.back() == QStringLiteral("…"),
                  c.cut)
            << c.name;
        // The two lists are read side by side, so the ellipsis needs an angle as well.
        EXPECT_EQ(title.angles.size(), title.characters.size()) << c.name;
    }
    EXPECT_EQ(curvedTitle(accents, 100).characters.front(), QStringLiteral("e\u0301"));
    const CurvedTitle hundred = curvedTitle(thirty, 100);
    EXPECT_DOUBLE_EQ(hundred.radius, 37);
    // 0.216 is 8 / 37, half the font size of 16 over the radius.
    EXPECT_NEAR(hundred.anglePerChar, 0.216, 1e-3);
    // With a limit of 1 the letter is kept and the ellipsis added, so two characters are drawn,
    // one more than the limit.
    EXPECT_EQ(curvedTitle(QStringLiteral("ab"), 2).characters.front(), QStringLiteral("a"));
}

TEST(CurvedTitle, IsCentredOnTheTop) {
    EXPECT_EQ(curvedTitle(QStringLiteral("Q"), 100).angles, QList<double>{0.0})
        << "one character stands straight at the top";
    // With an odd count the middle character stands at 0 and its neighbours lie one step to either
    // side.
    const CurvedTitle three = curvedTitle(QStringLiteral("abc"), 100);
    EXPECT_DOUBLE_EQ(three.angles[0], -three.anglePerChar);
    EXPECT_DOUBLE_EQ(three.angles[1], 0);
    EXPECT_DOUBLE_EQ(three.angles[2], three.anglePerChar);
}

TEST(StyleLook, CircleAndSquareIgnoreTheCorner) {
    struct Case {
        ArtworkStyle style;
        Look look;
        double corner;
        bool curved;
    };
    const Case cases[] = {
        {ArtworkStyle::vinyl, Look::vinyl, 0, true},
        {ArtworkStyle::thumbnail, Look::thumbnail, 7, false},
        {ArtworkStyle::circle, Look::thumbnail, 30, true},
        {ArtworkStyle::square, Look::thumbnail, 0, false},
    };
    for (const Case& c : cases) {
        // With size 60 and a corner of 7, the circle gets 30, half the size, and the thumbnail
        // alone takes over the 7.
        const StyleLook look = styleLook(c.style, 60, 7);
        EXPECT_EQ(look.look, c.look) << int(c.style);
        EXPECT_DOUBLE_EQ(look.corner, c.corner) << int(c.style);
        EXPECT_EQ(look.curved, c.curved) << int(c.style);
    }
}

TEST(VinylCentre, IsSmallForFullArtAndLargeOverAnImage) {
    EXPECT_DOUBLE_EQ(vinylCentreDiameter(100, true, true), 5.5);
    // With the second argument false the centre is 26, and the third then decides whether it is
    // halved to 13.
    EXPECT_DOUBLE_EQ(vinylCentreDiameter(100, false, true), 26);
    EXPECT_DOUBLE_EQ(vinylCentreDiameter(100, false, false), 13);
}

TEST(GalleryIndex, IsTheStandardFnv1aHashOverTheKeysBytes) {
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ULL);
    // The index is the hash modulo the number of files. Unlike Qt's own seeded hash it is the same
    // in each run, so a track keeps its picture as long as the count stays the same.
    EXPECT_EQ(galleryIndex(QStringLiteral("foobar"), 7), qsizetype(0x85944171f73967e8ULL % 7));
    EXPECT_EQ(galleryIndex(QString(), 5), qsizetype(0xcbf29ce484222325ULL % 5));
    // In UTF-8 the letter is two bytes, c3 bc; hashing Latin-1 or UTF-16 would give another index.
    EXPECT_EQ(galleryIndex(QStringLiteral("ü"), 1000),
              qsizetype(fnv1a64(QByteArray("\xc3\xbc")) % 1000))
        << "over the UTF-8 bytes";
    // No files means no index, and the remainder by zero is never taken.
    EXPECT_FALSE(galleryIndex(QStringLiteral("a"), 0));
}

// Time is passed in as seconds, so the test needs no clock. update() fixes the angle reached so
// far and counts on from there, which is why the calls follow in order of time.
TEST(Spin, PausingKeepsTheAngleAndASpeedChangeDoesNotJump) {
    Spin spin;
    spin.update(true, 45, 10); // spin 1: one turn in 8 s
    EXPECT_DOUBLE_EQ(spin.angle(10), 0);
    // Two seconds at 45 degrees a second.
    EXPECT_DOUBLE_EQ(spin.angle(12), 90);
    spin.update(false, 45, 12);
    EXPECT_DOUBLE_EQ(spin.angle(20), 90) << "paused, it stands";
    spin.update(true, 45, 20);
    EXPECT_DOUBLE_EQ(spin.angle(20), 90) << "resumed, from where it stood";
    EXPECT_DOUBLE_EQ(spin.angle(22), 180);
    spin.update(true, 90, 22); // spin 2
    EXPECT_DOUBLE_EQ(spin.angle(22), 180) << "no jump on a change of speed";
    // 180 plus 4 s at 90 degrees a second is 540, which wraps round to 180.
    EXPECT_DOUBLE_EQ(spin.angle(26), 180) << "a whole turn now lasts 4 s";
    spin.update(false, 0, 27);
    // The 5 s since the last change still count at the old speed, though this call brings a speed
    // of 0: 180 + 450 = 630, which is 270 after a full turn.
    EXPECT_DOUBLE_EQ(spin.angle(27), 270);
    spin.update(true, 0, 28);
    EXPECT_DOUBLE_EQ(spin.angle(40), 270) << "no speed: at rest at its angle";
    // Playing at speed 0 does not count as running.
    EXPECT_FALSE(spin.running());
}

// The folder is new for each test and is removed with the fixture.
struct GalleryFixture : ::testing::Test {
    QTemporaryDir dir;
    // An existing file of that name is replaced. The bytes are on disk when the path is returned,
    // because `file` closes as it goes out of scope.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray png(QColor colour) { return test::solidPng({4, 4}, colour); }
    // A key that picks the file at `index` among `count`.
    static QString keyFor(qsizetype index, qsizetype count) {
        // Tries track-0, track-1 and so on until one lands on `index`. The index must be below
        // `count`, as nothing else ends the loop.
        for (int i = 0;; ++i) {
            const QString key = QStringLiteral("track-%1").arg(i);
            if (galleryIndex(key, count) == index)
                return key;
        }
    }
};

TEST_F(GalleryFixture, ListsImageFilesOnceInPlainTextOrder) {
    write(QStringLiteral("b.png"), png(Qt::red));
    write(QStringLiteral("a.jpg"), png(Qt::red));
    write(QStringLiteral("D.JPEG"), png(Qt::red));
    write(QStringLiteral("notes.txt"), "x");
    // A folder with a picture's name, which the listing must leave out.
    QDir(dir.path()).mkdir(QStringLiteral("sub.png"));
    VinylCollection gallery(dir.path());
    // Capitals sort before small letters, so "D.JPEG" comes first, and the extension is matched
    // regardless of case.
    EXPECT_EQ(gallery.names(), (QStringList{"D.JPEG", "a.jpg", "b.png"}));
    write(QStringLiteral("c.png"), png(Qt::red));
    EXPECT_EQ(gallery.names().size(), 3) << "listed once per process";
    EXPECT_TRUE(VinylCollection(dir.filePath("missing")).names().isEmpty());
}

TEST_F(GalleryFixture, PicksOneFilePerKeyAndRetriesAFileThatDidNotDecode) {
    write(QStringLiteral("a.png"), png(Qt::red));
    const QString broken = write(QStringLiteral("b.png"), "not an image");
    VinylCollection gallery(dir.path());
    EXPECT_FALSE(gallery.image(QString())) << "an empty key never uses the gallery";

    // In name order a.png has index 0 and b.png index 1, and the keys are searched for with the
    // same count of 2.
    const QString toRed = keyFor(0, 2);
    const QString toBroken = keyFor(1, 2);
    ASSERT_TRUE(gallery.image(toRed));
    EXPECT_EQ(gallery.image(toRed)->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(gallery.image(toBroken));

    // The same name is overwritten, so the list and the index stay valid and the second try reads
    // the new bytes.
    write(QStringLiteral("b.png"), png(Qt::blue));
    ASSERT_TRUE(gallery.image(toBroken)) << "a failure is not remembered";
    EXPECT_EQ(gallery.image(toBroken)->pixelColor(0, 0), QColor(Qt::blue));
    QFile::remove(broken);
    EXPECT_TRUE(gallery.image(toBroken)) << "a decoded picture is kept";
}

TEST_F(GalleryFixture, ChooserFollowsTheSourceAndTheTrackKey) {
    write(QStringLiteral("disc.png"), png(Qt::green));
    VinylCollection gallery(dir.path());
    ArtworkChooser chooser(gallery);
    // Magenta appears in no gallery file, so one pixel is enough to tell the artwork from the
    // green disc.
    QImage art(2, 2, QImage::Format_RGB32);
    art.fill(Qt::magenta);
    const QVariant artwork = QVariant::fromValue(art);
    const QVariant none;

    struct Case {
        const char* name;
        QVariant artwork;
        ArtworkSource source;
        const char* key;
        bool galleryInUse;
        QColor shows; // invalid: nothing
    };
    const Case cases[] = {
        {"song with artwork shows the artwork", artwork, ArtworkSource::song, "k", false,
         Qt::magenta},
        {"song without artwork shows the gallery", none, ArtworkSource::song, "k", true, Qt::green},
        {"gallery over the artwork", artwork, ArtworkSource::gallery, "k", true, Qt::green},
        {"no key, no gallery", artwork, ArtworkSource::gallery, "", false, Qt::magenta},
        {"no key, no artwork: the placeholder", none, ArtworkSource::song, "", false, QColor()},
    };
    for (const Case& c : cases) {
        const QVariantMap choice =
            chooser.choose(c.artwork, int(c.source), QString::fromLatin1(c.key));
        EXPECT_EQ(choice.value("galleryInUse").toBool(), c.galleryInUse) << c.name;
        const QImage shown = choice.value("image").value<QImage>();
        // A null image has no pixels to read; the invalid colour stands for it and matches the
        // placeholder's row.
        EXPECT_EQ(shown.isNull() ? QColor() : shown.pixelColor(0, 0), c.shows) << c.name;
    }

    // This folder does not exist, so the list is empty and even the gallery as source with a valid
    // key finds nothing.
    VinylCollection empty(dir.filePath("none"));
    ArtworkChooser noGallery(empty);
    EXPECT_FALSE(noGallery.choose(none, int(ArtworkSource::gallery), QStringLiteral("k"))
                     .value("galleryInUse")
                     .toBool())
        << "an empty gallery leaves the placeholder";
}

} // namespace
} // namespace nimbrel
