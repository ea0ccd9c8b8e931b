// Slicing sheets into clips and frames by transparency, and reading pack folders.
#include "app/Pets/PetSpriteSlicer.h"
#include "tests/Pets/PetFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace nimbrel;
using nimbrel::test::paintedSheet;

namespace {

// One row of the slicing table: a sheet described by its solid rectangles, and what slicing it
// must give. Clips run top to bottom and frames left to right. widths and heights are read with
// the same clip index, so they need equal lengths; both empty means no clip at all.
struct SliceCase {
    const char* name;
    QSize size;
    std::vector<QRect> solids;
    int alpha;
    // Per clip: the frame widths, and the clip height.
    std::vector<std::vector<int>> widths;
    std::vector<int> heights;
};

QImage sheetOf(const SliceCase& c) {
    QImage image(c.size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so without this fill the gaps between sprites could
    // hold solid pixels.
    image.fill(Qt::transparent);
    // The bounds are inclusive because QRect's bottom() and right() are the last row and column
    // inside it: {0, 5, 6, 3} paints columns 0 to 5 and rows 5 to 7.
    for (const QRect& r : c.solids)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, qRgba(10, 200, 30, c.alpha));
    return image;
}

} // namespace

TEST(PetSpriteSlicer, FindsClipsAndFramesFromTransparency) {
    // Rows are cut first, then columns within each band. In the two-clip case rows 0-3 and 5-7 are
    // solid and row 4 is empty, giving heights 4 and 3; the lower band has columns 0-5 and 8-9,
    // giving widths 6 and 2. One empty row or column is enough to separate.
    const SliceCase cases[] = {
        {"empty sheet", {20, 20}, {}, 255, {}, {}},
        {"alpha 16 is empty", {20, 20}, {{2, 2, 5, 5}}, 16, {}, {}},
        {"alpha 17 is solid", {20, 20}, {{2, 2, 5, 5}}, 17, {{5}}, {5}},
        {"one clip of three frames, gaps of one column",
         {20, 10},
         {{0, 0, 4, 6}, {5, 0, 4, 6}, {10, 0, 4, 6}},
         255,
         {{4, 4, 4}},
         {6}},
        {"two clips, one row apart, top to bottom",
         {20, 20},
         {{0, 0, 3, 4}, {0, 5, 6, 3}, {8, 5, 2, 3}},
         255,
         {{3}, {6, 2}},
         {4, 3}},
        {"touching sprites make one frame",
         {20, 10},
         {{0, 0, 4, 4}, {4, 0, 4, 4}},
         255,
         {{8}},
         {4}},
        {"a shorter sprite is as tall as its band",
         {20, 10},
         {{0, 0, 4, 8}, {6, 4, 3, 2}},
         255,
         {{4, 3}},
         {8}},
        {"a single pixel is its own frame and band", {5, 5}, {{2, 2, 1, 1}}, 255, {{1}}, {1}},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clips = PetSpriteSlicer::slice(sheetOf(c));
        // The counts are asserted before anything is indexed, as a missing clip or frame would
        // otherwise be read out of range.
        ASSERT_EQ(clips.size(), qsizetype(c.widths.size()));
        for (qsizetype i = 0; i < clips.size(); ++i) {
            ASSERT_EQ(clips[i].size(), qsizetype(c.widths[size_t(i)].size()));
            for (qsizetype f = 0; f < clips[i].size(); ++f) {
                EXPECT_EQ(clips[i][f].width(), c.widths[size_t(i)][size_t(f)]);
                // Every frame takes the height of its band, not of its own sprite.
                EXPECT_EQ(clips[i][f].height(), c.heights[size_t(i)]);
            }
        }
    }
}

TEST(PetSpriteSlicer, StrayPixelJoinsTwoRowsIntoOneClip) {
    QImage sheet = paintedSheet({10, 11}, {{0, 0, 4, 4}, {0, 6, 4, 4}});
    EXPECT_EQ(PetSpriteSlicer::slice(sheet).size(), 2);
    // Rows 4 and 5 are both empty, so both need a pixel; one alone would still leave a gap. Rows 0
    // to 9 then form a single band, 10 high, although column 9 is far from either sprite.
    sheet.setPixel(9, 5, qRgba(0, 0, 0, 17));
    sheet.setPixel(9, 4, qRgba(0, 0, 0, 17));
    const auto clips = PetSpriteSlicer::slice(sheet);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].front().height(), 10);
}

TEST(PetSpriteSlicer, FramesAreCopiesOfTheirRectangle) {
    QImage sheet = paintedSheet({40, 32}, {{4, 0, 32, 32}});
    // A marker in the sprite's own corner: sheet pixel (4, 0) has to come out as frame pixel (0,
    // 0), which shows that the cut starts at the right column.
    sheet.setPixel(4, 0, qRgba(255, 0, 0, 255));
    const auto clips = PetSpriteSlicer::slice(sheet);
    ASSERT_EQ(clips.size(), 1);
    const QImage frame = clips[0][0];
    EXPECT_EQ(frame.size(), QSize(32, 32));
    EXPECT_EQ(qRed(frame.pixel(0, 0)), 255);
    sheet.fill(Qt::transparent);
    EXPECT_EQ(qAlpha(frame.pixel(5, 5)), 255) << "the frame shares nothing with the sheet";
}

class PetPackFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Makes the temporary folder itself the pack and returns its path, ready for loadPack. The
    // manifest is written as given, valid or not. Later calls in one test overwrite the same
    // files, and a null sheet writes no picture, leaving an earlier one in place. EXPECT is used
    // since ASSERT cannot return from a function with a result.
    QString write(const QByteArray& manifest, const QImage& sheet = test::packSheet(2),
                  const QString& sheetName = "sheet.png") {
        QFile f(dir.filePath("pet.json"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(manifest);
        f.close();
        if (!sheet.isNull()) {
            EXPECT_TRUE(sheet.save(dir.filePath(sheetName)));
        }
        return dir.path();
    }
};

TEST_F(PetPackFolder, LoadsAValidPackWithoutDescription) {
    const auto pack = PetSpriteSlicer::loadPack(write(test::manifestJson("cat", "Cat")));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->id, "cat");
    EXPECT_EQ(pack->displayName, "Cat");
    EXPECT_EQ(pack->clips.size(), 2);
    EXPECT_EQ(pack->clips[0].size(), 3);
    EXPECT_EQ(pack->directory, dir.path());
}

// Each case also writes a usable sheet.png through the default argument, so what is wrong lies in
// the manifest or in the path it names.
TEST_F(PetPackFolder, RefusesManifestsAndSheetsItCannotUse) {
    const struct {
        const char* name;
        QByteArray manifest;
    } cases[] = {
        {"no sheet path", R"({"id":"cat","displayName":"Cat"})"},
        {"no id", R"({"displayName":"Cat","spritesheetPath":"sheet.png"})"},
        {"id not a string", R"({"id":5,"displayName":"Cat","spritesheetPath":"sheet.png"})"},
        {"not JSON", "{id: cat"},
        {"climbs to the parent", test::manifestJson("cat", "Cat", "../sheet.png")},
        {"absolute path", test::manifestJson("cat", "Cat", "/etc/passwd")},
        {"missing sheet", test::manifestJson("cat", "Cat", "other.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PetSpriteSlicer::loadPack(write(c.manifest)));
    }
    // The reverse case: the manifest is good, but alpha 16 is the highest value that still counts
    // as empty, so no clip is found.
    EXPECT_FALSE(PetSpriteSlicer::loadPack(
        write(test::manifestJson("cat", "Cat"), test::paintedSheet({8, 8}, {{0, 0, 8, 8}}, 16))))
        << "a sheet without a solid pixel";
}

TEST_F(PetPackFolder, RefusesSheetsBeyondTheSizeCap) {
    // A PNG whose header claims a huge picture, and one just over the side cap.
    const QImage wide(PetSpriteSlicer::kMaxSheetSide + 1, 1, QImage::Format_ARGB32);
    QImage big = wide;
    // Opaque white makes this one ordinary frame of a single row, so only the width, one pixel
    // past the cap, is left as a reason to refuse it.
    big.fill(Qt::white);
    EXPECT_FALSE(PetSpriteSlicer::loadPack(write(test::manifestJson("cat", "Cat"), big)));
    EXPECT_TRUE(PetSpriteSlicer::decodeSheet(QByteArray("not a picture")).isNull());
}

// Every limit at its edge on small sheets, then the application's own limits.
TEST(PetSpriteSlicer, RefusesWhatWouldMakeTooManyFramesOrBytes) {
    using PetSpriteSlicer::SliceLimits;
    // The cost of one 8 × 8 frame as the limits count it: 256 bytes of pixels at four bytes each,
    // plus the fixed overhead per frame.
    const qint64 frame8 = 8 * 8 * 4 + PetSpriteSlicer::kFrameOverheadBytes;
    // The limits are frames per clip, frames per pack and bytes per pack; {} takes the defaults.
    // Each clip of packSheet has three frames, so three clips need 9 frames and 9 × frame8 bytes:
    // exactly that passes, and one less of either is refused. With the defaults, 4 × 256 = 1024
    // frames pass and 5 × 256 = 1280 do not.
    const struct {
        const char* name;
        QImage sheet;
        SliceLimits limits;
        PetRefusal refusal;
        qsizetype clips;
    } cases[] = {
        {"a clip at its limit", test::packSheet(1), {3, 3, frame8 * 3}, PetRefusal::none, 1},
        {"a clip past its limit",
         test::packSheet(1),
         {2, 3, frame8 * 3},
         PetRefusal::clipFrames,
         0},
        {"a pack at its limit", test::packSheet(3), {3, 9, frame8 * 9}, PetRefusal::none, 3},
        {"a pack past its limit",
         test::packSheet(3),
         {3, 8, frame8 * 9},
         PetRefusal::packFrames,
         0},
        {"frames past their bytes",
         test::packSheet(3),
         {3, 9, frame8 * 9 - 1},
         PetRefusal::frameBytes,
         0},
        {"one row of 4096 pixels' frames",
         test::dottedSheet(2048, 1),
         {},
         PetRefusal::clipFrames,
         0},
        {"five clips of 256 frames", test::dottedSheet(256, 5), {}, PetRefusal::packFrames, 0},
        {"four clips of 256 frames", test::dottedSheet(256, 4), {}, PetRefusal::none, 4},
        {"one frame of 2100 × 2100 pixels",
         test::paintedSheet({2100, 2100}, {{0, 0, 2100, 2100}}),
         {},
         PetRefusal::frameBytes,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PetSpriteSlicer::Sliced sliced =
            PetSpriteSlicer::sliceWithin(c.sheet, PetSpriteSlicer::kAlphaThreshold, c.limits);
        EXPECT_EQ(sliced.refusal, c.refusal);
        // A refusal returns no clips at all, not the ones that still fitted.
        EXPECT_EQ(sliced.clips.size(), c.clips);
    }
}

// The sheet that made four million frame images: inside both caps, refused before its frames.
TEST_F(PetPackFolder, ASheetOfOnePixelFramesInsideTheCapsIsRefused) {
    const QImage sheet = test::dottedSheet(2048, 2048);
    // Exactly at the side cap, which must still be accepted; otherwise the size check would answer
    // before the slicing limits are reached.
    ASSERT_EQ(sheet.size(), QSize(PetSpriteSlicer::kMaxSheetSide, PetSpriteSlicer::kMaxSheetSide));
    const QString folder = write(test::manifestJson("dots", "Dots"), sheet);
    EXPECT_LE(QFileInfo(dir.filePath("sheet.png")).size(), PetSpriteSlicer::kMaxSheetBytes);
    EXPECT_FALSE(PetSpriteSlicer::readSheetFile(dir.filePath("sheet.png")).isNull())
        << "it decodes: only the slicing is refused";
    const PetSpriteSlicer::PackLoad loaded = PetSpriteSlicer::loadPackChecked(folder);
    EXPECT_FALSE(loaded.pack);
    // Each row of dots is a clip of 2048 frames. That is also past the limit for a whole pack, but
    // the clip's reason is the one reported.
    EXPECT_EQ(loaded.refusal, PetRefusal::clipFrames);
}

TEST(PetSpriteSlicer, SegmentsAreMaximalRuns) {
    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(PetSpriteSlicer::segments({}), Runs{});
    // Runs are half-open pairs of first index and one past the last, so {0, 2} covers entries 0
    // and 1. A run still open at the end closes at the size, here 4.
    EXPECT_EQ(PetSpriteSlicer::segments({true, true, false, true}), (Runs{{0, 2}, {3, 4}}));
    EXPECT_EQ(PetSpriteSlicer::segments({false, true, true}), (Runs{{1, 3}}));
}

TEST(BundledPets, EveryBundledPackSlicesIntoSeveralClips) {
    const QDir root(QStringLiteral(":/nimbrel/resources/pets/curated"));
    const QStringList slugs = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // If the resources were not linked in, the list would be empty and the loop below would check
    // nothing.
    EXPECT_GE(slugs.size(), 6);
    for (const QString& slug : slugs) {
        SCOPED_TRACE(slug.toStdString());
        const auto pack = PetSpriteSlicer::loadPack(root.filePath(slug));
        ASSERT_TRUE(pack);
        // The store refuses a pack whose id differs from its folder name, so a bundled pack has to
        // keep the two equal.
        EXPECT_EQ(pack->id, slug);
        EXPECT_GE(pack->clips.size(), 3);
        for (const auto& clip : pack->clips)
            EXPECT_TRUE(clip.size() == 2 || clip.size() == 4) << "frames neither split nor merged";
    }
}
