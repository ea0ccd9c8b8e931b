/*
 * Paints an underwater scene in layers: a smooth gradient, a still seabed, swaying kelp and rising
 * bubbles. The seabed and kelp are made of square cells from a grid derived from the size alone,
 * while the gradient and bubbles use plain coordinates. Both cell layers compute the same grid and
 * dune line, so kelp roots meet the sand only when both get the same size. Movement is a pure
 * function of the time passed in, with nothing stored between frames.
 */
#include "app/Aquarium/AquariumWater.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nimbrel::AquariumWater {

namespace {

QColor rgb(double r, double g, double b, double a = 1.0) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// Fills cells of one grid, skipping those outside it.
class Cells {
public:
    // Keeps references to the painter and the grid, so both must outlive this object. The bounds
    // test in fill lets the props below be drawn partly off the edge without clipping of their
    // own.
    Cells(QPainter& painter, const Grid& g) : m_painter(painter), m_g(g) {}
    void fill(int x, int y, const QColor& colour) const {
        if (x < 0 || y < 0 || x >= m_g.cols || y >= m_g.rows)
            return;
        m_painter.fillRect(QRect(x * m_g.px, y * m_g.px, m_g.px, m_g.px), colour);
    }

private:
    QPainter& m_painter;
    const Grid& m_g;
};

int roundAway(double v) {
    return int(std::round(v));
}

// Opacity falls with depth, from 0.097 in the top row to nearly 0.02 at the base line. The sine
// threshold leaves stripes about 9 cells wide repeating every 48 or so, and the 0.35 factor slants
// them to the left going down. Division by baseLine relies on the hasSeabed test, which leaves it
// at least 3.
void lightShafts(const Cells& c, const Grid& g) {
    for (int y = 0; y < g.baseLine; ++y) {
        const double o = std::max(0.0, 0.11 - 0.11 * y / g.baseLine) * 0.7 + 0.02;
        const QColor white = rgb(1, 1, 1, o);
        for (int x = 0; x < g.cols; ++x)
            if (y < sandTop(x, g.baseLine) && std::sin((0.35 * y + x) * 0.13) > 0.82)
                c.fill(x, y, white);
    }
}

// Draws a hill silhouette that grows towards the sides: d is 0 in the middle and 1 at the left
// edge. With scale 7 and spread 2, peaks reach up to 7 cells in the middle and 21 at the edge.
// Columns run down to the flat base line, and the sand painted later covers their feet where a
// dune rises above it.
void ridge(const Cells& c, const Grid& g, const QColor& colour, double scale, double spread,
           double freq, double phase) {
    const double mid = g.cols * 0.5;
    for (int x = 0; x < g.cols; ++x) {
        const double d = std::abs(x - mid) / mid;
        const int height =
            int(scale * (1 + spread * d * d) * (0.5 * std::sin(freq * x + phase) + 0.5));
        for (int y = std::max(0, g.baseLine - height); y < g.baseLine; ++y)
            c.fill(x, y, colour);
    }
}

void ruins(const Cells& c, const Grid& g) {
    // At 48 rows a third is 16, so the two cases meet without a jump in height.
    const int hp = g.rows < 48 ? 16 : g.rows / 3;
    const int top = g.baseLine - hp;
    const int mid = g.cols / 2;
    const QColor lit = rgb(0.96, 0.72, 0.56, 0.5);
    const QColor dark = rgb(0.7, 0.4, 0.38, 0.55);
    const QColor stone = rgb(0.88, 0.56, 0.46, 0.55);
    // Each offset is the left side of a column three cells wide, lit on its first cell. The slab
    // drawn afterwards spans mid - 8 to mid + 17, so the leftmost column stands clear of it.
    for (int o : {-14, -6, 6, 14})
        for (int k = 0; k < 3; ++k)
            for (int y = std::max(top, 0); y < g.baseLine; ++y)
                c.fill(mid + o + k, y, k == 0 ? lit : (y % 6 == 0 ? dark : stone));
    for (int x = mid - 8; x <= mid + 17; ++x) {
        c.fill(x, top, dark);
        c.fill(x, top - 1, stone);
        c.fill(x, top - 2, stone);
    }
}

void sandFloor(const Cells& c, const Grid& g) {
    for (int x = 0; x < g.cols; ++x) {
        const int top = sandTop(x, g.baseLine);
        if (top >= g.rows)
            continue;
        // On a low grid the dune can start above the first row. Painting then begins at 0, but
        // sandColour still gets the true top so that depth shading is unchanged.
        for (int y = std::max(top, 0); y < g.rows; ++y)
            c.fill(x, y, sandColour(x, y, top, g.rows));
    }
}

// heightAt receives the index within the group, not the grid column, so a group keeps its outline
// wherever x0 puts it. Heights below 4, including negative ones from the sine sums, become 3. The
// top two rows use the crest colour, and the body reaches two rows into the sand so that no gap
// shows.
void rocks(const Cells& c, const Grid& g, int x0, int count, const auto& heightAt,
           const QColor& body, const QColor& crest) {
    for (int i = 0; i < count; ++i) {
        const int x = x0 + i;
        if (x >= g.cols)
            break;
        int l = int(heightAt(i));
        if (l < 4)
            l = 3;
        const int top = sandTop(x, g.baseLine);
        const int start = top - l;
        for (int y = std::max(0, start); y < std::min(top + 2, g.rows); ++y)
            c.fill(x, y, y > start + 1 ? body : crest);
    }
}

// Scatters dabs of two or three cells rather than whole stalks. For i = 0 with scale 8.4 and lift
// 2 the height is 8 + 2 = 10, so the dab sits 10 rows above the sand line, with palette entries 0,
// 2 and 4. The i % 4 term staggers neighbours.
void coral(const Cells& c, const Grid& g, int x0, int count, double sway, double scale, int lift) {
    static const QColor palette[] = {rgb(0.78, 0.34, 0.86), rgb(0.4, 0.55, 0.94),
                                     rgb(0.98, 0.8, 0.3),   rgb(0.96, 0.42, 0.56),
                                     rgb(0.4, 0.84, 0.56),  rgb(0.96, 0.55, 0.32)};
    for (int i = 0; i < count; ++i) {
        const int x = x0 + int(sway * std::sin(1.27 * i));
        const int height = int(std::abs(std::cos(0.7 * i)) * scale) + lift;
        const int a = sandTop(x, g.baseLine) - height - (i % 4);
        c.fill(x, a, palette[i % 6]);
        c.fill(x, a + 1, palette[(i + 2) % 6]);
        if (i % 3 == 0)
            c.fill(x, a - 1, palette[(i + 4) % 6]);
    }
}

void chest(const Cells& c, const Grid& g) {
    const int cx = int(0.3 * g.cols);
    int width = 14, height = 10;
    // The sizes join smoothly: 98 / 7 is 14 and 110 / 11 is 10, the same as the fixed values for
    // smaller grids.
    if (g.cols >= 98) {
        width = g.cols / 7;
        height = g.cols > 109 ? g.cols / 11 : 10;
    }
    const int half = width / 2;
    const int left = cx - half;
    // The added 2 sinks the bottom two rows below the sand line at the chest's centre.
    const int top = sandTop(cx, g.baseLine) - height + 2;
    const int band = height / 3;
    const QColor gold = rgb(0.92, 0.74, 0.28), shine = rgb(1.0, 0.88, 0.4);
    const QColor outline = rgb(0.3, 0.16, 0.06), wood = rgb(0.46, 0.27, 0.12);
    for (int r = 0; r < height; ++r)
        for (int k = 0; k < width; ++k) {
            QColor colour = wood;
            // The order of the tests decides overlaps: the two-cell vertical strap wins over the
            // horizontal band, and both win over the outline. At height 10 the band is row 3 and
            // the bright clasp is row 4.
            if (k == half || k == half - 1)
                colour = r == band + 1 ? shine : gold;
            else if (r == band)
                colour = gold;
            else if (k == 0 || k == width - 1 || r == 0 || r == height - 1)
                colour = outline;
            c.fill(left + k, top + r, colour);
        }
}

void bottle(const Cells& c, const Grid& g) {
    const int cx = int(0.17 * g.cols);
    const int length = g.cols < 96 ? 16 : g.cols / 6;
    const int left = cx - length / 2;
    const int height = g.cols < 113 ? 7 : g.cols / 16;
    const int top = sandTop(cx, g.baseLine) - height;
    const QColor glass = rgb(0.55, 0.8, 0.78, 0.78), highlight = rgb(0.82, 0.96, 0.92, 0.85);
    const QColor cork = rgb(0.7, 0.5, 0.28);
    for (int r = 0; r < height; ++r)
        for (int i = 0; i < length; ++i) {
            // Trims two cells from both corners of the closed left end to round it. The right end
            // gets a neck column one row shorter at top and bottom, then two cork cells.
            if (i <= 1 && (r == 0 || r == height - 1))
                continue;
            c.fill(left + i, top + r, r == 0 ? highlight : glass);
        }
    for (int r = 1; r <= height - 2; ++r)
        c.fill(left + length, top + r, glass);
    c.fill(left + length + 1, top + height / 2, cork);
    c.fill(left + length + 2, top + height / 2, cork);
}

void clam(const Cells& c, const Grid& g) {
    const int cx = int(0.1 * g.cols), s = sandTop(cx, g.baseLine);
    for (int dx = -4; dx <= 4; ++dx) {
        // Integer division shapes the dome: hc is 3 for dx 0 and 1, 2 for dx 2 and 3, and 1 at dx
        // 4. The two cells filled after the loop overwrite the shell, so they must come last.
        const int hc = 3 - std::abs(dx) / 2;
        for (int k = 0; k <= hc; ++k)
            c.fill(cx + dx, s - 1 - k, k == hc ? rgb(0.86, 0.72, 0.98) : rgb(0.66, 0.45, 0.86));
    }
    c.fill(cx, s - 2, Qt::white);
    c.fill(cx, s - 3, rgb(0.8, 0.95, 1.0));
}

void crab(const Cells& c, const Grid& g) {
    const int cx = int(0.52 * g.cols), s = sandTop(cx, g.baseLine);
    const QColor light = rgb(0.98, 0.46, 0.42), dark = rgb(0.86, 0.26, 0.3);
    for (int dx = -4; dx <= 4; ++dx) {
        c.fill(cx + dx, s - 2, light);
        c.fill(cx + dx, s - 3, dark);
    }
    c.fill(cx - 5, s - 3, dark);
    c.fill(cx - 6, s - 3, dark);
    c.fill(cx - 6, s - 4, light);
    c.fill(cx + 5, s - 3, dark);
    c.fill(cx + 6, s - 3, dark);
    c.fill(cx + 6, s - 4, light);
    c.fill(cx - 5, s - 1, dark);
    c.fill(cx + 5, s - 1, dark);
    c.fill(cx - 2, s - 4, Qt::white);
    c.fill(cx + 2, s - 4, Qt::white);
}

void starfish(const Cells& c, const Grid& g) {
    // The entry at index 3, the origin, is the centre and gets the lighter colour; reordering this
    // list moves that highlight.
    static const QPoint cells[] = {{0, -3}, {0, -2}, {0, -1}, {0, 0}, {0, 1},  {-1, -1}, {-2, 0},
                                   {-3, 1}, {1, -1}, {2, 0},  {3, 1}, {-1, 1}, {1, 1}};
    const int x0 = int(0.64 * g.cols), y0 = sandTop(x0, g.baseLine) - 1;
    for (std::size_t i = 0; i < std::size(cells); ++i)
        c.fill(x0 + cells[i].x(), y0 + cells[i].y(),
               i == 3 ? rgb(1.0, 0.72, 0.42) : rgb(0.98, 0.55, 0.25));
}

} // namespace

Grid grid(QSizeF size) {
    Grid g;
    g.px = std::max(int(std::floor(std::min(size.width(), size.height()) / 88.0)), 2);
    g.cols = int(std::ceil(size.width() / g.px));
    g.rows = int(std::ceil(size.height() / g.px));
    int sandRows = int(g.rows * 0.4);
    if (sandRows < 15)
        sandRows = 14;
    g.baseLine = g.rows - sandRows;
    return g;
}

bool hasSeabed(const Grid& g) {
    return g.cols >= 13 && g.rows >= 17;
}

// Two sines of different wavelength make the dunes. Their sum lies between -3 and 15, so the sand
// starts from 14 rows above the base line, where the maximum caps it, to 3 rows below. At x = 0
// the sum is about 8.5, which gives baseLine - 9.
int sandTop(int x, int baseLine) {
    const double h = 6 * std::sin(0.035 * x) + 6 + 3 * std::sin(0.09 * x + 1);
    return std::max(baseLine - roundAway(h), baseLine - 14);
}

int sandHash(std::int64_t x, std::int64_t y) {
    // Unsigned arithmetic wraps the same as two's-complement 64-bit products.
    const std::uint64_t v =
        ((std::uint64_t(y) * 19349663u) ^ (std::uint64_t(x) * 73856093u)) * 73244475u;
    // Folds higher bits into the lower ones before the cut to 32 bits, so they too affect the
    // remainder.
    const auto w = std::uint32_t(v ^ (v >> 16));
    return int(w % 1000u);
}

// Blends from a light tone at the surface to a darker one at the bottom, then adds ripples, grain
// and edge shading. The caller must pass y at or below top for the depth terms to make sense.
QColor sandColour(int x, int y, int top, int rows) {
    const int n = rows - top;
    const double den = n >= 2 ? n : 1;
    const int d = y - top;
    const double t = d / den;
    double wave =
        0.1 * (0.6 * std::sin(0.02 * y + 0.028 * x) + 0.4 * std::sin(-0.035 * y + 0.07 * x + 2));
    if (std::sin(0.45 * y + 0.25 * x) > 0.86)
        wave += 0.05;
    double r = 1.0 + t * (0.92 - 1.0) + wave;
    double gr = 0.84 + t * (0.55 - 0.84) + 1.05 * wave;
    double b = 0.58 + t * (0.32 - 0.58) + 0.85 * wave;
    // Grain values 901 to 999 brighten a cell and 0 to 99 darken it, so roughly a fifth of the
    // cells are speckled.
    const double s = sandHash(x, y) / 1000.0;
    if (s > 0.9) {
        r += 0.07, gr += 0.08, b += 0.04;
    } else if (s < 0.1) {
        r -= 0.09, gr -= 0.1, b -= 0.05;
    }
    if (d <= 2) {
        // The surface highlight fades over three rows: 0.08, about 0.053, then about 0.027.
        const double lift = (3 - d) / 3.0 * 0.08;
        r += lift, gr += lift, b += 0.8 * lift;
    }
    if (y >= rows - 2) {
        r -= 0.05, gr -= 0.06, b -= 0.03;
    }
    // The additions can push a channel past 1, for instance red at the surface, and
    // QColor::fromRgbF expects 0 to 1.
    return rgb(std::clamp(r, 0.0, 1.0), std::clamp(gr, 0.0, 1.0), std::clamp(b, 0.0, 1.0));
}

QList<QColor> gradientStops() {
    return {rgb(1.0, 0.88, 0.4), rgb(1.0, 0.66, 0.24), rgb(0.98, 0.46, 0.32), rgb(0.9, 0.34, 0.44)};
}

void paintGradient(QPainter& painter, QSizeF size) {
    QLinearGradient gradient(0, 0, 0, size.height());
    const QList<QColor> stops = gradientStops();
    // Spaces the stops evenly, at 0, 1/3, 2/3 and 1 for four colours. The divisor needs a list of
    // at least two.
    for (int i = 0; i < stops.size(); ++i)
        gradient.setColorAt(double(i) / (stops.size() - 1), stops[i]);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

void paintStatic(QPainter& painter, QSizeF size) {
    const Grid g = grid(size);
    if (!hasSeabed(g))
        return;
    const Cells c(painter, g);
    // Order is depth: the ridges and ruins come before the sand, which hides their feet, and the
    // props come after it so that they lie on top.
    lightShafts(c, g);
    ridge(c, g, rgb(0.8, 0.34, 0.38, 0.3), 7, 2, 0.06, 0);
    ridge(c, g, rgb(0.56, 0.2, 0.3, 0.46), 11, 2.6, 0.04, 2);
    ruins(c, g);
    sandFloor(c, g);
    rocks(
        c, g, 0, g.cols < 84 ? 12 : g.cols / 7,
        [](int x) { return 8 * std::sin(0.4 * x) + 8 + 4 * std::sin(0.13 * x + 1); },
        rgb(0.52, 0.18, 0.24), rgb(0.66, 0.27, 0.28));
    rocks(
        c, g, int(0.8 * g.cols), g.cols < 70 ? 14 : g.cols / 5,
        [](int i) { return 6 * std::sin(0.35 * i + 1) + 5 + 3 * std::sin(0.12 * i); },
        rgb(0.62, 0.5, 0.76), rgb(0.78, 0.68, 0.9));
    coral(c, g, int(0.83 * g.cols), 46, 12, 8.399999999999999, 2);
    coral(c, g, int(0.04 * g.cols), 10, 5, 3.5, 1);
    chest(c, g);
    bottle(c, g);
    clam(c, g);
    crab(c, g);
    starfish(c, g);
}

void paintKelp(QPainter& painter, QSizeF size, double t) {
    const Grid g = grid(size);
    if (!hasSeabed(g))
        return;
    struct Stalk {
        double x;
        int height;
        double phase;
        bool dark;
    };
    static const Stalk stalks[] = {{0.4, 14, 0.0, false}, {0.47, 9, 1.4, true},
                                   {0.6, 12, 2.2, false}, {0.72, 10, 0.7, true},
                                   {0.9, 15, 3.1, false}, {0.33, 8, 2.6, true}};
    const Cells c(painter, g);
    const double tt = 0.8 * t;
    for (const Stalk& stalk : stalks) {
        const int x = int(stalk.x * (g.cols - 1));
        const int root = sandTop(x, g.baseLine);
        const QColor body = stalk.dark ? rgb(0.1, 0.46, 0.22) : rgb(0.2, 0.66, 0.3);
        const QColor highlight = stalk.dark ? rgb(0.14, 0.56, 0.28) : rgb(0.34, 0.82, 0.42);
        const double s = std::sin(stalk.phase + tt);
        const double den = stalk.height < 3 ? 1 : stalk.height - 1;
        for (int k = 0; k < stalk.height; ++k) {
            // The shift grows with height, so the root stays fixed and the tip moves up to 4 cells
            // either way. In a stalk of 9, the middle cell k = 4 moves 2 cells when s is 1. One
            // sway takes about 7.9 seconds.
            const int X = x + roundAway(k / den * s * 4);
            const int y = root - 1 - k;
            c.fill(X, y, k % 2 == 1 ? highlight : body);
            c.fill(X - 1, y, body);
            if (k % 3 == 1)
                c.fill(X + 1, y, highlight);
        }
    }
}

QList<Bubble> bubbles(QSizeF size, double t) {
    QList<Bubble> out;
    out.reserve(kBubbleCount);
    for (int i = 0; i < kBubbleCount; ++i) {
        // The phase p runs from 0 to 1 and wraps, which sends the bubble from 90 percent of the
        // height up to 8 percent and then back down at once. Bubble 0 takes 20 seconds and bubble
        // 6 about 7.8. The formula expects t not to be negative, since fmod keeps the sign.
        const double p = std::fmod(0.33 * i + (0.013 * i + 0.05) * t, 1.0);
        const double x = size.width() * (0.12 * i + 0.1) + 6 * std::sin(0.7 * t + i);
        const double y = size.height() * (0.9 - 0.82 * p);
        out.append({QPointF(x, y), double((i % 3) * 2 + 3)});
    }
    return out;
}

void paintBubbles(QPainter& painter, QSizeF size, double t) {
    // Saving and restoring keeps antialiasing, pen and brush from leaking into what the caller
    // draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(1, 1, 1, 0.2));
    for (const Bubble& b : bubbles(size, t))
        painter.drawEllipse(b.centre, b.diameter / 2, b.diameter / 2);
    painter.restore();
}

void paint(QPainter& painter, QSizeF size, double t) {
    paintGradient(painter, size);
    paintStatic(painter, size);
    paintKelp(painter, size, t);
    paintBubbles(painter, size, t);
}

} // namespace nimbrel::AquariumWater
