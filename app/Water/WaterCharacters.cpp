#include "app/Water/WaterCharacters.h"

#include "app/Water/WaterViewLogic.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace nimbrel::WaterCharacters {

namespace {

// Every line is this many points wide, whatever the frame's size.
constexpr double kLineWidth = 1.7;

QPainterPath girlBody() {
    QPainterPath p;
    // Head in profile, facing left, with a ponytail.
    p.addEllipse(QPointF(480, 205), 100, 108);
    p.moveTo(392, 160);
    p.cubicTo(420, 80, 540, 60, 585, 150);
    p.cubicTo(640, 170, 700, 250, 660, 345);
    p.moveTo(585, 150);
    p.cubicTo(610, 210, 600, 260, 570, 300);
    p.addEllipse(QPointF(425, 200), 9, 9); // eye
    p.moveTo(392, 250);
    p.quadTo(405, 262, 420, 255); // lips
    // Neck and dress.
    p.moveTo(470, 312);
    p.lineTo(470, 350);
    p.moveTo(500, 312);
    p.lineTo(500, 350);
    p.moveTo(400, 380);
    p.quadTo(485, 340, 570, 380);
    p.lineTo(650, 720);
    p.quadTo(485, 760, 320, 720);
    p.closeSubpath();
    p.moveTo(400, 380);
    p.lineTo(320, 720);
    // Legs and shoes.
    p.moveTo(430, 740);
    p.lineTo(425, 860);
    p.lineTo(385, 868);
    p.moveTo(545, 740);
    p.lineTo(550, 860);
    p.lineTo(590, 868);
    // The arm that rests, and the drinking arm's upper half down to the elbow.
    p.moveTo(570, 390);
    p.quadTo(640, 500, 610, 600);
    p.moveTo(405, 395);
    p.quadTo(260, 420, 119, 486);
    return p;
}

QPainterPath girlArm() {
    QPainterPath p;
    // Forearm from the elbow up to the hand that holds the glass.
    p.moveTo(119, 486);
    p.quadTo(170, 420, 235, 318);
    p.addEllipse(QPointF(245, 300), 24, 24);
    // A tumbler tipped toward her lips, with its water line.
    p.moveTo(210, 170);
    p.lineTo(330, 180);
    p.lineTo(300, 320);
    p.lineTo(225, 314);
    p.closeSubpath();
    p.moveTo(222, 230);
    p.quadTo(270, 222, 318, 238);
    return p;
}

QPainterPath boyBody() {
    QPainterPath p;
    // Head facing left, short hair, ear.
    p.addEllipse(QPointF(165, 95), 62, 66);
    p.moveTo(103, 88);
    p.cubicTo(110, 20, 215, 10, 228, 80);
    p.moveTo(150, 45);
    p.quadTo(170, 60, 200, 50);
    p.addEllipse(QPointF(195, 100), 10, 14); // ear
    p.addEllipse(QPointF(130, 92), 6, 6);    // eye
    // Neck, shirt, trousers, shoes.
    p.moveTo(160, 160);
    p.lineTo(160, 180);
    p.moveTo(105, 195);
    p.quadTo(165, 172, 235, 195);
    p.lineTo(230, 345);
    p.lineTo(112, 345);
    p.closeSubpath();
    p.moveTo(112, 345);
    p.lineTo(118, 525);
    p.lineTo(165, 525);
    p.lineTo(172, 380);
    p.lineTo(180, 525);
    p.lineTo(228, 525);
    p.lineTo(230, 345);
    p.moveTo(118, 525);
    p.quadTo(90, 545, 112, 548);
    p.lineTo(165, 548);
    p.moveTo(228, 525);
    p.quadTo(260, 545, 235, 548);
    p.lineTo(180, 548);
    // The arm that hangs.
    p.moveTo(110, 205);
    p.quadTo(80, 280, 95, 340);
    return p;
}

QPainterPath boyArm() {
    QPainterPath p;
    // From the shoulder down to the elbow bend and up to the mouth, with a bottle.
    p.moveTo(209, 190);
    p.quadTo(262, 240, 248, 285);
    p.quadTo(200, 230, 150, 168);
    p.addEllipse(QPointF(145, 160), 14, 14);
    p.moveTo(98, 108);
    p.lineTo(118, 96);
    p.lineTo(130, 116);
    p.quadTo(175, 130, 180, 170);
    p.lineTo(150, 190);
    p.quadTo(118, 170, 112, 126);
    p.closeSubpath();
    return p;
}

QPainterPath shark() {
    QPainterPath p;
    // Body from the snout round the back to the tail and back along the belly.
    p.moveTo(40, 285);
    p.cubicTo(80, 190, 260, 160, 470, 255);
    p.lineTo(565, 160);
    p.quadTo(545, 265, 560, 300);
    p.quadTo(575, 350, 570, 400);
    p.lineTo(470, 305);
    p.cubicTo(330, 370, 130, 370, 40, 285);
    p.closeSubpath();
    // Fins.
    p.moveTo(250, 195);
    p.quadTo(275, 110, 320, 55);
    p.quadTo(320, 140, 345, 200);
    p.moveTo(230, 338);
    p.quadTo(240, 410, 275, 440);
    p.quadTo(285, 390, 310, 345);
    // Eye, smile and gills.
    p.addEllipse(QPointF(125, 245), 13, 13);
    p.moveTo(70, 300);
    p.quadTo(115, 325, 165, 300);
    for (int i = 0; i < 3; ++i) {
        const double x = 195 + i * 22;
        p.moveTo(x, 250);
        p.quadTo(x - 14, 285, x, 320);
    }
    // The water it swims in.
    p.moveTo(20, 490);
    for (int i = 0; i < 8; ++i)
        p.quadTo(55 + i * 70, 460, 90 + i * 70, 490);
    return p;
}

void strokeLines(QPainter& painter, const QPainterPath& path, const QColor& tint, double scale) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(tint, kLineWidth / std::max(scale, 1e-6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

} // namespace

QSizeF canvasSize(Character c) {
    switch (c) {
    case Character::girl:
        return {917, 917};
    case Character::boy:
        return {348, 560};
    case Character::shark:
        return {600, 534};
    }
    return {1, 1};
}

QPointF elbow(Character c) {
    switch (c) {
    case Character::girl:
        return {0.13, 0.53};
    case Character::boy:
        return {0.6, 0.34};
    case Character::shark:
        return {};
    }
    return {};
}

QRectF fittedRect(Character c, const QRectF& frame) {
    const QSizeF canvas = canvasSize(c);
    const QSizeF fitted = canvas.scaled(frame.size(), Qt::KeepAspectRatio);
    return {frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
            fitted.width(), fitted.height()};
}

void paint(QPainter& painter, Character c, const QRectF& frame, const QColor& tint, double t) {
    const QRectF fit = fittedRect(c, frame);
    if (fit.isEmpty())
        return;
    const QSizeF canvas = canvasSize(c);
    const double scale = fit.width() / canvas.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(fit.topLeft());
    if (c == Character::shark) {
        const WaterViewLogic::Bob bob = WaterViewLogic::sharkBob(t);
        painter.translate(fit.width() / 2, fit.height() / 2 + bob.dy);
        painter.rotate(bob.angle);
        painter.translate(-fit.width() / 2, -fit.height() / 2);
        painter.scale(scale, scale);
        strokeLines(painter, shark(), tint, scale);
        painter.restore();
        return;
    }
    const bool girl = c == Character::girl;
    painter.scale(scale, scale);
    strokeLines(painter, girl ? girlBody() : boyBody(), tint, scale);
    const QPointF pivot(elbow(c).x() * canvas.width(), elbow(c).y() * canvas.height());
    painter.translate(pivot);
    painter.rotate(girl ? WaterViewLogic::girlArmAngle(t) : WaterViewLogic::boyArmAngle(t));
    painter.translate(-pivot);
    strokeLines(painter, girl ? girlArm() : boyArm(), tint, scale);
    painter.restore();
}

} // namespace nimbrel::WaterCharacters
