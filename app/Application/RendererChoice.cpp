/*
 * Chooses between OpenGL, Qt Quick's software renderer and Qt's own default, and tells Qt Quick
 * the result. The facts are gathered first into RendererInputs, from the environment, then the X
 * server, then an OpenGL probe, each later step being skipped once an earlier one settles the
 * matter. The choice is then made from those inputs alone, and comes with a reason that can be
 * logged. It has to be applied before the first Quick window is made.
 */
#include "RendererChoice.h"

#include "platform/Process/EarlyEnvironment.h"
#include "platform/X11/XcbConnection.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace nimbrel {

namespace {

std::string lowered(std::string value) {
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF, which a plain char can hold for bytes above 127.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

// Mesa reads LIBGL_ALWAYS_SOFTWARE as a boolean: "1", "true", "yes" (any case) turn it on.
bool truthy(const std::string& value) {
    const std::string v = lowered(value);
    return v == "1" || v == "true" || v == "yes" || v == "y";
}

// An unset variable and an empty one both come back as "", so the tests below treat them alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool userChoseBackend(const RendererInputs& inputs) {
    return !inputs.quickBackend.empty() || !inputs.rhiBackend.empty();
}

bool serverOffersOnlySoftware(const RendererInputs& inputs) {
    return truthy(inputs.alwaysSoftwareGl) || !inputs.directRendering;
}

// Whether the X server on `display` offers direct rendering; true when it cannot be asked
// (the renderer's own name then decides).
bool offersDirectRendering(const char* display) {
    const XcbConnection owner = XcbConnection::open(display);
    xcb_connection_t* connection = owner.get();
    bool direct = true;
    if (owner) {
        // Asked together: three requests, one round trip's wait.
        const char* const names[] = {"DRI3", "DRI2", "NV-GLX"};
        xcb_query_extension_cookie_t cookies[3];
        for (int i = 0; i < 3; ++i)
            cookies[i] = xcb_query_extension(
                connection, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        direct = false;
        // A missing reply counts as an absent extension. xcb hands each reply to the caller to
        // free, and free accepts null.
        for (const xcb_query_extension_cookie_t& cookie : cookies) {
            xcb_query_extension_reply_t* reply =
                xcb_query_extension_reply(connection, cookie, nullptr);
            direct = direct || (reply && reply->present);
            std::free(reply);
        }
    }
    return direct;
}

} // namespace

// The name is matched in part and in lower case, since drivers put other text around it: "Software
// Rasterizer" is lowered first and then found.
bool isSoftwareGlRenderer(std::string_view name) {
    const std::string n = lowered(std::string(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (n.find(software) != std::string::npos)
            return true;
    return false;
}

bool glRendererNeeded(const RendererInputs& inputs) {
    return !userChoseBackend(inputs) && !serverOffersOnlySoftware(inputs);
}

// The order of the tests sets the priority. A backend named in the environment wins even when
// LIBGL_ALWAYS_SOFTWARE is on, and the renderer's name counts only if neither that variable nor
// the server has already decided.
RendererDecision chooseRenderer(const RendererInputs& inputs) {
    if (userChoseBackend(inputs))
        return {Renderer::QtDefault, "the renderer Qt was told to use"};
    if (truthy(inputs.alwaysSoftwareGl))
        return {Renderer::Software,
                "Qt Quick's software renderer (OpenGL is software: LIBGL_ALWAYS_SOFTWARE)"};
    if (!inputs.directRendering)
        return {Renderer::Software, "Qt Quick's software renderer (OpenGL is software: the X "
                                    "server offers no direct rendering)"};
    // An unset name and an empty one differ: unset means that no probe was run, and OpenGL is
    // assumed; empty means that the probe could not make a context, and software is chosen.
    if (!inputs.glRenderer)
        return {Renderer::OpenGL, "OpenGL"};
    if (inputs.glRenderer->empty())
        return {Renderer::Software,
                "Qt Quick's software renderer (no OpenGL context could be made)"};
    if (isSoftwareGlRenderer(*inputs.glRenderer))
        return {Renderer::Software,
                "Qt Quick's software renderer (OpenGL is software: " + *inputs.glRenderer + ")"};
    return {Renderer::OpenGL, "OpenGL (" + *inputs.glRenderer + ")"};
}

// Needs an existing QGuiApplication, as offscreen surfaces and contexts depend on its platform
// plugin. An empty result stands for failure at one of the steps.
std::string probeGlRenderer() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // Copied while the context is still current, because the string glGetString returns belongs to
    // OpenGL.
    std::string renderer = name ? name : "";
    context.doneCurrent();
    // A context that names nothing is still a context; only a missing one is "none".
    return renderer.empty() ? std::string("an OpenGL renderer without a name") : renderer;
}

RendererInputs rendererInputs(const char* display, const std::function<std::string()>& probe) {
    RendererInputs inputs;
    inputs.quickBackend = environment("QT_QUICK_BACKEND");
    inputs.rhiBackend = environment("QSG_RHI_BACKEND");
    inputs.alwaysSoftwareGl = environment("LIBGL_ALWAYS_SOFTWARE");
    // The same question is asked twice because the answer can change in between. A chosen backend
    // or forced software OpenGL skips both steps; a server without direct rendering turns the
    // second answer to no, which saves making a context.
    if (glRendererNeeded(inputs))
        inputs.directRendering = offersDirectRendering(display);
    if (glRendererNeeded(inputs) && probe)
        inputs.glRenderer = probe();
    return inputs;
}

void applyRenderer(const RendererDecision& decision) {
    switch (decision.renderer) {
    // Leaves Qt's setting untouched, so that the environment variables the user set still take
    // effect.
    case Renderer::QtDefault:
        break;
    case Renderer::OpenGL:
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        break;
    case Renderer::Software:
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        break;
    }
}

void preferOneSoftwareGlThread() {
    // Mesa's llvmpipe reads its number of rasteriser threads from this variable when it starts, so
    // it must be set before the first OpenGL context is made.
    setEarlyEnvironment("LP_NUM_THREADS", "1");
}

RendererDecision prepareIslandRenderer(const char* display) {
    // Comes first because gathering the inputs can start OpenGL through the probe.
    preferOneSoftwareGlThread();
    const RendererDecision decision = chooseRenderer(rendererInputs(display));
    applyRenderer(decision);
    return decision;
}

} // namespace nimbrel
