#pragma once

// The drawing kit of the characters' pictures. Every length is a fraction of the picture's
// height: a picture of aspect a spans x from 0 to a and y from 0 (top) to 1 (bottom).
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>

#include <functional>

class QPainter;

namespace nimbrel::CharacterArtKit {

QColor rgb(int r, int g, int b, int a = 255);
QColor skinTone();
QColor outline();

// A transparent picture of `height` pixels and aspect `aspect`, its painter scaled to
// picture units, handed to `draw`.
QImage picture(double aspect, int height, const std::function<void(QPainter&)>& draw);

enum class Hat { none, beanie, hood, bobble };
enum class Arms { down, up, mouth, hug, hold };

struct Kid {
    double cx = 0.5;
    double headTop = 0.3;
    double bottom = 0.985;
    double shoulders = 0.2;
    QColor coat = rgb(70, 130, 200);
    QColor trousers = rgb(60, 70, 90);
    QColor boots = rgb(200, 60, 50);
    QColor hair = rgb(80, 50, 35);
    QColor hatColor = rgb(230, 80, 80);
    QColor scarfColor = rgb(240, 200, 60);
    QColor scarfStripe = rgb(160, 40, 40);
    QColor mitten = rgb(230, 80, 80);
    Hat hat = Hat::none;
    bool scarf = false;
    bool plaid = false;
    bool furTrim = false;
    bool pigtails = false;
    bool skirt = false;
    bool shiver = false;
    bool backpack = false;
    QColor backpackColor = rgb(150, 95, 55);
    Arms arms = Arms::down;
    QPointF hand; // where the holding hand is (Arms::hold)
    bool closedEyes = false;
};
void drawKid(QPainter& p, const Kid& kid);

struct Umbrella {
    double cx = 0.5;
    double halfW = 0.4;
    double apex = 0.05;
    double edge = 0.35;
    QColor canopy = rgb(220, 60, 60);
    QColor stripe = rgb(250, 240, 235);
    int gores = 8;
    bool stripes = true;
    bool dots = false;
    bool leaf = false;
    double shaftBottom = 0.7;
};
// The shaft and hook, drawn before the figure that holds them.
void drawUmbrellaShaft(QPainter& p, const Umbrella& umbrella);
// The canopy, drawn last. It never rises above its parabola (apex + (edge − apex)·u²),
// which is what rain lands on.
void drawUmbrellaCanopy(QPainter& p, const Umbrella& umbrella);

void drawFace(QPainter& p, QPointF centre, double r, bool closedEyes = false);

// A figure whose top follows `samples` (29 columns over extent·aspect) down to `hem`,
// using columns first … last.
QPainterPath silhouette(const QList<double>& samples, double extent, double aspect, double hem,
                        int first = 0, int last = 28);
// The band of columns first … last, `thickness` deep under the outline (an outstretched
// arm).
QPainterPath silhouetteBand(const QList<double>& samples, double extent, double aspect,
                            double thickness, int first, int last);
double sampleX(int column, double extent, double aspect);

} // namespace nimbrel::CharacterArtKit
