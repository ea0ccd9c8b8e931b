#pragma once

#include <QString>

#include <functional>

class QQuickWindow;

namespace nimbrel {

// How a Qt Quick window draws, in words for a log line or a benchmark's label: its renderer
// (Qt Quick's software renderer, or the graphics API with the OpenGL driver's own name, so
// that Mesa's llvmpipe shows as such) and its render loop (drawing on the GUI thread, or on
// a render thread of its own).
struct RenderingInfo {
    QString renderer;
    bool renderThread = false;
    QString text() const;
};

// Hands `report` how `window` draws, once, on the GUI thread, after the window has started
// its first frame (the renderer and its thread are known only then).
void whenFirstFrameDrawn(QQuickWindow& window, std::function<void(const RenderingInfo&)> report);

} // namespace nimbrel
