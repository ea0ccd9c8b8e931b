#include "app/Application/RendererChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nimbrel {
namespace {

struct Case {
    const char* name;
    RendererInputs inputs;
    Renderer expected;
};

TEST(RendererChoiceTest, followsTheUserThenTheDriver) {
    const Case cases[] = {
        {"a GPU", {"", "", "", true}, Renderer::OpenGL},
        {"no direct rendering", {"", "", "", false}, Renderer::Software},
        {"Mesa told to draw on the CPU", {"", "", "1", true}, Renderer::Software},
        {"Mesa's boolean in words", {"", "", "True", true}, Renderer::Software},
        {"Mesa's variable switched off", {"", "", "0", false}, Renderer::Software},
        {"Mesa's variable off on a GPU", {"", "", "false", true}, Renderer::OpenGL},
        {"the user's Qt Quick backend", {"software", "", "", true}, Renderer::QtDefault},
        {"the user's RHI backend", {"", "opengl", "", false}, Renderer::QtDefault},
        {"the user's RHI backend over Mesa's", {"", "opengl", "1", true}, Renderer::QtDefault},
    };
    for (const Case& c : cases) {
        const RendererDecision decision = chooseRenderer(c.inputs);
        EXPECT_EQ(decision.renderer, c.expected) << c.name;
        EXPECT_FALSE(decision.reason.empty()) << c.name;
    }
}

// Xvfb draws OpenGL with Mesa's software rasteriser and offers no direct rendering.
TEST(RendererChoiceTest, xvfbHasNoDirectRendering) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    const RendererInputs inputs = rendererInputs(nullptr);
    EXPECT_FALSE(inputs.directRendering);
    EXPECT_EQ(chooseRenderer(RendererInputs{"", "", "", inputs.directRendering}).renderer,
              Renderer::Software);
}

} // namespace
} // namespace nimbrel
