// The characters: their places in the island, their shields, the profile measured from a
// picture, and our pictures agreeing with the outlines the rain lands on.
#include "app/Weather/Characters/Characters.h"
#include "app/Weather/Characters/CharacterAssets.h"
#include "tests/support/PngWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <algorithm>

namespace nimbrel {
namespace {

// Works through the geometry from plain numbers to real pixels. A character stands in a frame a
// third of the island high, and its shield is either a parabola or a row of measured heights, both
// given in island coordinates with y growing downwards. The early tests pin the arithmetic on a
// 600 by 180 island, where the frame is 60 high, begins at y 120 and is centred at x 200. The
// later ones load the pictures and compare their first opaque pixels with those same outlines, and
// the last draws both together on one sheet.
TEST(Characters, TheBoysUmbrellaOnA600By180Island) {
    const std::optional<UmbrellaShield> shield =
        Characters::umbrellaShield(RainCharacter::boy, 600, 180);
    ASSERT_TRUE(shield);
    EXPECT_DOUBLE_EQ(shield->cx, 200);
    // The frame is 1.01 * 60 = 60.6 wide, and 29.088 is 0.48 of that, so the umbrella reaches
    // almost to both sides of the picture.
    EXPECT_NEAR(shield->halfW, 29.088, 1e-9);
    EXPECT_DOUBLE_EQ(shield->apexY, 123);
    // Heights are measured from the frame's top at 120: the apex at 123 is 0.05 of the 60 points
    // down, the rim at 142.8 is 0.38 down.
    EXPECT_NEAR(shield->edgeY, 142.8, 1e-9);
    EXPECT_FALSE(shield->profile);
    EXPECT_EQ(Characters::frame(1.01, 600, 180), QRectF(200 - 30.3, 120, 60.6, 60))
        << "a third of the island high, centred at a third of its width, on its bottom";
}

TEST(Characters, StoredSilhouettesBecomeProfilesInIslandSpace) {
    const std::optional<UmbrellaShield> shield =
        Characters::umbrellaShield(RainCharacter::raincoatKid, 600, 180);
    ASSERT_TRUE(shield && shield->profile);
    // The picture's width in the island, from an aspect of 328 to 600 at a height of 60: 32.8
    // points, so its left side is at 200 - 16.4 = 183.6.
    const double pw = 328.0 / 600 * 60;
    EXPECT_NEAR(shield->profileLeft, 200 - pw / 2, 1e-9);
    // The samples span slightly less than the whole picture, 0.994 of its width, while their left
    // end is the picture's own left side.
    EXPECT_NEAR(shield->profileWidth, 0.994 * pw, 1e-9);
    ASSERT_EQ(shield->profile->size(), 29);
    EXPECT_NEAR(shield->profile->front(), 120 + 0.258 * 60, 1e-9);
    // The apex is the smallest y of the outline and the edge the largest, so on a profile they are
    // its extremes and need not lie at the middle or the ends.
    EXPECT_NEAR(shield->apexY, 120 + 0.002 * 60, 1e-9);
    EXPECT_NEAR(shield->edgeY, 120 + 0.817 * 60, 1e-9);
    // The centre is that of the sampled span, not of the picture: 183.6 + 32.6032 / 2 = 199.9016,
    // a little left of 200.
    EXPECT_NEAR(shield->cx, shield->profileLeft + shield->profileWidth / 2, 1e-9);
}

TEST(Characters, RawValuesAndLabels) {
    // Winter raw values begin at 1 and run one behind the number in the name, so 1 is kid2 and 10
    // is kid11; 0 and 11 fall just outside and give nothing.
    EXPECT_EQ(Characters::winterCharacterFromRaw(1), WinterCharacter::kid2);
    EXPECT_EQ(Characters::winterCharacterFromRaw(10), WinterCharacter::kid11);
    EXPECT_FALSE(Characters::winterCharacterFromRaw(0));
    EXPECT_FALSE(Characters::winterCharacterFromRaw(11));
    EXPECT_EQ(Characters::rainCharacterFromRaw(9), RainCharacter::girlHood2);
    EXPECT_FALSE(Characters::rainCharacterFromRaw(10));
    EXPECT_EQ(Characters::picture(WinterCharacter::kid11), QStringLiteral("winter_kid11"));
    EXPECT_EQ(Characters::labelKey(WinterCharacter::kid5),
              QStringLiteral("characters.winter.kid5"));
    for (const RainCharacter c : Characters::allRainCharacters()) {
        const QString key = Characters::labelKey(c);
        // A label equal to its own key would mean that no text was found for it.
        EXPECT_NE(Characters::label(c), key) << "a text for " << key.toStdString();
    }
}

// A new QImage of a given size holds uninitialised pixels, so it has to be cleared before a test
// can rely on its empty columns.
QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(TopProfile, FirstOpaqueRowPerColumnWithEmptyColumnsBorrowing) {
    EXPECT_FALSE(Characters::topProfile(canvas(40, 40))) << "fully transparent";
    EXPECT_FALSE(Characters::topProfile(canvas(1, 40))) << "too narrow";
    EXPECT_FALSE(Characters::topProfile(QImage()));

    // Opaque from row 10 in the middle third, from row 20 in the right third; the left
    // third is clear and borrows its nearest column.
    QImage image = canvas(29, 40);
    {
        // The inner scope ends the painter before the picture is measured and changed below.
        QPainter p(&image);
        p.fillRect(QRect(10, 10, 9, 30), Qt::red);
        p.fillRect(QRect(19, 20, 10, 20), Qt::red);
        // Alpha 39 of 255 does not count, 40 does.
        p.fillRect(QRect(0, 0, 29, 2), QColor(0, 0, 0, 39));
    }
    const std::optional<QList<double>> profile = Characters::topProfile(image);
    ASSERT_TRUE(profile);
    ASSERT_EQ(profile->size(), 29);
    for (int j = 0; j < 29; ++j) {
        // Columns 10 to 18 start at row 10 of 40, giving 0.25, and columns 19 to 28 at row 20,
        // giving 0.5. Columns 0 to 9 are empty and take column 10's value, hence one limit at 19.
        const double want = j < 19 ? 10.0 / 40 : 20.0 / 40;
        EXPECT_DOUBLE_EQ(profile->at(j), want) << j;
    }
    // A single pixel at the threshold is enough: column 0 now has its own top at row 5 and stops
    // borrowing, so its sample goes from 0.25 to 0.125.
    image.setPixelColor(0, 5, QColor(0, 0, 0, 40));
    EXPECT_DOUBLE_EQ(Characters::topProfile(image)->front(), 5.0 / 40);
}

TEST(TopProfile, ATieBorrowsFromTheLeft) {
    QImage image = canvas(29, 20);
    image.setPixelColor(10, 4, Qt::black);
    image.setPixelColor(12, 8, Qt::black);
    // Column 11 is empty and lies one column from both neighbours; the left one, at row 4, wins
    // over the right one at row 8, giving 0.2 and not 0.4.
    const QList<double> profile = *Characters::topProfile(image);
    EXPECT_DOUBLE_EQ(profile[11], 4.0 / 20);
}

TEST(WinterShield, FromTheMeasuredProfileOrNone) {
    EXPECT_FALSE(Characters::shieldFromProfile(std::nullopt, 0.5, 600, 180));
    // A single sample spans no width to interpolate over, so it yields no shield, just like a
    // missing profile.
    EXPECT_FALSE(Characters::shieldFromProfile(QList<double>{0.2}, 0.5, 600, 180));
    const auto shield = Characters::shieldFromProfile(QList<double>{0.5, 0.1, 0.3}, 0.5, 600, 180);
    ASSERT_TRUE(shield && shield->profile);
    // Each sample is a fraction of the 60 point frame below its top at 120: 0.5 becomes 150, 0.1
    // becomes 126 and 0.3 becomes 138. With an aspect of 0.5 the frame is 30 wide and starts at
    // 200 - 15 = 185.
    EXPECT_EQ(*shield->profile, (QList<double>{150, 126, 138}));
    EXPECT_DOUBLE_EQ(shield->profileLeft, 185);
    EXPECT_DOUBLE_EQ(shield->profileWidth, 30);
    EXPECT_DOUBLE_EQ(shield->apexY, 126);
    EXPECT_DOUBLE_EQ(shield->edgeY, 150);
}

// Every picture is drawn, at its own aspect ratio; every winter child has a shield whose
// top is its head.
TEST(CharacterPictures, DrawnAtTheirAspectsWithWinterProfiles) {
    for (const RainCharacter c : Characters::allRainCharacters()) {
        const QImage& image = CharacterAssets::rain(c);
        ASSERT_FALSE(image.isNull());
        EXPECT_NEAR(double(image.width()) / image.height(), Characters::aspect(c), 0.01);
    }
    for (const WinterCharacter c : Characters::allWinterCharacters()) {
        const CharacterAssets::Winter& w = CharacterAssets::winter(c);
        ASSERT_FALSE(w.image.isNull());
        EXPECT_NEAR(double(w.image.width()) / w.image.height(), Characters::aspect(c), 0.01);
        ASSERT_TRUE(w.profile) << Characters::picture(c).toStdString();
        const auto shield = Characters::shield(c, 600, 180);
        ASSERT_TRUE(shield);
        // The frame is 60 high from y 120, so the top of the head has to lie above 132, within the
        // picture's upper fifth.
        EXPECT_LT(shield->apexY, 120 + 0.2 * 60) << "a head near the picture's top";
        EXPECT_GT(shield->edgeY, shield->apexY);
    }
}

// Rain lands on the outline the shield gives, so the picture must end there: nothing
// drawn above the umbrella's parabola, and the canopy right under its apex.
TEST(CharacterPictures, UmbrellasFollowTheirParabolas) {
    for (const RainCharacter c : Characters::allRainCharacters()) {
        const std::optional<Characters::Parabola> q = Characters::parabola(c);
        if (!q)
            continue;
        const QImage image = CharacterAssets::rain(c).convertToFormat(QImage::Format_ARGB32);
        const double w = image.width();
        const double h = image.height();
        // An empty column answers with the picture's height, which lies below the outline, so the
        // check against drawing above it passes there.
        const auto firstOpaque = [&](int x) {
            for (int y = 0; y < image.height(); ++y)
                if (qAlpha(image.pixel(x, y)) > 40)
                    return y;
            return image.height();
        };
        // Rounding inwards keeps u between -1 and 1, where the parabola is defined; the loop then
        // clamps the columns to the picture, as an umbrella may reach past its sides.
        const int from = int(std::ceil((q->centre - q->halfWidth) * w));
        const int to = int(std::floor((q->centre + q->halfWidth) * w));
        for (int x = std::max(from, 0); x <= std::min(to, image.width() - 1); ++x) {
            // u is 0 at the centre and 1 or -1 at the rim, so the outline runs from the apex to
            // the edge, turned from fractions into pixel rows by h.
            const double u = (x / w - q->centre) / q->halfWidth;
            const double outline = (q->apex + (q->edge - q->apex) * u * u) * h;
            // Antialiasing reaches about a pixel across the edge, further down a steep side.
            const double slope = std::abs(2 * (q->edge - q->apex) * h * u / (q->halfWidth * w));
            EXPECT_GE(firstOpaque(x), outline - 1.5 - slope)
                << Characters::picture(c).toStdString() << " column " << x;
        }
        // The loop alone would accept an empty picture, so this asks for something drawn within 3
        // pixels of the apex.
        EXPECT_LE(firstOpaque(int(q->centre * w)), q->apex * h + 3)
            << Characters::picture(c).toStdString() << ": the canopy under its apex";
    }
}

TEST(CharacterPictures, RaincoatFiguresFollowTheirSilhouettes) {
    for (const RainCharacter c : Characters::allRainCharacters()) {
        const std::optional<Characters::Silhouette> s = Characters::silhouette(c);
        if (!s)
            continue;
        const QImage& image = CharacterAssets::rain(c);
        // The picture's own profile over the columns the silhouette covers.
        const QImage covered =
            image.copy(0, 0, int(std::lround(s->extent * image.width())), image.height());
        const QList<double> measured = *Characters::topProfile(covered);
        // A column of pixels falls a little beside the sample's column, so at a cliff of the
        // outline it may read anything between the neighbouring samples.
        for (int j = 0; j < 29; ++j) {
            if (s->samples[j] > 0.95)
                continue; // nothing of the figure in that column
            double low = s->samples[j];
            double high = s->samples[j];
            for (const int k : {j - 1, j + 1}) {
                // A neighbour outside the figure is left out, or its value near the bottom would
                // widen the tolerance until it proved little.
                if (k >= 0 && k < 29 && s->samples[k] <= 0.95) {
                    low = std::min(low, s->samples[k]);
                    high = std::max(high, s->samples[k]);
                }
            }
            // The band reaches halfway to the lowest and highest neighbour, plus 0.02. A sample of
            // 0.3 between 0.1 and 0.5 accepts 0.18 to 0.42.
            EXPECT_GE(measured[j], std::min(s->samples[j], (low + s->samples[j]) / 2) - 0.02)
                << Characters::picture(c).toStdString() << " column " << j;
            EXPECT_LE(measured[j], std::max(s->samples[j], (high + s->samples[j]) / 2) + 0.02)
                << Characters::picture(c).toStdString() << " column " << j;
        }
    }
}

// Every character standing in an island of 360 × 330 over its sky's colour, with its
// shield drawn in red: characters.png in the test's folder (or $NIMBREL_ARTIFACTS).
TEST(CharacterPictures, WritesASheetForEyeballing) {
    const QSizeF island(360, 330);
    const int columns = 5;
    // Five columns by four rows give 20 cells; a character with index 20 or more would be drawn
    // below the sheet and be missing from it.
    QImage sheet(int(island.width()) * columns, int(island.height()) * 4,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(60, 78, 94));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    auto place = [&](int index, const QImage& image, double aspect,
                     const std::optional<UmbrellaShield>& shield) {
        // Cells fill row by row: index 7 is column 2 of row 1, at (720, 330). Frame and shield
        // share the island's coordinates, so one translation moves both.
        const QPointF at(island.width() * (index % columns), island.height() * (index / columns));
        p.save();
        p.translate(at);
        p.drawImage(Characters::frame(aspect, island.width(), island.height()), image);
        p.setPen(QPen(Qt::red, 1));
        if (shield && shield->profile) {
            QPolygonF line;
            const QList<double>& v = *shield->profile;
            // The first sample sits on the left end and the last on the right, which is why the
            // step divides by one less than the count and needs at least two samples.
            for (qsizetype i = 0; i < v.size(); ++i)
                line << QPointF(shield->profileLeft + shield->profileWidth * i / (v.size() - 1),
                                v[i]);
            p.drawPolyline(line);
        } else if (shield) {
            QPolygonF line;
            for (int i = -20; i <= 20; ++i) {
                const double u = i / 20.0;
                line << QPointF(shield->cx + u * shield->halfW,
                                shield->apexY + (shield->edgeY - shield->apexY) * u * u);
            }
            p.drawPolyline(line);
        }
        p.restore();
    };
    // The index runs on through both loops, so the winter characters follow the rain ones without
    // a gap.
    int index = 0;
    for (const RainCharacter c : Characters::allRainCharacters())
        place(index++, CharacterAssets::rain(c), Characters::aspect(c),
              Characters::umbrellaShield(c, island.width(), island.height()));
    for (const WinterCharacter c : Characters::allWinterCharacters())
        place(index++, CharacterAssets::winter(c).image, Characters::aspect(c),
              Characters::shield(c, island.width(), island.height()));
    // Painting has to be finished before the sheet is read for writing.
    p.end();
    QString error;
    EXPECT_TRUE(
        test::writePng(sheet, test::artifactPath(QDir::currentPath(), "characters.png"), &error))
        << error.toStdString();
}

} // namespace
} // namespace nimbrel
