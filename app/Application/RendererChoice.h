#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// How the island's windows are drawn. On a GPU, Qt Quick's OpenGL renderer; where OpenGL
// itself would run on the CPU (Mesa's llvmpipe, softpipe or swrast: Xvfb, most virtual
// machines, remote sessions, machines without GPU drivers), Qt Quick's own software renderer,
// which redraws only what changed instead of the whole window every frame (the open island
// scrolling a title cost about four times less CPU that way) and draws every window on the
// GUI thread. Mesa's software rasteriser is not safe with two render threads, one per
// island window on two screens, drawing at once: a frame's end crashed inside it.
enum class Renderer {
    // Qt decides: the user chose a backend through Qt's own variables, or nothing is known.
    QtDefault,
    OpenGL,
    Software,
};

struct RendererInputs {
    // QT_QUICK_BACKEND and QSG_RHI_BACKEND as the user set them: either one is the user's
    // choice, and Qt follows it.
    std::string quickBackend;
    std::string rhiBackend;
    // LIBGL_ALWAYS_SOFTWARE: Mesa is told to draw on the CPU whatever the hardware.
    std::string alwaysSoftwareGl;
    // Whether the X server offers direct rendering to a GPU: the DRI3 or DRI2 extension
    // (Mesa's drivers) or NV-GLX (NVIDIA's). Without any, OpenGL is Mesa's software
    // rasteriser. With one, it may still be: a server's extension is no proof that the
    // client's driver reaches a GPU (Xorg's dummy driver offers DRI, and Mesa draws with
    // llvmpipe there), so the renderer itself is asked.
    bool directRendering = true;
    // The name OpenGL gives itself (GL_RENDERER) in a context made on the display, asked
    // only where the values above leave the answer open (glRendererNeeded). Empty: no
    // context could be made. Not asked (nullopt): the server's offer is taken on trust.
    std::optional<std::string> glRenderer;
};

struct RendererDecision {
    Renderer renderer = Renderer::QtDefault;
    // Why, for the log.
    std::string reason;
};

// Whether `name`, a GL_RENDERER string, is one of Mesa's rasterisers on the CPU.
bool isSoftwareGlRenderer(std::string_view name);

// Whether chooseRenderer would read `glRenderer` for these inputs.
bool glRendererNeeded(const RendererInputs& inputs);

RendererDecision chooseRenderer(const RendererInputs& inputs);

// Makes an OpenGL context on the application's display and returns its GL_RENDERER; empty
// when none can be made. Needs the QGuiApplication; the context and its surface are gone
// when it returns.
std::string probeGlRenderer();

// The inputs of this process: its environment, on `display` (nullptr: $DISPLAY) the X
// server's extensions (one connection, opened and closed), and where they leave the answer
// open, the renderer `probe` names (by default probeGlRenderer).
RendererInputs rendererInputs(const char* display,
                              const std::function<std::string()>& probe = probeGlRenderer);

// Applies the decision to Qt Quick; to be called before the first window is created.
void applyRenderer(const RendererDecision& decision);

// Without a GPU, Mesa draws with llvmpipe, which by default splits every frame across one
// thread per core. The island's windows are small and redraw up to 30 times a second, so
// waking and joining eight threads costs more than the drawing they share: one drawing
// thread took a quarter less CPU for the closed island and a sixth less for the open one
// (bench/island_anim_bench.sh). Hardware drivers ignore the variable; a user's own setting
// wins. To be called before Mesa is loaded (before the first window).
void preferOneSoftwareGlThread();

// Everything above, in the program's order, for a process that draws as the island does
// (the benchmarks' peers): one llvmpipe thread, then the renderer chosen for `display`
// (nullptr: $DISPLAY) applied. Call after the QGuiApplication is made and before the first
// window; returns the decision.
RendererDecision prepareIslandRenderer(const char* display);

} // namespace nimbrel
