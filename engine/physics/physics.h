// 2D physics for UI rectangles: rigid bodies, colliders, contacts, layers and queries, on Box2D.
//
// Space. Each scene has its own physics world. A body lives in the space of the root canvas above
// it (canvas units, y up: the units the scene was laid out in, whatever the window size); an
// object outside any canvas uses UI world space. Box2D sees kUnitsPerMetre canvas units as one
// metre, so bodies of tens to hundreds of units stay in the size range it solves well.
// Velocities are in units per second, angles in degrees counter-clockwise, impulses in
// kilogram-units per second (a body's mass is its collider's density times its area in square
// metres).
//
// Sync rule (rectangle <-> body), applied at every fixed step:
//   before the step, a rectangle whose pose (pivot position, rotation) or size differs from what
//   physics last wrote or read has been moved by the game or the UI, and the body follows it:
//   a kinematic body moves there through the step (so it pushes what it meets), any other body
//   is placed there at once, keeping its velocity;
//   after the step, every awake dynamic or kinematic body writes its pose back to its rectangle.
// So whoever moved it last wins: a drag moves the rectangle and the body follows, a fall moves
// the body and the rectangle follows. Static bodies never write back.
//
// Contacts are gathered during the step and delivered after it (never from inside it, so a
// listener may move, disable or destroy anything). Per step: enters and exits in the order the
// step found them, then a stay for every pair still touching that did not just begin and one of
// whose colliders listens for stays when the step ends, in the order the pairs began. Each pair is told to the collider made first, then to the other. A
// listener never sees a destroyed collider: events whose colliders died meanwhile are dropped.
// Triggers (isTrigger) report enter and exit only, and at least one of the two must be on a
// dynamic body. Two colliders meet when the layer matrix lets their objects' layers collide.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;
class PhysicsSystem;
struct PhysicsBodyLink;
struct PhysicsBodyPose;

inline constexpr float kUnitsPerMetre = 100;

// Bits of layer indices (GameObject::layer, names in engine/core/layers.h).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ColliderShape { Box, Circle, Polygon };

struct ContactPoint2D {
    Vector2 point;  // physics space
    float separation = 0;
};

// One side's view of a contact: `collider` is the one told, `other` the one it touches.
struct Collision2D {
    Ref<Collider2D> collider;
    Ref<Collider2D> other;
    std::vector<ContactPoint2D> contacts;  // none for an exit
    Vector2 normal;                        // from collider towards other
    Vector2 relativeVelocity;              // other's velocity minus collider's, at the contact
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Rigidbody2D : public Cloneable<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    BodyType Type() const { return type_; }
    void SetType(BodyType type);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float LinearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A frozen axis keeps its coordinate whatever pushes the body.
    void SetFreezePosition(bool x, bool y);
    bool FreezePositionX() const { return freezeX_; }
    bool FreezePositionY() const { return freezeY_; }
    // Continuous collision against other moving bodies (small fast bodies).
    void SetBullet(bool bullet);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 unitsPerSecond);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    void AddImpulse(Vector2 impulse);
    void AddImpulseAt(Vector2 impulse, Vector2 point);
    void AddForce(Vector2 force);
    void AddTorque(float torque);
    float Mass() const;  // kilograms
    bool IsAwake() const;
    void WakeUp();

    // The body's pose in physics space.
    Vector2 Position() const;
    float Rotation() const;
    // Where the body should be at the end of the next step: a kinematic body travels there
    // (pushing what it meets), a dynamic or static one is placed there.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1, linearDamping_ = 0, angularDamping_ = 0.05f;
    bool freezeRotation_ = false, freezeX_ = false, freezeY_ = false, bullet_ = false;
    Vector2 velocity_;
    float angularVelocity_ = 0;
    std::optional<Vector2> movePosition_;
    std::optional<float> moveRotation_;
    PhysicsBodyLink* link_ = nullptr;
};

class Collider2D : public Cloneable<Collider2D> {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    // Read at every step: a change (or a new rectangle size) rebuilds the shape.
    ColliderShape shape = ColliderShape::Box;
    bool isTrigger = false;
    Vector2 offset;               // units from the rectangle's centre, in the rectangle's axes
    std::vector<Vector2> points;  // polygon corners, 0..1 across the rectangle (3 to 8, convex)
    float density = 1, friction = 0.4f, restitution = 0;

    EventList<const Collision2D&> collisionEnter, collisionStay, collisionExit;
    EventList<Collider2D&> triggerEnter, triggerExit;

    // The body the collider belongs to (a Rigidbody2D on the same object), or none for a
    // collider that stands alone (a static body of its own).
    Rigidbody2D* AttachedBody() const;
    int Layer() const;
    bool CompareTag(std::string_view tag) const;
    // Axis-aligned bounds of the shape in physics space (the rectangle's, before the first step).
    Rect Bounds() const;
    bool BoundsContain(Vector2 point) const { return Bounds().Contains(point); }
    // The exact shape contains the point (physics space).
    bool OverlapPoint(Vector2 point) const;
    // A screen point (UI world space, as pointer events give it) inside the exact shape.
    bool ContainsScreenPoint(Vector2 screen) const;
    // Physics space <-> UI world space for this collider's scene space.
    Vector2 ScreenToPhysics(Vector2 screen) const;
    Vector2 PhysicsToScreen(Vector2 point) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;
    friend struct PhysicsBodyLink;
    PhysicsBodyLink* link_ = nullptr;  // the body this collider's shape is on
    void* fixture_ = nullptr;          // b2Fixture*
    std::uint64_t serial_ = 0;         // creation order, for stable query results
    struct ShapeKey {
        ColliderShape shape;
        bool trigger;
        Vector2 size, centre, offset;
        float density, friction, restitution;
        std::vector<Vector2> points;
        bool operator==(const ShapeKey&) const = default;
    };
    std::optional<ShapeKey> built_;
};

class PhysicsSystem final : public WorldSystem {
public:
    // The world's physics, installed on first use.
    static PhysicsSystem& Of(World& world);
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    SystemPhase Phase() const override { return SystemPhase::Physics; }
    void OnFixedStep(World& world) override;

    // Units per second squared; default straight down at 9.81 m/s^2.
    Vector2 Gravity() const { return gravity_; }
    void SetGravity(Vector2 gravity);
    int velocityIterations = 8, positionIterations = 3;

    // The layer matrix: every pair collides until told otherwise.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    void SetLayerCollision(std::string_view layerA, std::string_view layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    static LayerMask Mask(std::initializer_list<std::string_view> layerNames);

    // Queries on the physics world of a scene (the active scene when none is given), physics
    // space. Results come in collider creation order (all-hit lists) or nearest first (segments).
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, LayerMask mask = kAllLayers, Scene* scene = nullptr);
    Collider2D* OverlapPoint(Vector2 point, LayerMask mask = kAllLayers, Scene* scene = nullptr);
    // Colliders whose bounds contain the point.
    std::vector<Collider2D*> BoundsContainingAll(Vector2 point, LayerMask mask = kAllLayers, Scene* scene = nullptr);
    std::vector<RaycastHit2D> SegmentAll(Vector2 from, Vector2 to, LayerMask mask = kAllLayers, Scene* scene = nullptr);
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask = kAllLayers,
                         Scene* scene = nullptr);

    // What the debug overlay draws: collider outlines and this step's contact points, in UI
    // world space (screen pixels, y up).
    struct DebugShape {
        std::vector<Vector2> outline;  // closed polygon
        bool trigger = false, awake = false, isStatic = false;
    };
    void DebugGeometry(std::vector<DebugShape>& shapes, std::vector<Vector2>& contacts) const;

    int BodyCount() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend struct PhysicsBodyLink;
    struct SceneSpace;
    struct Listener;
    struct Event;

    SceneSpace& SpaceOf(Scene& scene);
    SceneSpace* FindSpace(Scene* scene);
    PhysicsBodyLink& CreateLink(GameObject& object, Rigidbody2D* body);
    void DestroyLink(PhysicsBodyLink* link);
    void AttachCollider(Collider2D& collider);
    void DetachCollider(Collider2D& collider);
    void RebuildShape(Collider2D& collider);
    void RebuildShape(Collider2D& collider, const PhysicsBodyPose& pose);
    void RefilterAll();
    void Deliver(SceneSpace& space);

    World& world_;
    Vector2 gravity_{0, -9.81f * kUnitsPerMetre};
    std::uint32_t matrix_[32];
    std::vector<std::unique_ptr<SceneSpace>> spaces_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace Engine
