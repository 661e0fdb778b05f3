// One headless frame of a physics game: 200 dynamic bodies (boxes and balls) in a walled box
// with 50 static colliders (pegs and walls), while a finger drags a kinematic paddle through
// them, so every frame steps the world, syncs every rectangle and delivers contacts.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/harness.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"

namespace {
using namespace Engine;

class DragPaddle : public Cloneable<DragPaddle>, public IDragHandler {
public:
    // Moves the paddle by the pointer's change since the last event rather than to the pointer
    // itself, so the paddle keeps its offset from the finger.
    void OnDrag(PointerEventData& e) override {
        auto* rt = GetComponent<RectTransform>();
        rt->SetPosition(rt->position() + e.delta);
    }
};

void BM_HeadlessFrame200Bodies(benchmark::State& state) {
    Harness h(1536, 2048);
    LogCapture quiet;
    UISystem::Install(h.world());
    Scene& scene = h.world().CreateScene("bench");
    GameObject& canvas = UI::CreateCanvas(scene, "Canvas").GetGameObject();
    // A fixed seed lays out the same pegs and bodies on every run, so figures from two runs
    // compare the same scene.
    Random::Seed(5);
    int statics = 0, contacts = 0;
    auto wall = [&](Vector2 at, Vector2 size) {
        UI::CreateRect(canvas, "Wall", {0.5f, 0.5f}, at, size).GetGameObject().AddComponent<Collider2D>();
        ++statics;
    };
    wall({0, -1000}, {1536, 40});
    wall({-760, 0}, {40, 2048});
    wall({760, 0}, {40, 2048});
    wall({0, 1000}, {1536, 40});
    // The four walls already count, so this adds 46 pegs to reach 50.
    while (statics < 50) {
        const Vector2 at{Random::Range(-650.0f, 650.0f), Random::Range(-700.0f, 200.0f)};
        auto& peg = UI::CreateRect(canvas, "Peg", {0.5f, 0.5f}, at, {30, 30}).GetGameObject().AddComponent<Collider2D>();
        peg.shape = ColliderShape::Circle;
        ++statics;
    }
    for (int i = 0; i < 200; ++i) {
        const float size = Random::Range(25.0f, 50.0f);
        // Bodies start clear of the pegs: the lowest possible body edge is 250 - 25 = 225, while a
        // peg reaches at most 200 + 15 = 215.
        const Vector2 at{Random::Range(-650.0f, 650.0f), Random::Range(250.0f, 950.0f)};
        GameObject& o = UI::CreateRect(canvas, "Body" + std::to_string(i), {0.5f, 0.5f}, at, {size, size}).GetGameObject();
        // The bodies take no pointer hits, so one lying over the paddle cannot catch the press
        // meant for it.
        UI::AddImage(*o.GetComponent<RectTransform>()).raycastTarget = false;
        o.AddComponent<Rigidbody2D>();
        auto& c = o.AddComponent<Collider2D>();
        c.shape = i % 2 ? ColliderShape::Circle : ColliderShape::Box;
        c.restitution = 0.2f;
        c.collisionEnter.AddListener([&](const Collision2D&) { ++contacts; });
    }
    RectTransform& paddle = UI::CreateRect(canvas, "Paddle", {0.5f, 0.5f}, {0, -300}, {300, 40});
    UI::AddImage(paddle);
    paddle.GetGameObject().AddComponent<Rigidbody2D>().SetType(BodyType::Kinematic);
    paddle.GetGameObject().AddComponent<Collider2D>();
    paddle.GetGameObject().AddComponent<DragPaddle>();
    h.frameSeconds = h.world().time.fixedDeltaTime;  // one step a frame
    h.Frames(30);
    float x = 768;
    // The press lands on the paddle's centre: 768 is half the screen's width, and 1024 - 300 is
    // the paddle's 300 below the middle of a screen 2048 high.
    h.world().input.PointerDown(0, {x, 1024 - 300});
    h.Frames(1);
    float dx = 9;
    for (auto _ : state) {
        // The finger sweeps back and forth in steps of 9. From 768 it reaches 1308 after 60 moves,
        // turns, and is back inside the limit at 1299 on the next; at the other end it turns at
        // 237. A turn thus needs only one step to get back in range, and the direction does not
        // flip twice.
        if (x > 1300 || x < 240) dx = -dx;
        x += dx;
        h.world().input.PointerMove(0, {x, 1024 - 300});
        h.world().Step(h.frameSeconds);
    }
    state.counters["bodies"] = 200;
    state.counters["colliders"] = statics;
    state.counters["enters/frame"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessFrame200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
