// One headless frame of each game's scene, one row per scene type of the build: the tutorial
// closed, the game playing, a finger held down and moving so every frame hit-tests. A game adds
// its row by registering; the target is under 1 ms a frame.
#include <benchmark/benchmark.h>

#include "engine/app/harness.h"
#include "minigames/all_games.h"
#include "minigames/framework/scene_template.h"
#include "minigames/framework/template_solver.h"

namespace {

void GameFrame(benchmark::State& state, const Rovanter::SceneTypeInfo& type) {
    Engine::Harness h(type.landscape ? 2048 : 1536, type.landscape ? 1536 : 2048);
    Engine::LogCapture quiet;
    Rovanter::AllGames().RegisterScenes(h.world());
    if (!h.world().LoadSceneNow(type.type)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    h.Frames(2);
    if (const auto* refs = Orvik::MiniGames::FindSceneTemplate(h.world()); refs && Rovanter::IsShown(refs->tutorialPopup)) {
        h.Seconds(0.4f);
        h.Tap(refs->play->GetGameObject());
    }
    h.Seconds(0.5f);
    const float width = static_cast<float>(h.world().screen.width);
    const float y = static_cast<float>(h.world().screen.height) * 0.5f;
    float x = width * 0.1f;
    h.world().input.PointerDown(0, {x, y});
    h.Frames(1);
    for (auto _ : state) {
        x = x > width * 0.9f ? width * 0.1f : x + 7;
        h.world().input.PointerMove(0, {x, y});
        h.world().Step(1.0f / 60);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const Rovanter::SceneTypeInfo& type : Rovanter::AllGames().SceneTypes())
        benchmark::RegisterBenchmark(("BM_GameFrame/" + type.type).c_str(), GameFrame, type)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
