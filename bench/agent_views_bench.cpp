// What the agent views cost on the main thread: the panel's content rebuilt on every monitor
// publication and every second, and one frame of the spinning working glyph (repainted on
// every animation frame while an agent works), at 24 pt on a 2× display.

#include "app/Agent/Views/AgentGlyphs.h"
#include "app/Agent/Views/AgentPanel.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace nimbrel;

std::vector<AgentSession> sessions(int n) {
    std::vector<AgentSession> out;
    const AgentState states[] = {AgentState::working, AgentState::waiting, AgentState::done,
                                 AgentState::registered};
    for (int i = 0; i < n; ++i) {
        AgentSession s;
        s.id = "s" + std::to_string(i);
        s.agentKind = AgentKind::claude;
        s.state = states[i % 4];
        s.project = "/home/me/project-" + std::to_string(i);
        s.model = "Opus";
        s.message = "Editing a file";
        s.stateSince = 1'800'000'000 - 75.0 * i;
        s.tokens = 1000 * i;
        out.push_back(std::move(s));
    }
    return out;
}

void BM_PanelContent(benchmark::State& state) {
    const std::vector<AgentSession> list = sessions(static_cast<int>(state.range(0)));
    double now = 1'800'000'000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AgentPanel::build(list, AgentPanel::Options{}, now));
        now += 1;
    }
}
BENCHMARK(BM_PanelContent)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_WorkingGlyphFrame(benchmark::State& state) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    double phase = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        AgentGlyphs::paint(painter, AgentGlyphs::Glyph::working, QRectF(0, 0, 24, 24), Qt::white,
                           phase);
        phase += 1.0 / 54; // 0.9 s a turn at 60 frames a second
    }
}
BENCHMARK(BM_WorkingGlyphFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
