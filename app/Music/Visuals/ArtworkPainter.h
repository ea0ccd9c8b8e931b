#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

class QPainter;

// The drawn artwork: the placeholder record or flat card, the title bent along an arc,
// the vinyl disc, and an image cropped to fill a square. Every figure is a fraction of the
// side `size`, so the drawing scales; the painter's origin is the square's top left.
namespace nimbrel::ArtworkPainter {

// The placeholder: the round look (a record with a coloured label and the title on an arc)
// or the flat look (a dark card with the title in a script face).
void paintDefaultArtwork(QPainter& p, double size, const QString& label, bool curved);
void paintCurvedTitle(QPainter& p, double size, const QString& text);
// The whole vinyl disc: the image (or the round placeholder) clipped to a circle, grooves,
// centre, spindle and rim.
void paintVinylDisc(QPainter& p, double size, const QImage& image, const QString& title,
                    bool fullArt);
// `image` scaled to fill a size × size square and cropped to it, centred.
void paintFilled(QPainter& p, double size, const QImage& image);
// The vinyl disc drawn once into a bitmap at `scale` device pixels per point.
QImage renderVinylDisc(double size, double scale, const QImage& image, const QString& title,
                       bool fullArt);

} // namespace nimbrel::ArtworkPainter
