// The rain characters, drawn by us. The umbrella carriers' canopies follow exactly the
// parabolas their shields use, and the raincoat figures' tops follow their stored
// silhouettes, so rain splashes where the picture is.
#include "app/Weather/Characters/CharacterArtKit.h"
#include "app/Weather/Characters/CharacterAssets.h"
#include "app/Weather/Characters/Characters.h"

#include <QPainter>

namespace nimbrel::CharacterArt {

using namespace CharacterArtKit;

namespace {

// The umbrella of a character's parabola, in picture units.
Umbrella umbrellaOf(RainCharacter character, double aspect) {
    // The optional is dereferenced without a check, so only characters that have a parabola may
    // come here; drawRain passes the six umbrella carriers.
    const Characters::Parabola q = *Characters::parabola(character);
    Umbrella u;
    // Picture units make the height 1 and the width equal to the aspect, so fractions of the width
    // are scaled while apex and edge stay as they are. For boy with aspect 1.01 this gives cx 0.5
    // * 1.01 = 0.505 and halfW 0.48 * 1.01 = 0.4848.
    u.cx = q.centre * aspect;
    u.halfW = q.halfWidth * aspect;
    u.apex = q.apex;
    u.edge = q.edge;
    return u;
}

// Layers go from back to front: shaft, child, canopy. The child hides the shaft where they meet,
// and the canopy covers whatever reaches up into it. The other umbrella painters keep the same
// order.
void boy(QPainter& p, double a) {
    Umbrella u = umbrellaOf(RainCharacter::boy, a);
    u.canopy = rgb(215, 55, 60);
    u.shaftBottom = 0.62;
    Kid k;
    k.cx = u.cx - 0.1;
    k.headTop = 0.46;
    k.shoulders = 0.26;
    k.coat = rgb(60, 120, 210);
    k.boots = rgb(240, 190, 40);
    k.mitten = skinTone();
    k.arms = Arms::hold;
    // The hand lies on the umbrella's axis, 0.02 above the shaft's lower end at 0.62. The other
    // three children keep this gap too, so shaftBottom and hand have to move together.
    k.hand = QPointF(u.cx, 0.6);
    drawUmbrellaShaft(p, u);
    drawKid(p, k);
    drawUmbrellaCanopy(p, u);
}

// A round bear cub under a small green umbrella.
void bearCub(QPainter& p, double a) {
    Umbrella u = umbrellaOf(RainCharacter::totoro, a);
    u.canopy = rgb(80, 170, 110);
    u.stripe = rgb(230, 245, 225);
    u.shaftBottom = 0.58;
    const QColor fur = rgb(150, 100, 65);
    const QColor light = rgb(225, 190, 150);
    drawUmbrellaShaft(p, u);
    const QPointF body(u.cx - 0.08, 0.74);
    p.setPen(QPen(outline(), 0.006));
    p.setBrush(fur);
    p.drawEllipse(body, 0.27, 0.25);
    p.setBrush(light);
    p.drawEllipse(QPointF(body.x(), body.y() + 0.05), 0.16, 0.15);
    const QPointF head(body.x(), 0.46);
    p.setBrush(fur);
    // Ears before the head, so that its ellipse covers their inner parts and only the outer tips
    // show.
    p.drawEllipse(QPointF(head.x() - 0.12, head.y() - 0.1), 0.055, 0.055);
    p.drawEllipse(QPointF(head.x() + 0.12, head.y() - 0.1), 0.055, 0.055);
    p.drawEllipse(head, 0.16, 0.14);
    p.setBrush(light);
    p.drawEllipse(QPointF(head.x(), head.y() + 0.05), 0.07, 0.05);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(40, 30, 30));
    p.drawEllipse(QPointF(head.x() - 0.06, head.y() - 0.01), 0.014, 0.017);
    p.drawEllipse(QPointF(head.x() + 0.06, head.y() - 0.01), 0.014, 0.017);
    p.drawEllipse(QPointF(head.x(), head.y() + 0.035), 0.018, 0.012);
    // Feet and the paw on the handle.
    p.setPen(QPen(outline(), 0.006));
    p.setBrush(fur.darker(115));
    p.drawEllipse(QPointF(body.x() - 0.13, 0.96), 0.07, 0.03);
    p.drawEllipse(QPointF(body.x() + 0.13, 0.96), 0.07, 0.03);
    // The body was painted over the shaft, so the paw goes on afterwards, at the shaft's x and
    // just above its end at 0.58.
    p.drawEllipse(QPointF(u.cx, 0.56), 0.04, 0.04);
    drawUmbrellaCanopy(p, u);
}

// A white bunny under a big leaf.
void bunny(QPainter& p, double a) {
    Umbrella u = umbrellaOf(RainCharacter::totoro2, a);
    u.leaf = true;
    u.canopy = rgb(95, 175, 80);
    u.stripe = rgb(60, 120, 55);
    u.gores = 5;
    u.shaftBottom = 0.6;
    const QColor coat = rgb(245, 245, 248);
    drawUmbrellaShaft(p, u);
    const double bx = u.cx - 0.13; // the bunny stands beside the stem
    p.setPen(QPen(outline(), 0.006));
    p.setBrush(coat);
    // Ears laid back under the leaf.
    p.save();
    // The origin moves to the root of the ears, so each ear turns about its root instead of the
    // picture's corner. The y axis points down, so a negative angle leans them to the left.
    p.translate(bx - 0.06, 0.44);
    p.rotate(-60);
    p.drawEllipse(QPointF(0, -0.09), 0.035, 0.1);
    p.rotate(-15);
    p.drawEllipse(QPointF(-0.04, -0.08), 0.03, 0.09);
    p.restore();
    p.drawEllipse(QPointF(bx, 0.77), 0.22, 0.21);
    const QPointF head(bx, 0.5);
    p.drawEllipse(head, 0.14, 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(40, 30, 40));
    p.drawEllipse(QPointF(head.x() - 0.055, head.y()), 0.013, 0.016);
    p.drawEllipse(QPointF(head.x() + 0.055, head.y()), 0.013, 0.016);
    p.setBrush(rgb(240, 140, 160));
    p.drawEllipse(QPointF(head.x(), head.y() + 0.035), 0.016, 0.011);
    p.setPen(QPen(outline(), 0.006));
    p.setBrush(coat);
    p.drawEllipse(QPointF(bx - 0.11, 0.97), 0.07, 0.025);
    p.drawEllipse(QPointF(bx + 0.11, 0.97), 0.07, 0.025);
    p.drawEllipse(QPointF(u.cx - 0.01, 0.6), 0.035, 0.035);
    drawUmbrellaCanopy(p, u);
}

void umbrellaKid(QPainter& p, double a) {
    Umbrella u = umbrellaOf(RainCharacter::umbrellaKid, a);
    u.canopy = rgb(250, 200, 40);
    u.stripe = rgb(255, 240, 190);
    u.shaftBottom = 0.66;
    Kid k;
    k.cx = u.cx + 0.14;
    k.headTop = 0.5;
    k.shoulders = 0.21;
    k.coat = rgb(90, 170, 200);
    k.boots = rgb(60, 60, 70);
    k.mitten = skinTone();
    k.arms = Arms::hold;
    k.hand = QPointF(u.cx + 0.01, 0.64);
    drawUmbrellaShaft(p, u);
    drawKid(p, k);
    drawUmbrellaCanopy(p, u);
}

void frogKid(QPainter& p, double a) {
    Umbrella u = umbrellaOf(RainCharacter::frogKid, a);
    u.canopy = rgb(110, 190, 70);
    u.stripes = false;
    u.shaftBottom = 0.55;
    Kid k;
    k.cx = u.cx - 0.13;
    k.headTop = 0.4;
    k.shoulders = 0.21;
    k.coat = rgb(250, 210, 50);
    k.hat = Hat::hood;
    k.boots = rgb(110, 190, 70);
    k.mitten = rgb(250, 210, 50);
    k.arms = Arms::hold;
    k.hand = QPointF(u.cx, 0.53);
    drawUmbrellaShaft(p, u);
    drawKid(p, k);
    drawUmbrellaCanopy(p, u);
    // The frog's painted face on the canopy.
    const double y = u.apex + (u.edge - u.apex) * 0.55;
    // The face follows the canopy, which would otherwise cover it. The eyes sit 55 % of the way
    // from apex to rim: 0.05 + 0.17 * 0.55 = 0.1435.
    p.setPen(QPen(outline(), 0.005));
    for (const double side : {-1.0, 1.0}) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(u.cx + side * 0.06, y), 0.03, 0.03);
        p.setBrush(rgb(30, 30, 30));
        p.drawEllipse(QPointF(u.cx + side * 0.06, y + 0.005), 0.013, 0.013);
    }
}

void girlKid(QPainter& p, double a) {
    Umbrella u = umbrellaOf(RainCharacter::girlKid, a);
    u.canopy = rgb(240, 120, 170);
    u.stripe = rgb(255, 235, 245);
    u.stripes = false;
    u.dots = true;
    u.shaftBottom = 0.52;
    Kid k;
    k.cx = u.cx - 0.14;
    k.headTop = 0.36;
    k.shoulders = 0.24;
    k.coat = rgb(150, 110, 210);
    k.skirt = true;
    k.pigtails = true;
    k.hair = rgb(120, 70, 40);
    k.boots = rgb(240, 120, 170);
    k.mitten = skinTone();
    k.arms = Arms::hold;
    k.hand = QPointF(u.cx, 0.5);
    drawUmbrellaShaft(p, u);
    drawKid(p, k);
    drawUmbrellaCanopy(p, u);
}

// A figure from its silhouette, with a face in its hood and boots under the hem.
struct HoodedFigure {
    // Needs an entry in Characters::silhouette; hooded reads it without a check.
    RainCharacter character;
    QColor coat;
    QColor boots;
    // Its x also places the legs and the buttons.
    QPointF face; // picture units
    double faceR;
    // 28 is the last of the 29 silhouette columns, so by default the coat runs to the right end.
    int lastBodyColumn = 28;
    int armFrom = -1; // outstretched arm from this column to the last
};

// Paints from back to front: legs and boots, coat, optional arm with its hand, rim and buttons,
// face. The coat and arm are traced from the same samples that umbrellaShield turns into the
// shield.
void hooded(QPainter& p, double a, const HoodedFigure& f) {
    const Characters::Silhouette sil = *Characters::silhouette(f.character);
    const double hem = 0.86;
    // This silhouette builds the path; Characters::silhouette holds the numbers. For girlHood the
    // path starts at column 1, because column 0 holds 1, the very bottom of the picture, and is no
    // part of the coat's top.
    const QPainterPath body =
        silhouette(sil.samples, sil.extent, a, hem, f.character == RainCharacter::girlHood ? 1 : 0,
                   f.lastBodyColumn);
    // Legs and boots under the middle of the coat.
    const double mid = f.face.x();
    for (const double side : {-1.0, 1.0}) {
        p.setPen(QPen(outline(), 0.006));
        p.setBrush(rgb(70, 70, 85));
        // The leg starts 0.02 above the hem and ends at 0.94, 0.01 inside the boot. Boot and coat
        // are painted later and hide both joints.
        p.drawRect(QRectF(mid + side * 0.05 - 0.03, hem - 0.02, 0.06, 0.1));
        p.setBrush(f.boots);
        p.drawRoundedRect(QRectF(mid + side * 0.05 - 0.045, 0.93, 0.09, 0.055), 0.02, 0.02);
    }
    p.setPen(QPen(outline(), 0.006));
    p.setBrush(f.coat);
    p.drawPath(body);
    if (f.armFrom >= 0) {
        // The + 9 suits a body that ends at column 19: 19 + 9 = 28, the last sample. A figure with
        // an arm therefore has to set lastBodyColumn to 19.
        const QPainterPath arm =
            silhouetteBand(sil.samples, sil.extent, a, 0.07, f.armFrom, f.lastBodyColumn + 9);
        p.drawPath(arm);
        const int last = int(sil.samples.size()) - 1;
        p.setBrush(skinTone());
        p.drawEllipse(QPointF(sampleX(last, sil.extent, a) - 0.035, sil.samples[last] + 0.04),
                      0.032, 0.03);
    }
    // A lighter rim along the hood and coat, buttons down the front.
    p.save();
    // The rim is a 0.03 wide stroke of the shifted outline; the clip keeps it from spilling past
    // the coat and widening the figure.
    p.setClipPath(body);
    p.setPen(QPen(f.coat.lighter(125), 0.03));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body.translated(0, 0.012));
    p.setPen(Qt::NoPen);
    p.setBrush(f.coat.darker(150));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(mid, f.face.y() + f.faceR * 1.9 + i * 0.1), 0.012, 0.012);
    p.restore();
    drawFace(p, f.face, f.faceR);
}

} // namespace

// The aspect fixes the picture's width for the given height. Each case has to match the geometry
// stored for the character: the umbrella painters need a parabola, hooded needs a silhouette.
QImage drawRain(RainCharacter character, int height) {
    const double a = Characters::aspect(character);
    return CharacterArtKit::picture(a, height, [&](QPainter& p) {
        switch (character) {
        case RainCharacter::boy:
            boy(p, a);
            break;
        case RainCharacter::totoro:
            bearCub(p, a);
            break;
        case RainCharacter::totoro2:
            bunny(p, a);
            break;
        case RainCharacter::umbrellaKid:
            umbrellaKid(p, a);
            break;
        case RainCharacter::frogKid:
            frogKid(p, a);
            break;
        case RainCharacter::girlKid:
            girlKid(p, a);
            break;
        case RainCharacter::raincoatKid:
            hooded(p, a,
                   {character, rgb(250, 205, 40), rgb(60, 120, 200), QPointF(0.24, 0.2), 0.075});
            break;
        case RainCharacter::cloakKid:
            hooded(p, a,
                   {character, rgb(50, 110, 90), rgb(110, 70, 45), QPointF(0.21, 0.24), 0.07});
            break;
        case RainCharacter::girlHood:
            hooded(p, a,
                   {character, rgb(230, 90, 110), rgb(250, 220, 80), QPointF(0.28, 0.2), 0.07});
            break;
        case RainCharacter::girlHood2:
            // Coat and arm share column 19, so they join without a gap.
            hooded(p, a,
                   {character, rgb(170, 130, 220), rgb(240, 110, 150), QPointF(0.17, 0.19), 0.075,
                    19, 19});
            break;
        }
    });
}

} // namespace nimbrel::CharacterArt
