// The share card: one collected Pokémon on a 600 × 750 point card, drawn with a painter at
// twice that size, so the preview, the clipboard, the saved PNG and the review sheet share
// one picture.
#include "app/Pokemon/Detail/PokemonShareCard.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Art/PokemonPainters.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Detail/PokemonDetailLogic.h"
#include "app/Pokemon/Store/PokemonStore.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace nimbrel::sharecard {

// Builds the name from the species number, then the optional shiny and mega parts. A shiny species
// 6 gives "pokemon-6-shiny.png"; a mega form adds its stone's id before the extension, which keeps
// the variants and forms of a species apart.
QString fileName(const PokemonIdentity& pokemon, const std::optional<PokemonMegaStone>& mega) {
    QString name = QStringLiteral("pokemon-") + QString::number(pokemon.speciesID);
    if (pokemon.shiny)
        name += QStringLiteral("-shiny");
    if (mega)
        name += QLatin1Char('-') + mega->id;
    return name + QStringLiteral(".png");
}

PokemonRarity rarity(const PokemonSpecies& species, bool shiny) {
    return species.rarity(shiny);
}

// The order is fixed: shiny, mega, legendary, each only if it applies. paint() picks a tag's ink
// by its text, so changing the star or the word "MEGA" here means changing the test there too.
QStringList tags(const PokemonSpecies& species, const PokemonIdentity& pokemon,
                 const std::optional<PokemonMegaStone>& mega) {
    QStringList out;
    if (pokemon.shiny)
        out << QStringLiteral("✦ SHINY");
    if (mega)
        out << QStringLiteral("MEGA");
    if (species.legendary)
        out << L(QStringLiteral("pokemon.rarity.legendary")).toUpper();
    return out;
}

namespace {
// Works on its own copy of the colour and replaces the alpha outright; an alpha the colour already
// had is not multiplied in.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}
// Sizes are in pixels of the painter's coordinates, not typographic points, so text keeps its
// proportion to the card and grows with the painter's scale. Fractions of a size are cut off.
QFont font(double size, int weight, bool mono = false) {
    QFont f = QGuiApplication::font();
    if (mono)
        f.setFamily(QStringLiteral("monospace"));
    f.setPixelSize(int(size));
    f.setWeight(QFont::Weight(weight));
    return f;
}
// Sizes the pill from the text's metrics plus the padding and returns its width, so that a caller
// can place the next one: a text 40 wide with padX 12 gives 64. The painter's pen, brush and font
// are left changed, so later drawing must set its own.
double capsule(QPainter& p, double x, double y, const QString& text, const QFont& f, double padX,
               double padY, const QColor& fill, const QColor& ink) {
    const QFontMetricsF m(f);
    const QRectF r(x, y, m.horizontalAdvance(text) + padX * 2, m.height() + padY * 2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, text);
    return r.width();
}
} // namespace

// Draws from back to front in card units with the origin at the top left; any scaling is the
// caller's task. The outer save and restore hand the painter back as it came. A null sprite leaves
// out the picture and its shadow, and the rest is still drawn.
void paint(QPainter& p, const PokemonSpecies& species, const PokemonIdentity& pokemon,
           const std::optional<PokemonMegaStone>& mega, const QImage& sprite) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, kWidth, kHeight);
    const QColor tint = rarityTint(rarity(species, pokemon.shiny));
    // A mega form replaces the types and the name only. Tint, habitat and generation still come
    // from the species.
    const QStringList types = mega ? mega->types : species.types;
    const QString name = mega ? mega->formName : species.name;

    QLinearGradient background(card.topLeft(), card.bottomRight());
    background.setColorAt(0, QColor::fromRgbF(0.055f, 0.08f, 0.12f));
    background.setColorAt(1, QColor::fromRgbF(0.018f, 0.026f, 0.045f));
    p.fillRect(card, background);

    const double pad = 36;
    const double width = kWidth - pad * 2;
    // y is the running top edge of the next block, and each block moves it on. The header ends at
    // 62, so the art box starts at 86 after the gap.
    double y = pad;
    // Header.
    p.setPen(Qt::white);
    QFont title = font(19, QFont::Black);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(title);
    const QRectF headerRow(pad, y, width, 26);
    p.drawText(headerRow, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("POKÉMON"));
    p.setFont(font(18, QFont::DemiBold, true));
    p.setPen(withAlpha(Qt::white, 0.6));
    p.drawText(headerRow, Qt::AlignRight | Qt::AlignVCenter, speciesNumber(pokemon.speciesID));
    y += 26 + 24;

    // Art box.
    const QRectF box(pad, y, width, 346);
    QPainterPath boxShape;
    boxShape.addRoundedRect(box, 28, 28);
    // This inner save confines the rounded clip to the art. The matching restore comes before the
    // tags, which are drawn unclipped.
    p.save();
    p.setClipPath(boxShape);
    p.fillRect(box, withAlpha(Qt::white, 0.025));
    // The lowered opacity is meant for the habitat alone. It has to go back to 1 afterwards, or
    // the glow, rings and sprite would be faded as well.
    p.setOpacity(0.25);
    paintHabitat(p, box, species.habitat,
                 types.isEmpty() ? QStringLiteral("normal") : types.first());
    p.setOpacity(1);
    QRadialGradient glow(box.center(), 230);
    glow.setColorAt(0, withAlpha(tint, 0.32));
    // Repeating the centre's colour at radius 30 keeps the glow even that far out; from there it
    // fades to nothing at 230.
    glow.setColorAt(30.0 / 230.0, withAlpha(tint, 0.32));
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(box, glow);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(tint, 0.22), 1));
    p.drawEllipse(box.center(), 146, 146);
    p.setPen(QPen(withAlpha(tint, 0.10), 1));
    p.drawEllipse(box.center(), 168, 168);
    if (!sprite.isNull()) {
        // Fits the longer side to 280 and keeps the proportions, enlarging small sprites too: 96 ×
        // 48 becomes 280 × 140.
        QSizeF size = QSizeF(sprite.size()).scaled(280, 280, Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), size);
        target.moveCenter(box.center());
        // A soft shadow of the tint 10 points below the picture.
        p.setPen(Qt::NoPen);
        // The shadow reaches 22 beyond the picture on each side, so a picture 280 wide gives a
        // radius of 162. It must be painted before the sprite to lie under it.
        QRadialGradient shade(target.center() + QPointF(0, 10), size.width() / 2 + 22);
        shade.setColorAt(0, withAlpha(tint, 0.25));
        shade.setColorAt(1, Qt::transparent);
        p.setBrush(shade);
        p.drawEllipse(target.center() + QPointF(0, 10), size.width() / 2 + 22,
                      size.height() / 2 + 22);
        // Without smoothing the enlarged sprite keeps hard pixel edges instead of being blurred.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(target, sprite);
    }
    p.restore();
    double tagX = box.left() + 18;
    const QColor tagInk[] = {QColor(255, 140, 200), QColor(80, 220, 240), QColor(255, 210, 70)};
    for (const QString& tag : tags(species, pokemon, mega)) {
        // The legendary tag is the fallback case because its text is localized and cannot be
        // compared with a fixed word.
        const int kind = tag.startsWith(QStringLiteral("✦")) ? 0 : (tag == u"MEGA" ? 1 : 2);
        tagX += capsule(p, tagX, box.top() + 18, tag, font(12, QFont::Bold), 12, 7,
                        withAlpha(Qt::black, 0.55), tagInk[kind]) +
                8;
    }
    y = box.bottom() + 10;

    // Name, up to two lines, shrinking to 70 % to fit.
    const QRectF nameBox(pad, y, width, 94);
    double size = 40;
    QFont nameFont = font(size, QFont::Bold);
    while (size > 28) {
        nameFont = font(size, QFont::Bold);
        // Measures with the same flags as the final drawing, so the wrapping tested is the
        // wrapping drawn. The height test catches too many lines; the width test catches a single
        // word too long to be wrapped.
        const QRectF need = QFontMetricsF(nameFont).boundingRect(
            nameBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, name);
        if (need.height() <= nameBox.height() && need.width() <= nameBox.width())
            break;
        size -= 1;
    }
    p.setFont(nameFont);
    p.setPen(Qt::white);
    p.drawText(nameBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, name);
    y = nameBox.bottom();

    // Types and generation.
    double x = pad;
    // Each pill starts where the last one ended plus a gap of 9. The generation is then drawn
    // right-aligned on the same row, so both share y.
    for (const QString& t : types) {
        x += capsule(p, x, y, L(QStringLiteral("pokemon.type.") + t), font(15, QFont::DemiBold), 16,
                     9, withAlpha(PokemonPalette::type(t), 0.28), Qt::white) +
             9;
    }
    p.setFont(font(13, QFont::Medium, true));
    p.setPen(withAlpha(Qt::white, 0.5));
    p.drawText(QRectF(pad, y, width, 38), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("GEN ") + QString::number(species.generation));

    // Rule and footer at the bottom.
    const double footerY = kHeight - pad - 18;
    // The footer is placed from the card's bottom edge, not from y, so it stays put whatever is
    // above. With a height of 750 it starts at 696 and the rule lies at 677.
    p.fillRect(QRectF(pad, footerY - 18 - 1, width, 1), withAlpha(tint, 0.30));
    p.setFont(font(12, QFont::Medium));
    p.setPen(withAlpha(Qt::white, 0.55));
    const QRectF footer(pad, footerY, width, 18);
    p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("✓ ") + L(QStringLiteral("pokemonViews.share.footer")));
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Nimbrel"));

    // Border on top of everything.
    p.setBrush(Qt::NoBrush);
    // The outline runs 12 inside the card's edge. The brush was cleared first, since a filled
    // rectangle would cover the finished card.
    p.setPen(QPen(withAlpha(tint, 0.40), 1));
    p.drawRoundedRect(card.adjusted(12, 12, -12, -12), 30, 30);
    p.restore();
}

// Paints the card into an image, encodes that as PNG and returns both with the file name and
// title. Failing to allocate the image or to encode it gives nullopt, never a partial asset.
std::optional<PokemonShareAsset> render(const PokemonSpecies& species,
                                        const PokemonIdentity& pokemon,
                                        const std::optional<PokemonMegaStone>& mega,
                                        const QImage& sprite) {
    QImage image(kWidth * kScale, kHeight * kScale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is encoded.
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        paint(painter, species, pokemon, mega, sprite);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty())
        return std::nullopt;
    // Set only after painting: a painter opened on an image with this ratio would already scale by
    // it, and the explicit scale above would then apply a second time.
    image.setDevicePixelRatio(kScale);
    return PokemonShareAsset{image, png, fileName(pokemon, mega),
                             mega ? mega->formName : species.name};
}

} // namespace nimbrel::sharecard

namespace nimbrel {

// Gives nullopt unless the variant is owned, its species is known and a sprite is available.
// paint() could draw a card without a sprite, but none is shared that way. The mega form is looked
// up here, so the card follows the form the store currently reports.
std::optional<PokemonShareAsset> PokemonStore::makeShareAsset(const PokemonIdentity& pokemon) {
    if (m_progress.ownedCount(pokemon) <= 0)
        return std::nullopt;
    const PokemonSpecies* s = species(pokemon.speciesID);
    if (!s)
        return std::nullopt;
    const QImage sprite = image(pokemon, true);
    if (sprite.isNull())
        return std::nullopt;
    return sharecard::render(*s, pokemon, megaForm(pokemon), sprite);
}

} // namespace nimbrel
