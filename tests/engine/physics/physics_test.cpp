#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/ui/event_system.h"
#include "engine/ui/factory.h"

namespace Engine {
namespace {

// A screen of 1536 x 2048 with a canvas of the same reference size: one canvas unit per pixel,
// physics space centred on the screen. One fixed step per frame.
struct PhysicsScene {
    PhysicsScene() { h.frameSeconds = h.world().time.fixedDeltaTime; }
    Harness h{1536, 2048};
    Scene& scene = h.world().CreateScene("physics");
    GameObject& canvas = UI::CreateCanvas(scene, "Canvas").GetGameObject();
    PhysicsSystem& physics = PhysicsSystem::Of(h.world());

    RectTransform& Rect(const std::string& name, Vector2 at, Vector2 size) {
        return UI::CreateRect(canvas, name, {0.5f, 0.5f}, at, size);
    }
    Collider2D& Static(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
        auto& c = Rect(name, at, size).GetGameObject().AddComponent<Collider2D>();
        c.isTrigger = trigger;
        return c;
    }
    Rigidbody2D& Body(const std::string& name, Vector2 at, Vector2 size, BodyType type = BodyType::Dynamic,
                      ColliderShape shape = ColliderShape::Box) {
        GameObject& o = Rect(name, at, size).GetGameObject();
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetType(type);
        o.AddComponent<Collider2D>().shape = shape;
        return rb;
    }
    static RectTransform& RectOf(Component& c) { return *c.GetComponent<RectTransform>(); }
    static Collider2D& ColliderOf(Component& c) { return *c.GetComponent<Collider2D>(); }
};

TEST(Physics, ContactsArriveAfterTheStepInOrderEnterStayExit) {
    PhysicsScene s;
    Collider2D& floor = s.Static("Floor", {0, -500}, {1000, 40});
    Rigidbody2D& ball = s.Body("Ball", {0, -300}, {60, 60}, BodyType::Dynamic, ColliderShape::Circle);
    std::vector<std::string> seen;
    floor.collisionEnter.AddListener([&](const Collision2D& c) {
        seen.push_back("floor enter");
        EXPECT_EQ(c.other.Get(), &PhysicsScene::ColliderOf(ball));
        ASSERT_FALSE(c.contacts.empty());
        // The floor's top is at -480: the contact is there, the normal points up at the ball.
        EXPECT_NEAR(c.contacts[0].point.y, -480, 2);
        EXPECT_NEAR(c.normal.y, 1, 1e-3);
        EXPECT_LT(c.relativeVelocity.y, -100);  // the ball comes down at the floor
        // Delivered after the step: the ball's rectangle already shows where the step left it.
        EXPECT_NEAR(PhysicsScene::RectOf(ball).localPosition().y, ball.Position().y, 1e-3);
    });
    floor.collisionStay.AddListener([&](const Collision2D&) {
        if (seen.back() != "floor stay") seen.push_back("floor stay");
    });
    floor.collisionExit.AddListener([&](const Collision2D&) { seen.push_back("floor exit"); });
    PhysicsScene::ColliderOf(ball).collisionEnter.AddListener([&](const Collision2D& c) {
        seen.push_back("ball enter");
        EXPECT_NEAR(c.normal.y, -1, 1e-3);  // from the ball towards the floor
        EXPECT_GT(c.relativeVelocity.y, 100);
    });
    ASSERT_TRUE(s.h.Until([&] { return seen.size() >= 3; }, 3));
    EXPECT_EQ(seen, (std::vector<std::string>{"floor enter", "ball enter", "floor stay"}));
    ball.SetVelocity({0, 2000});
    s.h.Seconds(0.3f);
    EXPECT_EQ(seen.back(), "floor exit");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "floor enter"), 1);
}

// Stays are told to the side that listens for them, seen from that side, from the step after a
// listener is added, and not at all while nobody listens.
TEST(Physics, StaysReachOnlyTheirListenersSeenFromTheirSide) {
    PhysicsScene s;
    Collider2D& floor = s.Static("Floor", {0, -500}, {1000, 40});
    Rigidbody2D& ball = s.Body("Ball", {0, -430}, {60, 60}, BodyType::Dynamic, ColliderShape::Circle);
    int floorEnters = 0;
    floor.collisionEnter.AddListener([&](const Collision2D&) { ++floorEnters; });
    s.h.Seconds(0.5f);
    ASSERT_EQ(floorEnters, 1) << "the ball rests on the floor";
    std::vector<float> normals;
    PhysicsScene::ColliderOf(ball).collisionStay.AddListener([&](const Collision2D& c) {
        EXPECT_EQ(c.collider.Get(), &PhysicsScene::ColliderOf(ball));
        EXPECT_EQ(c.other.Get(), &floor);
        normals.push_back(c.normal.y);
    });
    s.h.Frames(3);
    ASSERT_EQ(normals.size(), 3u) << "one stay a step once someone listens";
    for (float n : normals) EXPECT_NEAR(n, -1, 1e-3) << "from the ball towards the floor";
    PhysicsScene::ColliderOf(ball).collisionStay.RemoveAllListeners();
    s.h.Frames(2);
    EXPECT_EQ(normals.size(), 3u);
}

TEST(Physics, AListenerMayDestroyOrAddBodiesDuringDelivery) {
    PhysicsScene s;
    Collider2D& floor = s.Static("Floor", {0, -500}, {1000, 40});
    Rigidbody2D& a = s.Body("A", {-100, -400}, {60, 60});
    Rigidbody2D& b = s.Body("B", {100, -400}, {60, 60});
    GameObject* aObject = &a.GetGameObject();
    int enters = 0, aEnters = 0;
    Collider2D* added = nullptr;
    floor.collisionEnter.AddListener([&](const Collision2D& c) {
        ++enters;
        // Both land in the same step: the first destroyed at once, before the second is told.
        if (c.other && &c.other->GetGameObject() == aObject) {
            s.h.world().DestroyImmediate(aObject);
            added = &s.Static("Added", {0, 300}, {50, 50});
        }
    });
    PhysicsScene::ColliderOf(a).collisionEnter.AddListener([&](const Collision2D&) { ++aEnters; });
    s.h.Seconds(1);
    EXPECT_GE(enters, 2);  // A and B each reached the floor
    EXPECT_EQ(aEnters, 0);  // A was gone before its own side of the contact was told
    ASSERT_NE(added, nullptr);
    // A collider added from a listener is a working shape, not one refused by a locked world.
    EXPECT_EQ(s.physics.OverlapPoint({0, 300}), added);
    EXPECT_NEAR(b.Position().y, -450, 3);  // B rests on the floor
}

TEST(Physics, TriggersReportEnterAndExitOnceWithoutBlocking) {
    PhysicsScene s;
    Collider2D& zone = s.Static("Zone", {0, 0}, {400, 100}, true);
    Rigidbody2D& ball = s.Body("Ball", {0, 300}, {40, 40});
    std::vector<std::string> seen;
    zone.triggerEnter.AddListener([&](Collider2D& other) {
        seen.push_back("enter");
        EXPECT_EQ(&other, &PhysicsScene::ColliderOf(ball));
    });
    zone.triggerExit.AddListener([&](Collider2D&) { seen.push_back("exit"); });
    zone.collisionEnter.AddListener([&](const Collision2D&) { seen.push_back("collision"); });
    PhysicsScene::ColliderOf(ball).triggerEnter.AddListener([&](Collider2D& other) {
        seen.push_back("ball enter");
        EXPECT_EQ(&other, &zone);
    });
    s.h.Seconds(1.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "ball enter", "exit"}));
    EXPECT_LT(ball.Position().y, -100);  // fell through
}

TEST(Physics, LayerMatrixDecidesWhichObjectsMeet) {
    struct Case {
        const char* ballLayer;
        const char* floorLayer;
        const char* offA;  // the pair told not to collide (none: everything collides)
        const char* offB;
        bool lands;
    };
    const Case cases[] = {
        {"Default", "Default", nullptr, nullptr, true},
        {"Balls", "Floors", "Balls", "Floors", false},
        {"Balls", "Floors", "Floors", "Balls", false},  // the matrix is symmetric
        {"Balls", "Floors", "Balls", "Walls", true},    // another pair off: still lands
        {"Balls", "Balls", "Balls", "Balls", false},    // a layer apart from itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ballLayer) + " on " + c.floorLayer);
        PhysicsScene s;
        Collider2D& floor = s.Static("Floor", {0, -200}, {800, 40});
        floor.GetGameObject().layer = Layers::NameToLayer(c.floorLayer);
        Rigidbody2D& ball = s.Body("Ball", {0, 0}, {50, 50});
        ball.GetGameObject().layer = Layers::NameToLayer(c.ballLayer);
        if (c.offA) s.physics.SetLayerCollision(c.offA, c.offB, false);
        s.h.Seconds(1);
        EXPECT_EQ(ball.Position().y > -200, c.lands) << ball.Position().y;
        // Queries filter by the same layers.
        const LayerMask floors = PhysicsSystem::Mask({c.floorLayer});
        EXPECT_EQ(s.physics.OverlapPoint({0, -200}, floors), &floor);
        if (std::string(c.floorLayer) != "Default") {
            EXPECT_EQ(s.physics.OverlapPoint({0, -200}, PhysicsSystem::Mask({"Default"})), nullptr);
        }
    }
}

TEST(Physics, BoundsContainmentDecidesSlotsInOrder) {
    // A drop game's rule: the slot whose bounds contain the dropped tile's centre takes it; where
    // slots overlap, the first slot made wins.
    PhysicsScene s;
    Collider2D& left = s.Static("Left", {-100, 0}, {200, 200}, true);
    Collider2D& right = s.Static("Right", {50, 0}, {200, 200}, true);  // overlaps Left over -50..0
    Collider2D& far = s.Static("Far", {500, 500}, {100, 100}, true);
    left.GetGameObject().tag = "Slot";
    s.h.Frames(2);
    struct Case {
        Vector2 tileCentre;
        Collider2D* slot;
    };
    const Case cases[] = {
        {{-150, 0}, &left}, {{-25, 50}, &left},  // in both: the first wins
        {{120, -90}, &right}, {{500, 540}, &far}, {{300, 0}, nullptr}, {{-200, 100}, &left},  // edge counts
    };
    for (const Case& c : cases) {
        RectTransform& tile = s.Rect("Tile", c.tileCentre, {80, 80});
        Collider2D& tileCollider = tile.GetGameObject().AddComponent<Collider2D>();
        const Vector2 centre = tileCollider.Bounds().center();
        EXPECT_NEAR(centre.x, c.tileCentre.x, 1e-3);
        auto containing = s.physics.BoundsContainingAll(centre, kAllLayers);
        std::erase(containing, &tileCollider);
        Collider2D* slot = containing.empty() ? nullptr : containing.front();
        EXPECT_EQ(slot, c.slot) << c.tileCentre.x << "," << c.tileCentre.y;
        s.h.world().DestroyImmediate(&tile.GetGameObject());
    }
    EXPECT_TRUE(left.CompareTag("Slot"));
    EXPECT_FALSE(right.CompareTag("Slot"));
    // The exact shape, through a screen point (the canvas centre is the screen centre).
    EXPECT_TRUE(left.ContainsScreenPoint({768 - 100, 1024 + 99}));
    EXPECT_FALSE(left.ContainsScreenPoint({768 - 100, 1024 + 101}));
}

TEST(Physics, RaysAndSegmentsReturnHitsNearestFirst) {
    PhysicsScene s;
    s.Static("Near", {0, 100}, {100, 20});
    s.Static("Far", {0, 300}, {100, 20});
    Collider2D& wall = s.Static("Wall", {0, 500}, {100, 20});
    wall.GetGameObject().layer = Layers::NameToLayer("Walls");
    s.h.Frames(1);
    RaycastHit2D hit = s.physics.Raycast({0, 0}, {0, 1}, 1000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetGameObject().name, "Near");
    EXPECT_NEAR(hit.point.y, 90, 1.5f);
    EXPECT_NEAR(hit.distance, 90, 1.5f);
    EXPECT_NEAR(hit.normal.y, -1, 1e-3);
    EXPECT_EQ(s.physics.Raycast({0, 0}, {0, 1}, 1000, PhysicsSystem::Mask({"Walls"})).collider, &wall);
    EXPECT_FALSE(s.physics.Raycast({0, 0}, {0, 1}, 50));  // too short
    EXPECT_FALSE(s.physics.Raycast({0, 0}, {1, 0}, 1000));
    std::vector<std::string> names;
    for (const auto& h : s.physics.SegmentAll({0, 600}, {0, 0})) names.push_back(h.collider->GetGameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Far", "Near"}));
}

// Drags its rectangle with the finger, the way a tile game does, and lets go.
class DragToMove : public Cloneable<DragToMove>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::function<void()> released;
    void OnBeginDrag(PointerEventData&) override { GetComponent<Rigidbody2D>()->SetType(BodyType::Kinematic); }
    void OnDrag(PointerEventData& e) override {
        auto* rt = GetComponent<RectTransform>();
        rt->SetPosition(rt->position() + e.delta);
    }
    void OnEndDrag(PointerEventData&) override {
        GetComponent<Rigidbody2D>()->SetType(BodyType::Dynamic);
        if (released) released();
    }
};

TEST(Physics, ADraggedBodyFollowsTheFingerPushesOthersAndFallsWhenReleased) {
    PhysicsScene s;
    UISystem::Install(s.h.world());
    s.physics.SetGravity({0, 0});
    Rigidbody2D& tile = s.Body("Tile", {-300, 0}, {100, 100});
    UI::AddImage(PhysicsScene::RectOf(tile));
    tile.GetGameObject().AddComponent<DragToMove>();
    Rigidbody2D& box = s.Body("Box", {0, 0}, {100, 100});
    s.h.Frames(2);
    s.h.Press({768 - 300, 1024});
    for (int i = 1; i <= 30; ++i) {
        const float before = PhysicsScene::RectOf(tile).localPosition().x;
        s.h.MoveTo({768 - 300 + i * 12.0f, 1024});
        // The body follows the rectangle the finger moves: the step at the start of a frame goes
        // where the rectangle was left, the finger then moves it on.
        EXPECT_NEAR(tile.Position().x, before, 0.05f);
        EXPECT_EQ(tile.Type(), BodyType::Kinematic);
    }
    s.h.Frames(1);
    EXPECT_NEAR(tile.Position().x, -300 + 360, 0.05f);
    // The tile reached x = 60 through the box: the box was pushed away, not overlapped.
    EXPECT_GT(PhysicsScene::RectOf(box).localPosition().x, 100);
    EXPECT_GT(box.Velocity().x, 0);
    s.physics.SetGravity({0, -981});
    s.h.Release();
    EXPECT_EQ(tile.Type(), BodyType::Dynamic);
    const float y0 = PhysicsScene::RectOf(tile).localPosition().y;
    s.h.Seconds(0.5f);
    // Released, physics moves it and the rectangle follows.
    EXPECT_LT(PhysicsScene::RectOf(tile).localPosition().y, y0 - 50);
    EXPECT_NEAR(PhysicsScene::RectOf(tile).localPosition().y, tile.Position().y, 0.05f);
}

TEST(Physics, SyncRuleWhoeverMovedLastWins) {
    PhysicsScene s;
    s.physics.SetGravity({0, 0});
    Rigidbody2D& body = s.Body("Body", {0, 0}, {50, 50});
    RectTransform& rect = PhysicsScene::RectOf(body);
    body.SetVelocity({100, 0});
    s.h.Seconds(1);
    EXPECT_NEAR(rect.localPosition().x, 100, 2);  // the body moved, the rectangle followed
    rect.anchoredPosition = {-400, 200};          // the game moves the rectangle
    s.h.Frames(1);
    EXPECT_NEAR(body.Position().x, -400 + 100.0f * s.h.world().time.fixedDeltaTime, 2);
    EXPECT_NEAR(body.Position().y, 200, 1e-3);
    EXPECT_NEAR(body.Velocity().x, 100, 1e-3);  // placed there, velocity kept
    // Turning the rectangle turns the body; a spin turns the rectangle.
    rect.localRotationZ = 30;
    s.h.Frames(1);
    EXPECT_NEAR(body.Rotation(), 30, 0.01f);
    body.SetAngularVelocity(90);
    s.h.Seconds(1);
    EXPECT_NEAR(rect.localRotationZ, 120, 3);
    // A frozen axis holds, a frozen rotation holds.
    body.SetFreezePosition(true, false);
    body.SetFreezeRotation(true);
    body.SetVelocity({300, 50});
    const float x = rect.localPosition().x, angle = rect.localRotationZ;
    s.h.Seconds(0.5f);
    EXPECT_NEAR(rect.localPosition().x, x, 1e-3);
    EXPECT_GT(rect.localPosition().y, 215);
    EXPECT_NEAR(rect.localRotationZ, angle, 1e-3);
}

TEST(Physics, CollidersFollowTheirRectangleSize) {
    PhysicsScene s;
    Collider2D& c = s.Static("Box", {0, 0}, {100, 40});
    s.h.Frames(1);
    EXPECT_NEAR(c.Bounds().width, 100, 0.01f);
    EXPECT_NEAR(c.Bounds().height, 40, 0.01f);
    PhysicsScene::RectOf(c).sizeDelta = {300, 60};
    s.h.Frames(1);
    EXPECT_NEAR(c.Bounds().width, 300, 0.01f);
    EXPECT_TRUE(c.OverlapPoint({140, 0}));
    c.shape = ColliderShape::Circle;
    s.h.Frames(1);
    EXPECT_NEAR(c.Bounds().width, 60, 0.01f);  // the circle fits the shorter side
    EXPECT_FALSE(c.OverlapPoint({140, 0}));
    // A triangle over the rectangle's lower-left half.
    c.shape = ColliderShape::Polygon;
    c.points = {{0, 0}, {1, 0}, {0, 1}};
    s.h.Frames(1);
    EXPECT_TRUE(c.OverlapPoint({-140, -25}));
    EXPECT_FALSE(c.OverlapPoint({140, 25}));
}

TEST(Physics, SameInputsGiveTheSamePositionsFrameByFrame) {
    auto build = [](PhysicsScene& s) {
        Random::Seed(1234);
        s.Static("Floor", {0, -900}, {1400, 40});
        s.Static("Left", {-700, 0}, {40, 1800});
        s.Static("Right", {700, 0}, {40, 1800});
        std::vector<Rigidbody2D*> bodies;
        for (int i = 0; i < 60; ++i) {
            const Vector2 at{Random::Range(-600.0f, 600.0f), Random::Range(-400.0f, 900.0f)};
            const float size = Random::Range(20.0f, 80.0f);
            bodies.push_back(&s.Body("B" + std::to_string(i), at, {size, size}, BodyType::Dynamic,
                                     i % 2 ? ColliderShape::Circle : ColliderShape::Box));
            bodies.back()->SetAngularVelocity(Random::Range(-90.0f, 90.0f));
            PhysicsScene::ColliderOf(*bodies.back()).restitution = 0.3f;
        }
        return bodies;
    };
    PhysicsScene one, two;
    auto a = build(one);
    auto b = build(two);
    for (int frame = 0; frame < 600; ++frame) {
        one.h.Frames(1);
        two.h.Frames(1);
        for (size_t i = 0; i < a.size(); ++i) {
            const RectTransform& ra = PhysicsScene::RectOf(*a[i]);
            const RectTransform& rb = PhysicsScene::RectOf(*b[i]);
            ASSERT_EQ(ra.anchoredPosition, rb.anchoredPosition) << "body " << i << " frame " << frame;
            ASSERT_EQ(ra.localRotationZ, rb.localRotationZ) << "body " << i << " frame " << frame;
        }
    }
    // Not a still picture: the bodies fell and piled up on the floor.
    EXPECT_LT(PhysicsScene::RectOf(*a[0]).anchoredPosition.y, -700);
}

}  // namespace
}  // namespace Engine
