/*
 * Draws small creature pictures in code from a number and a look, and gives the colours that go
 * with them. still() and frames() check the sprite key, lookFor() gathers colour, shape, type and
 * the shiny and mega marks from a bundled table and the two catalogues, and draw() paints. draw()
 * seeds its own generator from the number, so repeated calls give the same picture and the frames
 * of one animation share a body. The looks table is loaded once and then shared.
 */
#include "app/Pokemon/Art/PokemonArt.h"

#include "platform/Storage/BoundedRead.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>

namespace nimbrel {

namespace {
QColor rgb(double r, double g, double b, double a = 1) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}
} // namespace

QColor PokemonPalette::type(const QString& name) {
    if (name == u"grass" || name == u"bug")
        return rgb(0.39, 0.61, 0.32);
    if (name == u"fire")
        return rgb(0.86, 0.40, 0.25);
    if (name == u"water" || name == u"ice")
        return rgb(0.25, 0.58, 0.74);
    if (name == u"electric")
        return rgb(0.83, 0.66, 0.15);
    if (name == u"ground" || name == u"rock")
        return rgb(0.77, 0.58, 0.30);
    if (name == u"psychic" || name == u"fairy")
        return rgb(0.76, 0.42, 0.59);
    if (name == u"ghost" || name == u"poison" || name == u"dragon")
        return rgb(0.52, 0.41, 0.68);
    if (name == u"fighting")
        return rgb(0.70, 0.36, 0.33);
    return rgb(0.51, 0.52, 0.55);
}

QColor PokemonPalette::ink() {
    return rgb(0.40, 0.20, 0.23);
}

QColor PokemonIslandStyle::accent() {
    return rgb(0.48, 0.90, 0.77);
}
QColor PokemonIslandStyle::secondary() {
    return rgb(1, 1, 1, 0.48);
}
QColor PokemonIslandStyle::surface() {
    return rgb(1, 1, 1, 0.055);
}
QColor PokemonIslandStyle::border() {
    return rgb(1, 1, 1, 0.08);
}

namespace {

// A small deterministic generator: the same seed always draws the same creature.
class Dice {
public:
    explicit Dice(std::uint64_t seed)
        : m_state(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}
    // A SplitMix64 step: the state advances by a fixed odd constant and the output is a mixed copy
    // of it. Unsigned overflow wraps by definition, so the results are well defined.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    // `n` must be above 0, or the remainder divides by zero.
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state;
};

QColor bodyColor(const QString& name) {
    static const QHash<QString, QColor> colors{
        {QStringLiteral("black"), QColor(70, 66, 78)},
        {QStringLiteral("blue"), QColor(86, 132, 214)},
        {QStringLiteral("brown"), QColor(160, 112, 72)},
        {QStringLiteral("gray"), QColor(150, 150, 160)},
        {QStringLiteral("green"), QColor(104, 184, 96)},
        {QStringLiteral("pink"), QColor(236, 150, 190)},
        {QStringLiteral("purple"), QColor(150, 104, 190)},
        {QStringLiteral("red"), QColor(222, 86, 78)},
        {QStringLiteral("white"), QColor(232, 232, 226)},
        {QStringLiteral("yellow"), QColor(240, 208, 86)},
    };
    return colors.value(name, QColor(150, 150, 160));
}

// How much of each row the body fills at most, by body shape (half widths over 16 columns,
// rows 0..31 from the top), as an envelope the dice then roughen.
double envelope(const QString& shape, double x, double y) {
    // x: 0 at the centre line to 1 at the edge; y: 0 at the top to 1 at the bottom.
    auto ellipse = [&](double cx, double cy, double rx, double ry) {
        // 1 at the centre, 0 on the rim and negative outside, so the largest of several values is
        // the union of their ellipses. Columns are mirrored later, so an ellipse off the centre
        // line, such as one at 0.55, appears on both sides.
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return 1.0 - (dx * dx + dy * dy);
    };
    if (shape == u"ball")
        return ellipse(0, 0.58, 0.62, 0.36);
    if (shape == u"squiggle" || shape == u"fish")
        return std::max(ellipse(0, 0.6, 0.8, 0.2), ellipse(0.45, 0.42, 0.25, 0.2));
    if (shape == u"quadruped")
        return std::max({ellipse(0, 0.55, 0.75, 0.22), ellipse(0, 0.3, 0.35, 0.2),
                         ellipse(0.55, 0.8, 0.14, 0.18)});
    if (shape == u"wings" || shape == u"bug-wings")
        return std::max({ellipse(0, 0.55, 0.3, 0.35), ellipse(0.65, 0.42, 0.35, 0.22),
                         ellipse(0, 0.25, 0.25, 0.18)});
    if (shape == u"arms" || shape == u"humanoid")
        return std::max({ellipse(0, 0.6, 0.38, 0.3), ellipse(0, 0.26, 0.3, 0.2),
                         ellipse(0.5, 0.55, 0.14, 0.26)});
    if (shape == u"blob" || shape == u"heads")
        return std::max(ellipse(0, 0.62, 0.7, 0.32), ellipse(0.45, 0.35, 0.22, 0.18));
    if (shape == u"tentacles" || shape == u"armor")
        return std::max(ellipse(0, 0.4, 0.5, 0.3), ellipse(0.3, 0.8, 0.14, 0.2));
    // upright, legs and the rest: a head over a body on two feet
    return std::max(
        {ellipse(0, 0.3, 0.4, 0.24), ellipse(0, 0.64, 0.45, 0.26), ellipse(0.28, 0.9, 0.14, 0.1)});
}

QColor shiftedHue(const QColor& c, int degrees) {
    QColor hsv = c.toHsv();
    // Qt gives a pure grey the hue -1; it counts as 0 here. The sum wraps, so 300 shifted by 150
    // is 90, and the added saturation helps the shift show on pale colours.
    const int h = hsv.hsvHue() < 0 ? 0 : hsv.hsvHue();
    return QColor::fromHsv((h + degrees) % 360, std::clamp(hsv.hsvSaturation() + 30, 0, 255),
                           hsv.value());
}

} // namespace

QImage PokemonArt::draw(qint64 spriteNumber, const PokemonLook& look, int frame) {
    constexpr int half = kSide / 2;
    // The order of draws is part of the picture: an added or moved draw changes what comes after
    // it.
    Dice dice{std::uint64_t(spriteNumber)};
    // The body mask: the shape's envelope, roughened cell by cell.
    std::array<std::array<bool, half>, kSide> body{};
    // Columns count outward from the centre line. The bottom row stays empty, so the one-pixel bob
    // pushes no body pixel out of the image.
    for (int r = 2; r < kSide - 1; ++r) {
        for (int c = 0; c < half - 1; ++c) {
            const double x = (c + 0.5) / half, y = (r + 0.5) / kSide;
            // The noise lies within ±0.175, so it changes just the rim: an envelope above 0.175 is
            // filled and one below -0.175 is empty, whatever the dice give. Each cell takes one
            // draw, so the count does not depend on the shape.
            body[r][c] = envelope(look.shape, x, y) + (dice.unit() - 0.5) * 0.35 > 0;
        }
    }
    // Ears or horns: one or two spikes on top of the highest body row.
    int top = kSide;
    for (int r = 0; r < kSide && top == kSide; ++r)
        for (int c = 0; c < half; ++c)
            if (body[r][c]) {
                top = r;
                break;
            }
    // Mask columns 2 to half - 5, and 1 to 3 cells high. `top` keeps pointing at the body's own
    // highest row, which the eyes and the crest are measured from.
    const int earColumn = 2 + dice.below(half - 6);
    const int earHeight = 1 + dice.below(3);
    for (int k = 1; k <= earHeight && top - k >= 0; ++k)
        body[top - k][earColumn] = true;

    QColor base = bodyColor(look.color);
    QColor accent = PokemonPalette::type(look.primaryType);
    // Done before the outline, shade, light and crest colours are derived, so they take the
    // shifted hue as well.
    if (look.shiny) {
        base = shiftedHue(base, 150);
        accent = shiftedHue(accent, 150);
    }
    const QColor outline = base.darker(260);
    const QColor shade = base.darker(130);
    const QColor light = base.lighter(125);

    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int bob = frame == 1 ? 1 : 0;
    auto inside = [&](int r, int c) {
        if (r < 0 || r >= kSide || c < 0 || c >= kSide)
            return false;
        // Folds the full width onto the half mask: with `half` at 16, columns 15 and 16 both read
        // mask column 0, and 0 and 31 read 15.
        const int m = c < half ? half - 1 - c : c - half;
        return body[r][m];
    };
    auto put = [&](int r, int c, const QColor& color) {
        // The bob is added here alone, so shape tests work on the unshifted body while body, eyes
        // and crest move together.
        if (r + bob >= 0 && r + bob < kSide && c >= 0 && c < kSide)
            image.setPixelColor(c, r + bob, color);
    };
    const int patternSeed = dice.below(3);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            if (inside(r, c)) {
                const bool edge = !inside(r - 1, c) || !inside(r + 1, c) || !inside(r, c - 1) ||
                                  !inside(r, c + 1);
                // The first match wins: outline, shade where the body ends within two rows below,
                // light where it ends within two rows above, then one of three accent patterns.
                // This order keeps the pattern off the rim.
                QColor color = base;
                if (edge)
                    color = outline;
                else if (!inside(r + 2, c))
                    color = shade;
                else if (!inside(r - 2, c))
                    color = light;
                else if ((patternSeed == 0 && r > kSide * 0.6 && std::abs(c - half + 0.5) < 4) ||
                         (patternSeed == 1 && (r + c / 3) % 7 == 0) ||
                         (patternSeed == 2 && r % 6 == 0))
                    color = accent;
                put(r, c, color);
            }
        }
    }
    // Eyes: a pair on the upper body, mirrored; shut (a line) in the blink frame.
    int eyeRow = -1;
    // Looks for the first row wide enough to carry an eye and with body below it. If there is
    // none, eyeRow stays -1 and no eyes are drawn.
    for (int r = top + 2; r < kSide; ++r) {
        if (inside(r, half + 3) && inside(r + 1, half + 3) && inside(r, half + 4)) {
            eyeRow = r + 1;
            break;
        }
    }
    if (eyeRow > 0) {
        const int gap = 2 + dice.below(2);
        for (int side : {-1, 1}) {
            const int c = side < 0 ? half - 1 - gap : half + gap;
            if (frame == 3) {
                put(eyeRow + 1, c, outline);
            } else {
                put(eyeRow, c, QColor(250, 250, 250));
                put(eyeRow + 1, c, QColor(20, 20, 28));
            }
        }
    }
    // A mega form wears a crest: three spikes of the type colour above the head.
    if (look.mega) {
        const QColor crest = accent.lighter(115);
        for (int k = 0; k < 3; ++k) {
            // With `half` at 16 the columns are 11, 15 and 19, and their mirrors 20, 16 and 12
            // complete three spikes two pixels wide. The outer ones are 3 high, the middle one 2.
            const int c0 = half - 1 - 4 + k * 4;
            for (int h = 0; h < 3 - (k % 2); ++h) {
                const int r = std::max(0, top - 2 - h);
                put(r, c0, crest);
                put(r, kSide - 1 - c0, crest);
            }
        }
    }
    return image;
}

QList<PokemonAnimationClip::SourceFrame> PokemonArt::animate(qint64 spriteNumber,
                                                             const PokemonLook& look) {
    QList<PokemonAnimationClip::SourceFrame> out;
    // Rest, bob, rest, blink: draw() treats frames 0 and 2 alike. The same delay fills both fields
    // of a source frame, and a loop lasts 1.4 s.
    static constexpr std::array<double, kFrameCount> delays{0.5, 0.25, 0.5, 0.15};
    for (int f = 0; f < kFrameCount; ++f)
        out.append({draw(spriteNumber, look, f), delays[f], delays[f]});
    return out;
}

const QHash<qint64, std::pair<QString, QString>>& PokemonArt::looks() {
    static const QHash<qint64, std::pair<QString, QString>> table = [] {
        QHash<qint64, std::pair<QString, QString>> out;
        // If the read gives nothing or the text is not a JSON object, the table is empty and
        // lookFor() leaves colour and shape at their defaults.
        const QJsonObject root =
            QJsonDocument::fromJson(
                readWholeFile(QStringLiteral(":/pokemon/pokemon-looks.json"), 1024 * 1024)
                    .value_or(QByteArray()))
                .object();
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QJsonArray pair = it.value().toArray();
            out.insert(it.key().toLongLong(), {pair.at(0).toString(), pair.at(1).toString()});
        }
        return out;
    }();
    return table;
}

PokemonLook PokemonArt::lookFor(const QString& spriteKey, const PokemonCatalog& species,
                                const PokemonMegaCatalog& mega) {
    PokemonLook look;
    QString number = spriteKey;
    if (number.endsWith(QStringLiteral("-shiny"))) {
        look.shiny = true;
        number.chop(6);
    }
    // For "25-shiny" this is 25. Text that is no number gives 0 here; still() and frames() turn
    // such keys away before they call this.
    const qint64 id = number.toLongLong();
    const auto known = looks().constFind(id);
    if (known != looks().constEnd()) {
        look.color = known->first;
        look.shape = known->second;
    }
    // Mega stones come first and end the search, so a match takes its type from the stone and not
    // from the species list.
    for (const PokemonMegaStone& stone : mega) {
        if (stone.spriteID == id) {
            look.mega = true;
            if (!stone.types.isEmpty())
                look.primaryType = stone.types.first();
            return look;
        }
    }
    if (const PokemonSpecies* s = findSpecies(species, id); s && !s->types.isEmpty())
        look.primaryType = s->types.first();
    return look;
}

QImage PokemonArt::still(const QString& spriteKey, const PokemonCatalog& species,
                         const PokemonMegaCatalog& mega) {
    QString number = spriteKey;
    if (number.endsWith(QStringLiteral("-shiny")))
        number.chop(6);
    bool ok = false;
    const qint64 id = number.toLongLong(&ok);
    if (!ok || id <= 0)
        return {};
    // The shiny mark does not change the seed: "25" and "25-shiny" share one body and differ in
    // colour.
    return draw(id, lookFor(spriteKey, species, mega));
}

QList<PokemonAnimationClip::SourceFrame> PokemonArt::frames(const QString& spriteKey,
                                                            const PokemonCatalog& species,
                                                            const PokemonMegaCatalog& mega) {
    QString number = spriteKey;
    if (number.endsWith(QStringLiteral("-shiny")))
        number.chop(6);
    // Zero, negative and non-numeric keys give an empty list, which PokemonAnimationClip::make()
    // turns into no clip.
    bool ok = false;
    const qint64 id = number.toLongLong(&ok);
    if (!ok || id <= 0)
        return {};
    return animate(id, lookFor(spriteKey, species, mega));
}

} // namespace nimbrel
