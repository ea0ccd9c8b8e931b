#include "RendererChoice.h"

#include "platform/Process/EarlyEnvironment.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace nimbrel {

namespace {

// Mesa reads LIBGL_ALWAYS_SOFTWARE as a boolean: "1", "true", "yes" (any case) turn it on.
bool truthy(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value == "1" || value == "true" || value == "yes" || value == "y";
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

RendererDecision chooseRenderer(const RendererInputs& inputs) {
    if (!inputs.quickBackend.empty() || !inputs.rhiBackend.empty())
        return {Renderer::QtDefault, "the renderer Qt was told to use"};
    if (truthy(inputs.alwaysSoftwareGl))
        return {Renderer::Software,
                "Qt Quick's software renderer (OpenGL is software: LIBGL_ALWAYS_SOFTWARE)"};
    if (!inputs.directRendering)
        return {Renderer::Software, "Qt Quick's software renderer (OpenGL is software: the X "
                                    "server offers no direct rendering)"};
    return {Renderer::OpenGL, "OpenGL"};
}

RendererInputs rendererInputs(const char* display) {
    RendererInputs inputs;
    inputs.quickBackend = environment("QT_QUICK_BACKEND");
    inputs.rhiBackend = environment("QSG_RHI_BACKEND");
    inputs.alwaysSoftwareGl = environment("LIBGL_ALWAYS_SOFTWARE");
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        // Asked together: three requests, one round trip's wait.
        const char* const names[] = {"DRI3", "DRI2", "NV-GLX"};
        xcb_query_extension_cookie_t cookies[3];
        for (int i = 0; i < 3; ++i)
            cookies[i] = xcb_query_extension(
                connection, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        bool direct = false;
        for (const xcb_query_extension_cookie_t& cookie : cookies) {
            xcb_query_extension_reply_t* reply =
                xcb_query_extension_reply(connection, cookie, nullptr);
            direct = direct || (reply && reply->present);
            std::free(reply);
        }
        inputs.directRendering = direct;
    }
    xcb_disconnect(connection);
    return inputs;
}

void applyRenderer(const RendererDecision& decision) {
    switch (decision.renderer) {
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
    setEarlyEnvironment("LP_NUM_THREADS", "1");
}

RendererDecision prepareIslandRenderer(const char* display) {
    preferOneSoftwareGlThread();
    const RendererDecision decision = chooseRenderer(rendererInputs(display));
    applyRenderer(decision);
    return decision;
}

} // namespace nimbrel
