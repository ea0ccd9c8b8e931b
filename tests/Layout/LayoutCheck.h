#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace nimbrel::test::layout {

// What the layout check finds wrong in a drawn view.
enum class FindingKind {
    truncated, // a text elided, or cut by a box or a clip
    outside,   // painted past the tile, pane or window that holds it
    overlap,   // two texts or controls (or a text and an album's artwork) on top of each other
    contrast,  // text too faint against what lies under it
};
QString kindName(FindingKind kind);

struct Finding {
    FindingKind kind;
    QString view;     // e.g. "island/nook"
    QString language; // e.g. "de"
    QString size;     // e.g. "2×1" or "900×980"
    QString item;     // objectName, or a path of types below the nearest named item
    QString other;    // the second item of an overlap
    QString detail;   // what was measured

    QString toString() const;
};

// One drawn view to check.
struct Scene {
    QString view;
    QString language;
    QString size;
    // The view itself: nothing it draws may reach past it.
    QQuickItem* root = nullptr;
    // Boxes inside the view that hold items of their own (tiles, panes, slots): what they
    // hold stays inside them, whether or not they clip.
    std::function<bool(const QQuickItem*)> isHolder;
    // A frame of the window the view is drawn in (grabWindow()), for contrast; without one
    // no contrast is judged.
    QImage frame;
};

// Every finding in `scene`, in the order of the items.
QList<Finding> check(const Scene& scene);

// The contrast ratio of two opaque colours (1 … 21).
double contrastRatio(QRgb a, QRgb b);

// The QML type of `item` as its file names it ("MusicPlayerView"), or its C++ type without
// the Qt Quick prefix ("Text", "Rectangle").
QString typeName(const QObject* item);
// A name for `item`: its objectName, or the objectName of its nearest named ancestor and the
// QML types below it ("musicPane/MusicPlayerView/LyricTitleLine/Text").
QString itemName(const QQuickItem* item);

// `root` and every item drawn under it, parents before children (a Repeater's delegates
// are not QObject children of the view that holds them, so findChildren() misses them).
QList<QQuickItem*> visualItems(QQuickItem* root);

// The rectangle of `item`'s own box in scene coordinates.
QRectF sceneRect(const QQuickItem* item);

} // namespace nimbrel::test::layout
