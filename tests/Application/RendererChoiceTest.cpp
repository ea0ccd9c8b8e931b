#include "app/Application/RendererChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace nimbrel {
namespace {

struct Case {
    const char* name;
    RendererInputs inputs;
    Renderer expected;
};

RendererInputs inputs(const char* quick, const char* rhi, const char* alwaysSoftware, bool direct,
                      std::optional<std::string> glRenderer = std::nullopt) {
    return {quick, rhi, alwaysSoftware, direct, std::move(glRenderer)};
}

TEST(RendererChoiceTest, followsTheUserThenTheRendererInUse) {
    const Case cases[] = {
        {"a GPU", inputs("", "", "", true, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15)"),
         Renderer::OpenGL},
        {"NVIDIA's driver", inputs("", "", "", true, "NVIDIA GeForce GTX 1650/PCIe/SSE2"),
         Renderer::OpenGL},
        {"llvmpipe behind a server that offers DRI",
         inputs("", "", "", true, "llvmpipe (LLVM 15.0.6, 256 bits)"), Renderer::Software},
        {"softpipe", inputs("", "", "", true, "softpipe"), Renderer::Software},
        {"swrast", inputs("", "", "", true, "Mesa swrast"), Renderer::Software},
        {"the classic software rasteriser", inputs("", "", "", true, "Software Rasterizer"),
         Renderer::Software},
        {"no context could be made", inputs("", "", "", true, ""), Renderer::Software},
        {"no direct rendering", inputs("", "", "", false), Renderer::Software},
        {"Mesa told to draw on the CPU", inputs("", "", "1", true), Renderer::Software},
        {"Mesa's boolean in words", inputs("", "", "True", true), Renderer::Software},
        {"Mesa's variable switched off", inputs("", "", "0", false), Renderer::Software},
        {"Mesa's variable off on a GPU", inputs("", "", "false", true, "Mesa Intel(R) UHD 620"),
         Renderer::OpenGL},
        {"Mesa's variable off on llvmpipe", inputs("", "", "no", true, "llvmpipe (LLVM 15)"),
         Renderer::Software},
        {"the user's Qt Quick backend", inputs("software", "", "", true), Renderer::QtDefault},
        {"the user's RHI backend", inputs("", "opengl", "", false), Renderer::QtDefault},
        {"the user's RHI backend over Mesa's", inputs("", "opengl", "1", true),
         Renderer::QtDefault},
        {"the user's RHI backend on llvmpipe", inputs("", "opengl", "", true, "llvmpipe"),
         Renderer::QtDefault},
    };
    for (const Case& c : cases) {
        const RendererDecision decision = chooseRenderer(c.inputs);
        EXPECT_EQ(decision.renderer, c.expected) << c.name;
        EXPECT_FALSE(decision.reason.empty()) << c.name;
    }
}

// The renderer is asked only where nothing else settles the answer: the user's backend and
// Mesa's variable need no OpenGL loaded at all.
TEST(RendererChoiceTest, asksTheRendererOnlyWhereItDecides) {
    struct Need {
        const char* name;
        RendererInputs inputs;
        bool needed;
    };
    const Need needs[] = {
        {"a server with direct rendering", inputs("", "", "", true), true},
        {"no direct rendering", inputs("", "", "", false), false},
        {"LIBGL_ALWAYS_SOFTWARE", inputs("", "", "1", true), false},
        {"the user's Qt Quick backend", inputs("software", "", "", true), false},
        {"the user's RHI backend", inputs("", "vulkan", "", true), false},
    };
    for (const Need& n : needs)
        EXPECT_EQ(glRendererNeeded(n.inputs), n.needed) << n.name;
}

// The displays the tests run on have no GPU behind them: Xvfb offers no direct rendering, so
// the answer comes without a context; Xorg's dummy driver offers DRI2 all the same, and
// there the renderer itself says it is Mesa's, on the CPU. Either way the island draws with
// the software renderer.
TEST(RendererChoiceTest, theTestDisplaysDrawOnTheCpu) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    std::optional<std::string> probed;
    const RendererInputs found = rendererInputs(nullptr, [&probed] {
        probed = probeGlRenderer();
        return *probed;
    });
    EXPECT_EQ(found.glRenderer.has_value(), found.directRendering);
    EXPECT_EQ(probed.has_value(), found.directRendering);
    const RendererDecision decision = chooseRenderer(found);
    EXPECT_EQ(decision.renderer, Renderer::Software) << decision.reason;
    if (probed && !probed->empty())
        EXPECT_NE(decision.reason.find(*probed), std::string::npos) << decision.reason;
}

} // namespace
} // namespace nimbrel
