#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace nimbrel {

// How tall an island window is made. The window is laid out for the largest island
// (ScreenNotch::containerSize), but under software rendering every frame costs in
// proportion to the window's area, so the window is cut to what the island needs in its
// state: the island hanging from the top, the room its spring may overshoot, the strip
// below it where the pointer's zone reaches, and any open menu or popup. It grows at once
// when the island is about to grow and shrinks only when the island has come to rest, so
// a moving island is never cut. Heights are in logical pixels, measured from the top.
namespace windowfit {

// The pointer's zones reach 40 below the island; a little more keeps clicks there ours.
inline constexpr double kReachBelow = 48;
// The island's springs overshoot by at most 15 % of a change; the window allows for 20 %.
inline constexpr double kOvershoot = 0.2;

struct Extent {
    double drawnBottom = 0;  // the island's bottom edge as drawn this frame
    double targetBottom = 0; // where the island's bottom edge is heading
    double popupBottom = 0;  // the lowest open popup (menus, lists); 0 without one
    bool moving = false;     // the island's spring still runs (it may be passing its target)
};

// The window height for `extent`, given the height it has now (`current`) and the height
// of the full frame (`full`).
int nextHeight(int current, const Extent& extent, int full);

} // namespace windowfit

// Keeps an island window's height fitted to its island (see windowfit). Reads the view's
// island item (objectName "island", with `moving` while its spring runs) and the root's
// `view` (NotchViewModel: `size`) for the island's target, and the window's popups (the
// children of the window's overlay). Without an island item the window keeps its full height.
class WindowFit final : public QObject {
    Q_OBJECT
public:
    // `resize` is called with every new height.
    WindowFit(QQuickWindow& window, QQuickItem* root, std::function<void(int)> resize);
    ~WindowFit() override;

    // The height of the full frame; the window never grows beyond it.
    void setFullHeight(int full);
    int fullHeight() const { return m_full; }
    // The height the window has now.
    int height() const { return m_height; }
    windowfit::Extent extent() const;

private slots:
    void update();
    void watchPopups();

private:
    QQuickWindow& m_window;
    QPointer<QQuickItem> m_root;
    QPointer<QQuickItem> m_island;
    QPointer<QObject> m_view;
    std::function<void(int)> m_resize;
    int m_full = 0;
    int m_height = 0;
    QList<QMetaObject::Connection> m_popupConnections;
};

} // namespace nimbrel
