// The winter children, drawn by us. Their shields come from the pictures themselves (the
// measured top profile), so a hat, a raised arm or a snowman catches the flakes.
#include "app/Weather/Characters/CharacterArtKit.h"
#include "app/Weather/Characters/CharacterAssets.h"
#include "app/Weather/Characters/Characters.h"

#include <QPainter>

namespace nimbrel::CharacterArt {

using namespace CharacterArtKit;

namespace {

// The stance and clothes the children share; drawWinter overrides single fields before drawKid
// gets the result.
Kid winterKid(double a) {
    Kid k;
    k.cx = a / 2;
    k.headTop = 0.08;
    // Narrow pictures limit the shoulders: an aspect of 282 / 600 = 0.47 gives 0.62 * 0.47 = 0.29,
    // while from about 0.55 upwards the cap of 0.34 holds.
    k.shoulders = std::min(0.34, 0.62 * a);
    k.trousers = rgb(70, 75, 100);
    k.boots = rgb(120, 80, 55);
    k.hat = Hat::bobble;
    return k;
}

void snowman(QPainter& p, QPointF base, double size) {
    const QColor snow = rgb(245, 248, 252);
    p.setPen(QPen(outline(), 0.006));
    p.setBrush(snow);
    // From the bottom up, so each ball covers the top edge of the one below. They span 0.05 to
    // 1.05, 0.99 to 1.71 and 1.69 to 2.21 sizes above base, and these small overlaps leave no
    // gaps.
    p.drawEllipse(QPointF(base.x(), base.y() - size * 0.55), size * 0.55, size * 0.5);
    p.drawEllipse(QPointF(base.x(), base.y() - size * 1.35), size * 0.38, size * 0.36);
    const QPointF head(base.x(), base.y() - size * 1.95);
    p.drawEllipse(head, size * 0.27, size * 0.26);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(40, 40, 45));
    p.drawEllipse(QPointF(head.x() - size * 0.09, head.y() - size * 0.04), size * 0.03,
                  size * 0.03);
    p.drawEllipse(QPointF(head.x() + size * 0.09, head.y() - size * 0.04), size * 0.03,
                  size * 0.03);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(base.x(), base.y() - size * (1.2 + 0.15 * i)), size * 0.03,
                      size * 0.03);
    QPolygonF nose;
    nose << QPointF(head.x(), head.y() + size * 0.02)
         << QPointF(head.x() + size * 0.22, head.y() + size * 0.06)
         << QPointF(head.x(), head.y() + size * 0.1);
    p.setBrush(rgb(245, 140, 40));
    p.drawPolygon(nose);
    // A bucket hat.
    p.setPen(QPen(outline(), 0.006));
    p.setBrush(rgb(200, 70, 60));
    // The hat's lower edge is 0.22 sizes above the head's centre and the head ends at 0.26, so the
    // hat sits over the crown instead of floating.
    p.drawRect(QRectF(head.x() - size * 0.18, head.y() - size * 0.48, size * 0.36, size * 0.26));
}

void breath(QPainter& p, QPointF at) {
    p.setPen(Qt::NoPen);
    // Faint: the mist must not count as part of the figure's outline.
    p.setBrush(rgb(255, 255, 255, 34));
    p.drawEllipse(at, 0.05, 0.035);
    p.drawEllipse(at + QPointF(0.05, -0.03), 0.04, 0.03);
}

} // namespace

QImage drawWinter(WinterCharacter character, int height) {
    const double a = Characters::aspect(character);
    return CharacterArtKit::picture(a, height, [&](QPainter& p) {
        Kid k = winterKid(a);
        switch (character) {
        case WinterCharacter::kid2: // backpack
            k.coat = rgb(40, 150, 160);
            k.hatColor = rgb(60, 90, 200);
            k.mitten = rgb(60, 90, 200);
            k.backpack = true;
            // 0.56 instead of half puts the child about 0.027 right of the middle, at 0.248 in a
            // width of 0.443, which leaves more room on the left.
            k.cx = a * 0.56;
            k.shoulders = 0.26;
            break;
        case WinterCharacter::kid3: // pink scarf
            k.coat = rgb(50, 60, 110);
            k.hatColor = rgb(245, 245, 250);
            k.scarf = true;
            k.scarfColor = rgb(245, 130, 175);
            k.mitten = rgb(245, 130, 175);
            break;
        case WinterCharacter::kid4: // yellow coat
            k.coat = rgb(250, 205, 45);
            // A hood replaces the bobble hat from winterKid, so no hatColor is set here; the same
            // goes for kid8.
            k.hat = Hat::hood;
            k.furTrim = true;
            k.mitten = rgb(200, 70, 60);
            break;
        case WinterCharacter::kid5: // shivering
            k.coat = rgb(120, 145, 175);
            k.hatColor = rgb(150, 170, 200);
            k.arms = Arms::hug;
            k.shiver = true;
            k.shoulders = 0.3;
            k.mitten = rgb(150, 170, 200);
            break;
        case WinterCharacter::kid6: // yellow scarf
            k.coat = rgb(205, 55, 55);
            k.hatColor = rgb(80, 80, 90);
            k.scarf = true;
            k.scarfColor = rgb(250, 210, 50);
            k.mitten = rgb(250, 210, 50);
            break;
        case WinterCharacter::kid7: // plaid scarf
            k.coat = rgb(130, 90, 60);
            k.hatColor = rgb(60, 120, 70);
            k.hat = Hat::beanie;
            k.scarf = true;
            k.plaid = true;
            k.scarfColor = rgb(200, 50, 50);
            k.scarfStripe = rgb(30, 90, 50);
            k.mitten = rgb(60, 120, 70);
            break;
        case WinterCharacter::kid8: // snug
            k.coat = rgb(110, 90, 180);
            k.hat = Hat::hood;
            k.furTrim = true;
            k.arms = Arms::hug;
            k.mitten = rgb(240, 240, 245);
            k.closedEyes = true;
            break;
        case WinterCharacter::kid9: // cheering
            k.coat = rgb(60, 170, 90);
            k.hatColor = rgb(240, 90, 60);
            k.arms = Arms::up;
            // Twice the usual distance from the top, which leaves room above the head for the
            // raised arms.
            k.headTop = 0.16;
            k.shoulders = 0.3;
            k.mitten = rgb(240, 90, 60);
            break;
        case WinterCharacter::kid10: // warming hands with breath
            k.coat = rgb(90, 120, 190);
            k.hatColor = rgb(240, 240, 245);
            k.arms = Arms::mouth;
            k.scarf = true;
            k.scarfColor = rgb(120, 200, 220);
            k.mitten = rgb(230, 90, 90);
            break;
        case WinterCharacter::kid11: // building a snowman
            k.coat = rgb(235, 120, 50);
            k.hatColor = rgb(60, 110, 200);
            // Child and snowman share a width of 0.92: the child's centre is at about 0.258, the
            // snowman's at 0.74 * 0.92 = 0.681.
            k.cx = a * 0.28;
            k.shoulders = 0.3;
            k.mitten = rgb(60, 110, 200);
            break;
        }
        // Before the child, so that the child is in front where the two overlap.
        if (character == WinterCharacter::kid11)
            snowman(p, QPointF(a * 0.74, 0.985), 0.3);
        drawKid(p, k);
        // After the child, so that the mist lies over the figure instead of behind it; it follows
        // the child's final cx.
        if (character == WinterCharacter::kid10)
            breath(p, QPointF(k.cx + 0.1, 0.3));
    });
}

} // namespace nimbrel::CharacterArt
