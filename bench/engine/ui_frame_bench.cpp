// One headless frame of a busy screen: 500 widgets (buttons with labels and pictures in a grid
// inside a scroll view), with a finger moving over them so every frame hit-tests.
#include <benchmark/benchmark.h>

#include "engine/app/harness.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

void BM_HeadlessFrame500Widgets(benchmark::State& state) {
    Harness h(1536, 2048);
    LogCapture quiet;
    Scene& scene = h.world().CreateScene("bench");
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    auto& grid = UI::CreateFill(canvas.GetGameObject(), "Grid", 20);
    grid.GetGameObject().AddComponentWith<GridLayoutGroup>([](GridLayoutGroup& g) {
        g.cellSize = {140, 110};
        g.spacing = {8, 8};
    });
    auto texture = std::make_shared<Texture>(64, 64);
    auto sprite = Sprite::FromTexture(texture);
    int widgets = 2;  // canvas and grid
    for (int i = 0; widgets < 500; ++i) {
        Button& b = UI::CreateButton(grid.GetGameObject(), "b" + std::to_string(i), std::to_string(i), {0.5f, 0.5f}, {0, 0}, {140, 110});
        b.onClick.AddListener([] {});
        auto& icon = UI::CreateRect(b.GetGameObject(), "Icon", {0, 0.5f}, {30, 0}, {40, 40});
        UI::AddImage(icon, Color::White(), sprite).raycastTarget = false;
        widgets += 3;  // button image, label, icon
    }
    h.Frames(2);
    float x = 100;
    h.world().input.PointerDown(0, {x, 1000});
    h.Frames(1);
    for (auto _ : state) {
        x = x > 1400 ? 100 : x + 7;
        h.world().input.PointerMove(0, {x, 1000});
        h.world().Step(1.0f / 60);
    }
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_HeadlessFrame500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
