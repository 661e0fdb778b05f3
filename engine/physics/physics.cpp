/*
 * Simulates objects placed by RectTransforms with Box2D, using a separate b2World per scene. A
 * SceneSpace owns the world and its PhysicsBodyLinks, each tying one body to a GameObject and its
 * colliders. A fixed step reads the rectangles, pushes outside changes into the bodies, steps the
 * world and writes the moved bodies back. Contact callbacks only record pairs and queue events;
 * Deliver calls the listeners once all spaces have stepped, when bodies may be created and
 * destroyed again. Callers deal in units and degrees, Box2D in metres and radians, and the
 * conversion happens at each call into it.
 */
#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {
constexpr float kToMetres = 1.0f / kUnitsPerMetre;
// Below this a rectangle has not moved: what physics wrote reads back within rounding.
constexpr float kMovedUnits = 0.01f;
constexpr float kMovedDegrees = 0.01f;
constexpr float kMinHalfExtent = 0.5f;  // units; Box2D needs shapes above its linear slop

// These two convert positions, velocities and impulses. Contact and ray normals have length one
// and are copied without them.
b2Vec2 ToB2(Vector2 v) { return {v.x * kToMetres, v.y * kToMetres}; }
Vector2 FromB2(b2Vec2 v) { return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre}; }

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Brings an angle into the range from -180 up to, but not including, 180: 190 becomes -170 and
// -190 becomes 170. Applied to a difference of two angles, it gives the shorter turn.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

// RebuildShape stores the collider in the user data of each fixture it creates, so the pointer is
// set for the fixtures met here. The const_cast is needed because GetUserData is not a const
// method.
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A layer outside 0 to 31 gives an empty mask and so matches nothing; shifting by such a number
// would be undefined.
LayerMask Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
}  // namespace

// A rectangle's pose in physics space, as read before a step.
struct PhysicsBodyPose {
    // Stays false when the object has no RectTransform; the other fields then hold their defaults
    // and must not be taken for a pose.
    bool ok = false;
    Vector2 position;
    float angle = 0;  // degrees
    Vector2 scale{1, 1};
    Rect rect;  // the rectangle in its local space (pivot at the origin)
};

// A Box2D body and the object it stands for: a Rigidbody2D's body, or the static body of a
// collider that has none.
struct PhysicsBodyLink {
    PhysicsSystem::SceneSpace* space = nullptr;
    // Owned by the b2World: DestroyLink destroys it, or it goes with the world.
    b2Body* body = nullptr;
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    // Not owned. A collider adds itself in AttachCollider and is taken out in DetachCollider.
    std::vector<Collider2D*> colliders;

    // The space: the root canvas's rectangle above the object, refreshed when the parent changes.
    Ref<RectTransform> rect;
    // Null when there is no canvas above, or when the object's own rectangle is the root. Physics
    // space is then the same as UI world space.
    Ref<RectTransform> root;
    GameObject* parentSeen = nullptr;
    // Needed besides parentSeen because a null parent is a valid answer and also the starting
    // value.
    bool spaceKnown = false;
    // Refreshed by Read and used by Write, so a Write relies on a Read shortly before it.
    Affine2 toScreen;  // physics space -> UI world space

    // What physics last wrote or read, to tell a rectangle moved by someone else.
    Vector2 lastPosition;
    float lastAngle = 0;

    // Pose read before the step.
    using Pose = PhysicsBodyPose;

    // Looks the rectangle and root canvas up again only when the direct parent has changed or the
    // rectangle is gone. An object without a rectangle is looked up on each call, so one added
    // later is found.
    void RefreshSpace() {
        GameObject* parent = object->Parent();
        if (spaceKnown && parent == parentSeen && rect) return;
        parentSeen = parent;
        spaceKnown = true;
        rect = object->GetComponent<RectTransform>();
        Canvas* canvas = Canvas::RootOf(*object);
        RectTransform* r = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
        root = (r != nullptr && r != rect.Get()) ? r : nullptr;
    }

    // Expresses the rectangle's world matrix relative to the root canvas, so moving or scaling the
    // whole canvas does not look like movement of the body. The position is that of the pivot.
    Pose Read() {
        Pose p;
        RefreshSpace();
        RectTransform* rt = rect.Get();
        if (rt == nullptr) return p;
        toScreen = root ? root->WorldMatrix() : Affine2{};
        const Affine2 world = rt->WorldMatrix();
        const Affine2 m = root ? toScreen.Inverse() * world : world;
        p.ok = true;
        p.position = {m.tx, m.ty};
        // The columns of the matrix are the rectangle's transformed axes: the first gives angle
        // and x scale, the second the y scale. With a = 0 and b = 2 the angle is 90 degrees and
        // the x scale 2.
        p.angle = std::atan2(m.b, m.a) * Mathf::Rad2Deg;
        p.scale = {Vector2{m.a, m.b}.Length(), Vector2{m.c, m.d}.Length()};
        p.rect = rt->rect();
        return p;
    }

    // Adds the turn to the local rotation and does not assign the angle, because the angle read in
    // physics space also contains the rotation of the parents. With 30 degrees before the step and
    // 45 after it, localRotationZ grows by 15.
    void Write(Vector2 position, float angle, float currentAngle) {
        RectTransform* rt = rect.Get();
        if (rt == nullptr) return;
        rt->SetPosition(toScreen.Apply(position));
        const float turn = WrapDegrees(angle - currentAngle);
        // Skipping tiny turns keeps rounding from changing the rotation of a rectangle that did
        // not turn.
        if (std::fabs(turn) > 1e-4f) rt->localRotationZ += turn;
    }
};

// One record serves both colliders; Deliver derives the second one's view. The colliders are held
// as Refs, so one destroyed before delivery is noticed there.
struct PhysicsSystem::Event {
    enum class Kind { Enter, Stay, Exit, TriggerEnter, TriggerExit };
    Kind kind;
    Collision2D forA;  // forA.collider is A
};

// Box2D calls these from inside its step, where the world is locked and no body may be created or
// destroyed. For that reason they queue events and call no game code.
struct PhysicsSystem::Listener final : b2ContactListener, b2ContactFilter {
    PhysicsSystem* system = nullptr;
    SceneSpace* space = nullptr;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // The fixtures keep Box2D's default filter data, which lets everything collide, so the
        // layer matrix makes the decision.
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        return system->LayersCollide(ColliderOf(a)->Layer(), ColliderOf(b)->Layer());
    }
};

struct PhysicsSystem::SceneSpace {
    Scene* scene = nullptr;
    std::unique_ptr<b2World> world;
    Listener listener;
    std::vector<std::unique_ptr<PhysicsBodyLink>> links;  // creation order
    struct Pair {
        // Usable only while the contact lives; EndContact sets it to null.
        b2Contact* contact;
        Ref<Collider2D> a, b;
        bool trigger;
        // The step in which the contact began, so that a pair does not get Stay in the same step
        // as Enter.
        std::int64_t began;
    };
    std::vector<Pair> pairs;  // in the order they began; ended ones have no contact until compacted
    // Finds a pair by its contact. The values are positions in pairs, so removing an element from
    // pairs makes them wrong until CompactPairs has rebuilt the map.
    std::unordered_map<const b2Contact*, size_t> pairIndex;
    bool pairsEnded = false;
    // Removes ended pairs in one pass and renumbers the rest: if the second of three has ended,
    // the third moves from position 2 to 1. EndContact only marks pairs, because erasing there
    // would shift the positions of all later ones.
    void CompactPairs() {
        if (!pairsEnded) return;
        std::erase_if(pairs, [](const Pair& p) { return p.contact == nullptr; });
        pairIndex.clear();
        for (size_t i = 0; i < pairs.size(); ++i) pairIndex[pairs[i].contact] = i;
        pairsEnded = false;
    }
    std::vector<Event> events;
    std::int64_t step = 0;
    // Each link's pose before the step, kept between steps so that no step allocates it.
    struct Before {
        Vector2 position;
        float angle = 0;
        b2Vec2 velocity{0, 0};
        // Set for a kinematic body that was given a travel velocity for this step, whose own
        // velocity must be put back afterwards.
        bool restoreVelocity = false;
    };
    std::vector<Before> before;
};

namespace {
// The contact as `a` sees it (a and b are the contact's two colliders, in either order).
Collision2D Describe(b2Contact* contact, Collider2D* a, Collider2D* b) {
    Collision2D c;
    c.collider = a;
    c.other = b;
    b2WorldManifold wm;
    // Works out normal, points and separations from where the bodies are now, so this must run
    // while the contact is alive.
    contact->GetWorldManifold(&wm);
    const int n = contact->GetManifold()->pointCount;
    const bool aFirst = ColliderOf(contact->GetFixtureA()) == a;
    b2Body* ba = (aFirst ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    b2Body* bb = (aFirst ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    // Without contact points the velocities are compared at the centre of a's body.
    const b2Vec2 at = n > 0 ? wm.points[0] : ba->GetWorldCenter();
    for (int i = 0; i < n; ++i) c.contacts.push_back({FromB2(wm.points[i]), wm.separations[i] * kUnitsPerMetre});
    // Box2D's normal points from its first fixture to its second.
    c.normal = aFirst ? Vector2{wm.normal.x, wm.normal.y} : Vector2{-wm.normal.x, -wm.normal.y};
    // The velocity of b as seen from a at the contact point, with spin included. If a rests and b
    // comes in at (-5, 0), the result is (-5, 0).
    c.relativeVelocity = FromB2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
    return c;
}

// Gives the other collider's view. Normal and relative velocity change sign, while contact points
// and separations are the same from both sides.
Collision2D Flip(const Collision2D& c) {
    Collision2D f = c;
    std::swap(f.collider, f.other);
    f.normal = -c.normal;
    f.relativeVelocity = -c.relativeVelocity;
    return f;
}
}  // namespace

void PhysicsSystem::Listener::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (b->serial_ < a->serial_) std::swap(a, b);  // the older collider is told first
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Taken before the push_back, so the size is the position the new pair will get.
    space->pairIndex[contact] = space->pairs.size();
    space->pairs.push_back({contact, Ref<Collider2D>(a), Ref<Collider2D>(b), trigger, space->step});
    Event e{trigger ? Event::Kind::TriggerEnter : Event::Kind::Enter, {}};
    // Box2D computes no contact points for sensors, so there is nothing to describe and the event
    // carries just the two colliders.
    if (trigger) {
        e.forA.collider = a;
        e.forA.other = b;
    } else {
        e.forA = Describe(contact, a, b);
    }
    space->events.push_back(std::move(e));
}

// Runs during a step, and also when a fixture or body with touching contacts is destroyed between
// steps. Those exits stay queued until the next delivery.
void PhysicsSystem::Listener::EndContact(b2Contact* contact) {
    const auto found = space->pairIndex.find(contact);
    if (found == space->pairIndex.end()) return;
    auto it = space->pairs.begin() + static_cast<std::ptrdiff_t>(found->second);
    space->pairIndex.erase(found);
    Event e{it->trigger ? Event::Kind::TriggerExit : Event::Kind::Exit, {}};
    e.forA.collider = it->a;
    e.forA.other = it->b;
    // Either collider may be gone by now; the relative velocity then keeps its default.
    if (!it->trigger && it->a && it->b) {
        const bool aFirst = ColliderOf(contact->GetFixtureA()) == it->a.Get();
        const b2Body* ba = (aFirst ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
        const b2Body* bb = (aFirst ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
        // This compares the velocities of the two bodies' centres, not of a contact point as
        // Describe does.
        e.forA.relativeVelocity = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    }
    it->contact = nullptr;  // Box2D frees the contact: compacted before the pairs are walked again
    space->pairsEnded = true;
    space->events.push_back(std::move(e));
}

// ---------------------------------------------------------------- system

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* s = world.GetSystem<PhysicsSystem>()) return *s;
    return world.AddSystem<PhysicsSystem>(world);
}

// All bits set means every layer collides with every other until SetLayerCollision says otherwise.
PhysicsSystem::PhysicsSystem(World& world) : world_(world) { std::fill(std::begin(matrix_), std::end(matrix_), ~0u); }

// Components may outlive the system. With their pointers cleared, a later OnDisable finds no link
// and returns without touching freed bodies.
PhysicsSystem::~PhysicsSystem() {
    for (auto& space : spaces_)
        for (auto& link : space->links) {
            if (link->rigidbody) link->rigidbody->link_ = nullptr;
            for (Collider2D* c : link->colliders) c->link_ = nullptr, c->fixture_ = nullptr;
        }
}

void PhysicsSystem::SetGravity(Vector2 gravity) {
    // Kept as well as applied, because SpaceOf gives it to worlds created later.
    gravity_ = gravity;
    for (auto& s : spaces_) s->world->SetGravity(ToB2(gravity));
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("[Physics] no layer " + std::to_string(a < 0 || a >= 32 ? a : b));
        return;
    }
    // Both rows are written so the matrix stays symmetric: Box2D may pass the two fixtures to the
    // filter in either order.
    if (collide) {
        matrix_[a] |= Bit(b);
        matrix_[b] |= Bit(a);
    } else {
        matrix_[a] &= ~Bit(b);
        matrix_[b] &= ~Bit(a);
    }
    // Box2D does not ask the filter again for existing contacts by itself, so without this a
    // changed rule would miss pairs that already touch.
    RefilterAll();
}

void PhysicsSystem::SetLayerCollision(std::string_view a, std::string_view b, bool collide) {
    SetLayerCollision(Layers::NameToLayer(a), Layers::NameToLayer(b), collide);
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[a] & Bit(b)) != 0;
}

LayerMask PhysicsSystem::Mask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    for (auto n : names) m |= Bit(Layers::NameToLayer(n));
    return m;
}

// Only marks the contacts; Box2D filters them again in its next step. A touching pair that may no
// longer collide ends there and gets its exit event.
void PhysicsSystem::RefilterAll() {
    for (auto& s : spaces_)
        for (auto& l : s->links)
            for (b2Fixture* f = l->body->GetFixtureList(); f != nullptr; f = f->GetNext()) f->Refilter();
}

// A null scene means the active one. Returns null when nothing physical has been created in that
// scene, and creates nothing itself, so queries leave no empty worlds behind.
PhysicsSystem::SceneSpace* PhysicsSystem::FindSpace(Scene* scene) {
    if (scene == nullptr) scene = world_.ActiveScene();
    for (auto& s : spaces_)
        if (s->scene == scene) return s.get();
    return nullptr;
}

PhysicsSystem::SceneSpace& PhysicsSystem::SpaceOf(Scene& scene) {
    if (SceneSpace* s = FindSpace(&scene)) return *s;
    auto space = std::make_unique<SceneSpace>();
    space->scene = &scene;
    space->world = std::make_unique<b2World>(ToB2(gravity_));
    space->listener.system = this;
    // The listener and the links keep the address of the space. It stays the same when spaces_
    // grows, since the vector holds pointers.
    space->listener.space = space.get();
    space->world->SetContactListener(&space->listener);
    space->world->SetContactFilter(&space->listener);
    spaces_.push_back(std::move(space));
    return *spaces_.back();
}

int PhysicsSystem::BodyCount() const {
    int n = 0;
    for (const auto& s : spaces_) n += s->world->GetBodyCount();
    return n;
}

// Makes a body at the rectangle's current pose; without a Rigidbody2D it is static. The settings
// come from the component's stored fields, which is how values set while it was disabled take
// effect, along with the velocity saved by OnDisable.
PhysicsBodyLink& PhysicsSystem::CreateLink(GameObject& object, Rigidbody2D* rb) {
    SceneSpace& space = SpaceOf(*object.GetScene());
    auto link = std::make_unique<PhysicsBodyLink>();
    link->space = &space;
    link->object = &object;
    link->rigidbody = rb;
    const PhysicsBodyLink::Pose pose = link->Read();
    b2BodyDef def;
    def.type = rb ? ToB2(rb->type_) : b2_staticBody;
    def.position = ToB2(pose.position);
    def.angle = pose.angle * Mathf::Deg2Rad;
    if (rb != nullptr) {
        def.gravityScale = rb->gravityScale_;
        def.linearDamping = rb->linearDamping_;
        def.angularDamping = rb->angularDamping_;
        def.fixedRotation = rb->freezeRotation_;
        def.bullet = rb->bullet_;
        def.linearVelocity = ToB2(rb->velocity_);
        def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
    }
    link->body = space.world->CreateBody(&def);
    link->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(link.get());
    // Starts the comparison from the pose just read, or the first step would take the starting
    // position for a move.
    link->lastPosition = pose.position;
    link->lastAngle = pose.angle;
    space.links.push_back(std::move(link));
    return *space.links.back();
}

// Frees the link, so the caller must not use the pointer afterwards. It does not clear the
// rigidbody's own pointer; Rigidbody2D::OnDisable does that before calling.
void PhysicsSystem::DestroyLink(PhysicsBodyLink* link) {
    SceneSpace& space = *link->space;
    // Destroying the body destroys its fixtures too, so the colliders must forget them. Clearing
    // built_ makes the next RebuildShape create a new fixture instead of finding nothing changed.
    for (Collider2D* c : link->colliders) c->link_ = nullptr, c->fixture_ = nullptr, c->built_.reset();
    space.world->DestroyBody(link->body);  // ends its contacts: exits are queued for delivery
    std::erase_if(space.links, [&](const auto& l) { return l.get() == link; });
}

void PhysicsSystem::AttachCollider(Collider2D& c) {
    // Given once and kept when the collider is disabled or changes bodies. It fixes the order of
    // event delivery and query results.
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    Rigidbody2D* rb = c.GetComponent<Rigidbody2D>();
    // A disabled Rigidbody2D has no link, so its colliders get static bodies of their own, one for
    // each collider.
    PhysicsBodyLink* link = (rb && rb->link_) ? rb->link_ : &CreateLink(c.GetGameObject(), nullptr);
    c.link_ = link;
    link->colliders.push_back(&c);
    RebuildShape(c);
}

void PhysicsSystem::DetachCollider(Collider2D& c) {
    PhysicsBodyLink* link = c.link_;
    if (link == nullptr) return;
    // Destroying the fixture can call EndContact, so it happens while the collider is still
    // linked.
    if (c.fixture_ != nullptr) link->body->DestroyFixture(static_cast<b2Fixture*>(c.fixture_));
    c.fixture_ = nullptr;
    c.built_.reset();
    c.link_ = nullptr;
    std::erase(link->colliders, &c);
    // A static body exists only for its collider and goes with it. A rigidbody's link stays, even
    // without colliders.
    if (link->rigidbody == nullptr && link->colliders.empty()) DestroyLink(link);
}

void PhysicsSystem::RebuildShape(Collider2D& c) { RebuildShape(c, c.link_->Read()); }

// Replaces the fixture only if something it depends on has changed. This runs for each collider on
// each step, and a new fixture would end its contacts and raise needless exit and enter events.
void PhysicsSystem::RebuildShape(Collider2D& c, const PhysicsBodyLink::Pose& pose) {
    PhysicsBodyLink& link = *c.link_;
    // The key must hold every value the fixture is built from; a setting left out of it would have
    // no effect when changed at run time.
    Collider2D::ShapeKey key{c.shape, c.isTrigger, {}, {}, c.offset, c.density, c.friction, c.restitution, c.points};
    // An object without a rectangle gets a box of 100 by 100 units centred on its origin.
    const Rect r = pose.ok ? pose.rect : Rect{-50, -50, 100, 100};
    // Box2D bodies have no scale, so it goes into the shape: a 200 by 100 rectangle at scale (2,
    // 1) becomes 400 by 100.
    key.size = Vector2::Scale(r.size(), pose.scale);
    key.centre = Vector2::Scale(r.center() + c.offset, pose.scale);
    if (c.built_ && *c.built_ == key) return;
    if (c.fixture_ != nullptr) link.body->DestroyFixture(static_cast<b2Fixture*>(c.fixture_));
    c.fixture_ = nullptr;

    const float hw = std::max(key.size.x / 2, kMinHalfExtent), hh = std::max(key.size.y / 2, kMinHalfExtent);
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    bool polygonOk = false;
    // The upper limit also protects the fixed array below, which has room for just that many
    // corners.
    if (c.shape == ColliderShape::Polygon && c.points.size() >= 3 && c.points.size() <= b2_maxPolygonVertices) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < c.points.size(); ++i) {
            // Corners are fractions of the rectangle: with r.x = -100 and a width of 200, an x of
            // 0.25 lands at -50 before offset and scale.
            const Vector2 local{r.x + c.points[i].x * r.width + c.offset.x, r.y + c.points[i].y * r.height + c.offset.y};
            v[i] = ToB2(Vector2::Scale(local, pose.scale));
        }
        // Box2D gives up on (and asserts over) corners without an area between them.
        float twiceArea = 0;
        for (size_t i = 0; i < c.points.size(); ++i) {
            const b2Vec2 a = v[i], b = v[(i + 1) % c.points.size()];
            // The sum of these cross products is twice the signed area. The sign depends on the
            // winding, so it is dropped below and both directions are accepted.
            twiceArea += a.x * b.y - a.y * b.x;
        }
        // Converted back from square metres, this asks for an area above one square unit.
        polygonOk = std::fabs(twiceArea) * kUnitsPerMetre * kUnitsPerMetre > 2;
        // Set builds the convex hull of the corners, so a hollow in the outline is filled.
        if (polygonOk) polygon.Set(v, static_cast<int32>(c.points.size()));
    }
    if (c.shape == ColliderShape::Polygon && !polygonOk)
        Log::Error("[Physics] the polygon of " + c.GetGameObject().name + " needs 3 to 8 corners around an area; using its box");
    if (c.shape == ColliderShape::Circle) {
        circle.m_p = ToB2(key.centre);
        // The circle fits inside the rectangle: 200 by 100 gives a radius of 50 units.
        circle.m_radius = std::min(hw, hh) * kToMetres;
        def.shape = &circle;
    } else {
        // The box is not turned here, because the body's own angle already turns it.
        if (!polygonOk) polygon.SetAsBox(hw * kToMetres, hh * kToMetres, ToB2(key.centre), 0);
        def.shape = &polygon;
    }
    def.density = c.density;
    def.friction = c.friction;
    def.restitution = c.restitution;
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Box2D copies the shape, so the local polygon and circle may go out of scope.
    c.fixture_ = link.body->CreateFixture(&def);
    c.built_ = std::move(key);
}

// Works in three passes over each space: bring bodies in line with rectangles, step, write bodies
// back. No listener runs before all spaces are finished, so the link lists cannot change under the
// loops and before[i] keeps belonging to links[i].
void PhysicsSystem::OnFixedStep(World& world) {
    // A scene that is gone leaves an empty physics world behind.
    const auto loaded = world.LoadedScenes();
    std::erase_if(spaces_, [&](const auto& s) {
        return s->links.empty() && std::find(loaded.begin(), loaded.end(), s->scene) == loaded.end();
    });
    const float dt = world.time.fixedDeltaTime;
    // Travel velocities below are divided by dt, so a step without length is left out.
    if (dt <= 0) return;

    for (auto& spacePtr : spaces_) {
        SceneSpace& space = *spacePtr;
        using Before = SceneSpace::Before;
        std::vector<Before>& before = space.before;
        before.assign(space.links.size(), Before{});
        for (size_t i = 0; i < space.links.size(); ++i) {
            PhysicsBodyLink& link = *space.links[i];
            const PhysicsBodyLink::Pose pose = link.Read();
            Before& b = before[i];
            // Without a rectangle the body's own pose stands in, so the freezing after the step
            // still has a position to return to.
            b.position = pose.ok ? pose.position : FromB2(link.body->GetPosition());
            b.angle = pose.ok ? pose.angle : link.body->GetAngle() * Mathf::Rad2Deg;
            b.restoreVelocity = false;
            if (!pose.ok) continue;
            // Done before the movement check, so a resized rectangle has its new shape in this
            // step even if it stayed in place.
            for (Collider2D* c : link.colliders) RebuildShape(*c, pose);
            // Compares with what physics last wrote or read, so its own results do not count as
            // moves. The angle difference is wrapped because a body's angle keeps counting: 370
            // degrees and a rectangle read as 10 are the same.
            const bool moved = Vector2::Distance(pose.position, link.lastPosition) > kMovedUnits ||
                               std::fabs(WrapDegrees(pose.angle - link.lastAngle)) > kMovedDegrees;
            Rigidbody2D* rb = link.rigidbody;
            std::optional<Vector2> target = rb ? rb->movePosition_ : std::nullopt;
            std::optional<float> targetAngle = rb ? rb->moveRotation_ : std::nullopt;
            // A target holds for one step and is used up here.
            if (rb) rb->movePosition_.reset(), rb->moveRotation_.reset();
            if (moved) {
                // A target from MovePosition wins over a rectangle that was moved as well;
                // position and angle are decided separately.
                if (!target) target = pose.position;
                if (!targetAngle) targetAngle = pose.angle;
            }
            if (rb && rb->type_ == BodyType::Kinematic && (target || targetAngle)) {
                // Travels there through the step, so what it meets is pushed, not overlapped.
                b.velocity = link.body->GetLinearVelocity();
                b.restoreVelocity = true;
                const Vector2 now = FromB2(link.body->GetPosition());
                const float nowAngle = link.body->GetAngle() * Mathf::Rad2Deg;
                // The gap divided by dt: 10 units with a dt of 0.02 ask for 500 units per second.
                // With only an angle as target the body stays in place for this step.
                link.body->SetLinearVelocity(ToB2(target ? (*target - now) / dt : Vector2{}));
                // Turns the shorter way: from 170 to -170 degrees is a turn of 20, not -340.
                link.body->SetAngularVelocity(targetAngle ? WrapDegrees(*targetAngle - nowAngle) * Mathf::Deg2Rad / dt : 0);
                b.position = target.value_or(b.position);
            } else if (target || targetAngle) {
                // Other bodies are placed at the target directly. Whichever of position and angle
                // has no target is taken from the body.
                const float angle = targetAngle.value_or(link.body->GetAngle() * Mathf::Rad2Deg);
                link.body->SetTransform(ToB2(target.value_or(FromB2(link.body->GetPosition()))), angle * Mathf::Deg2Rad);
                // SetTransform does not wake a sleeping body, which would then ignore its new
                // surroundings.
                link.body->SetAwake(true);
                b.position = target.value_or(b.position);
            }
            // Takes away speed on a frozen axis before the step. A collision can still push the
            // body along it, so the position is put back after the step too.
            if (rb && (rb->freezeX_ || rb->freezeY_)) {
                b2Vec2 v = link.body->GetLinearVelocity();
                if (rb->freezeX_) v.x = 0;
                if (rb->freezeY_) v.y = 0;
                link.body->SetLinearVelocity(v);
            }
            // Recorded before the step because static and sleeping bodies are skipped in the
            // write-back; otherwise one move would be seen again in each later step.
            link.lastPosition = b.position;
            link.lastAngle = b.angle;
        }

        // Counted up before stepping, so contacts that begin in this step carry its number.
        ++space.step;
        space.world->Step(dt, velocityIterations, positionIterations);

        for (size_t i = 0; i < space.links.size(); ++i) {
            PhysicsBodyLink& link = *space.links[i];
            Rigidbody2D* rb = link.rigidbody;
            // Static bodies follow their rectangles and are not written back.
            if (rb == nullptr || rb->type_ == BodyType::Static) continue;
            b2Body* body = link.body;
            if (rb->freezeX_ || rb->freezeY_) {
                b2Vec2 p = body->GetPosition();
                const b2Vec2 was = ToB2(before[i].position);
                if (rb->freezeX_) p.x = was.x;
                if (rb->freezeY_) p.y = was.y;
                body->SetTransform(p, body->GetAngle());
            }
            // The travel velocity was meant for this step alone; left in place, it would carry the
            // body on past its target.
            if (before[i].restoreVelocity) {
                body->SetLinearVelocity(before[i].velocity);
                body->SetAngularVelocity(0);
            }
            // A sleeping body has not moved, so its rectangle is left alone. One that was sent to
            // a target is written in any case.
            if (!body->IsAwake() && !before[i].restoreVelocity) continue;
            const Vector2 p = FromB2(body->GetPosition());
            const float angle = body->GetAngle() * Mathf::Rad2Deg;
            // before[i].angle is the angle the rectangle had when read, not the target, since
            // Write needs the turn from there.
            link.Write(p, angle, before[i].angle);
            link.lastPosition = p;
            link.lastAngle = angle;
        }

        // Must come before the loop, which uses the contact pointers that ended pairs no longer
        // have.
        space.CompactPairs();
        for (const auto& pair : space.pairs) {
            if (pair.trigger || pair.began == space.step || !pair.a || !pair.b) continue;
            // Describing a contact costs a manifold computation for each touching pair, so it is
            // left out when neither side listens.
            if (!pair.a->collisionStay.HasListeners() && !pair.b->collisionStay.HasListeners()) continue;
            if (!pair.contact->IsTouching()) continue;
            space.events.push_back({Event::Kind::Stay, Describe(pair.contact, pair.a.Get(), pair.b.Get())});
        }
    }
    // An index stays good if a listener creates a body in another scene and spaces_ grows; an
    // iterator might not.
    for (size_t i = 0; i < spaces_.size(); ++i) Deliver(*spaces_[i]);
}

void PhysicsSystem::Deliver(SceneSpace& space) {
    // Events raised while delivering (a listener destroying a body ends its contacts) wait for
    // the next step's delivery.
    std::vector<Event> events;
    events.swap(space.events);
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            // Checked again for each side: the first side's listener may have destroyed either.
            Collider2D* self = (side == 0 ? e.forA.collider : e.forA.other).Get();
            Collider2D* other = (side == 0 ? e.forA.other : e.forA.collider).Get();
            if (self == nullptr || other == nullptr) break;
            // Picks the list for the kind of event. Null stands for the two trigger kinds, whose
            // listeners get the other collider and not a Collision2D.
            EventList<const Collision2D&>* list = e.kind == Event::Kind::Enter  ? &self->collisionEnter
                                                  : e.kind == Event::Kind::Stay ? &self->collisionStay
                                                  : e.kind == Event::Kind::Exit ? &self->collisionExit
                                                                                : nullptr;
            if (list == nullptr) {
                (e.kind == Event::Kind::TriggerEnter ? self->triggerEnter : self->triggerExit).Invoke(*other);
            } else if (list->HasListeners()) {
                // Only the second side needs a copy turned round.
                if (side == 0) list->Invoke(e.forA);
                else list->Invoke(Flip(e.forA));
            }
        }
    }
}

// ---------------------------------------------------------------- queries

namespace {
struct PointQuery final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    // Box2D reports a fixture when its enlarged bounding box meets the query, so these are
    // candidates and still need an exact test. Returning true keeps the search going.
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};
}  // namespace

std::vector<Collider2D*> PhysicsSystem::OverlapPointAll(Vector2 point, LayerMask mask, Scene* scene) {
    std::vector<Collider2D*> out;
    SceneSpace* space = FindSpace(scene);
    if (space == nullptr) return out;
    PointQuery q;
    const b2Vec2 p = ToB2(point);
    // The query takes a box, so the point gets one reaching 0.0001 metres to each side; TestPoint
    // then decides.
    b2AABB box{{p.x - 1e-4f, p.y - 1e-4f}, {p.x + 1e-4f, p.y + 1e-4f}};
    space->world->QueryAABB(&q, box);
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        if ((Bit(c->Layer()) & mask) != 0 && f->TestPoint(p)) out.push_back(c);
    }
    // Box2D's order depends on its internal tree; sorting by serial puts the collider attached
    // first in front and makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
    return out;
}

Collider2D* PhysicsSystem::OverlapPoint(Vector2 point, LayerMask mask, Scene* scene) {
    auto all = OverlapPointAll(point, mask, scene);
    // Where several overlap, the one attached first wins.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsSystem::BoundsContainingAll(Vector2 point, LayerMask mask, Scene* scene) {
    std::vector<Collider2D*> out;
    SceneSpace* space = FindSpace(scene);
    if (space == nullptr) return out;
    // Asks BoundsContain of each collider in the scene and not the exact shape, so the cost grows
    // with the number of colliders.
    for (const auto& l : space->links)
        for (Collider2D* c : l->colliders)
            if ((Bit(c->Layer()) & mask) != 0 && c->BoundsContain(point)) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
    return out;
}

namespace {
struct RayQuery final : b2RayCastCallback {
    LayerMask mask;
    bool all;
    std::vector<std::pair<float, RaycastHit2D>> hits;
    // The return value steers Box2D: -1 ignores this fixture, 1 goes on with the whole ray, and
    // the fraction cuts the ray off at this hit, so that only nearer ones follow. Without `all`,
    // hits therefore holds one entry, the nearest so far.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if ((Bit(c->Layer()) & mask) == 0) return -1;
        RaycastHit2D h;
        h.collider = c;
        h.point = FromB2(point);
        h.normal = {normal.x, normal.y};
        if (!all) hits.clear();
        hits.emplace_back(fraction, h);
        return all ? 1 : fraction;
    }
};
}  // namespace

std::vector<RaycastHit2D> PhysicsSystem::SegmentAll(Vector2 from, Vector2 to, LayerMask mask, Scene* scene) {
    std::vector<RaycastHit2D> out;
    SceneSpace* space = FindSpace(scene);
    // Box2D asserts on a ray without length.
    if (space == nullptr || Vector2::Distance(from, to) < 1e-4f) return out;
    RayQuery q;
    q.mask = mask;
    q.all = true;
    space->world->RayCast(&q, ToB2(from), ToB2(to));
    // Fixtures are not reported in order along the ray. Hits at the same fraction are ordered by
    // serial.
    std::stable_sort(q.hits.begin(), q.hits.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.collider->serial_ < b.second.collider->serial_;
    });
    const float length = Vector2::Distance(from, to);
    for (auto& [fraction, hit] : q.hits) {
        // The fraction is the share of the segment: 0.25 of 400 units is a distance of 100.
        hit.distance = fraction * length;
        out.push_back(hit);
    }
    return out;
}

RaycastHit2D PhysicsSystem::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, Scene* scene) {
    SceneSpace* space = FindSpace(scene);
    const Vector2 d = direction.Normalized();
    // A direction without length or a distance of zero or less gives an empty hit, whose collider
    // is not to be used.
    if (space == nullptr || distance <= 0 || d.SqrLength() == 0) return {};
    RayQuery q;
    q.mask = mask;
    q.all = false;
    space->world->RayCast(&q, ToB2(origin), ToB2(origin + d * distance));
    if (q.hits.empty()) return {};
    RaycastHit2D hit = q.hits.back().second;
    hit.distance = q.hits.back().first * distance;
    return hit;
}

void PhysicsSystem::DebugGeometry(std::vector<DebugShape>& shapes, std::vector<Vector2>& contacts) const {
    for (const auto& space : spaces_) {
        for (const auto& link : space->links) {
            const b2Transform& xf = link->body->GetTransform();
            for (b2Fixture* f = link->body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                DebugShape s;
                s.trigger = f->IsSensor();
                s.awake = link->body->IsAwake();
                s.isStatic = link->body->GetType() == b2_staticBody;
                if (f->GetType() == b2Shape::e_circle) {
                    const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
                    const b2Vec2 centre = b2Mul(xf, circle->m_p);
                    // Circles are drawn as 24 corners, 15 degrees apart.
                    for (int i = 0; i < 24; ++i) {
                        const float a = static_cast<float>(i) / 24 * 2 * Mathf::PI;
                        const b2Vec2 p = centre + circle->m_radius * b2Vec2(std::cos(a), std::sin(a));
                        s.outline.push_back(link->toScreen.Apply(FromB2(p)));
                    }
                } else if (f->GetType() == b2Shape::e_polygon) {
                    const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
                    for (int i = 0; i < poly->m_count; ++i)
                        s.outline.push_back(link->toScreen.Apply(FromB2(b2Mul(xf, poly->m_vertices[i]))));
                }
                shapes.push_back(std::move(s));
            }
        }
        const Affine2 toScreen = space->links.empty() ? Affine2{} : space->links.front()->toScreen;
        for (const auto& pair : space->pairs) {
            // A body destroyed since the last step leaves pairs without a contact until the next
            // compaction, so null must be expected here.
            if (pair.trigger || pair.contact == nullptr || !pair.contact->IsTouching()) continue;
            b2WorldManifold wm;
            pair.contact->GetWorldManifold(&wm);
            for (int i = 0; i < pair.contact->GetManifold()->pointCount; ++i) contacts.push_back(toScreen.Apply(FromB2(wm.points[i])));
        }
    }
}

// ---------------------------------------------------------------- rigidbody

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Cloneable<Rigidbody2D>(other),
      type_(other.type_),
      gravityScale_(other.gravityScale_),
      linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_),
      freezeRotation_(other.freezeRotation_),
      freezeX_(other.freezeX_),
      freezeY_(other.freezeY_),
      bullet_(other.bullet_),
      velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()) {}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::Of(GetWorld());
    // Comes before the colliders are moved, because AttachCollider chooses this body by its link_.
    link_ = &system.CreateLink(GetGameObject(), this);
    // Colliders that stood alone move onto this body.
    for (Collider2D* c : GetGameObject().GetComponents<Collider2D>()) {
        // A collider without a link is disabled and attaches itself when it is enabled.
        if (c->link_ == nullptr || c->link_ == link_) continue;
        system.DetachCollider(*c);
        system.AttachCollider(*c);
    }
}

void Rigidbody2D::OnDisable() {
    if (link_ == nullptr) return;
    PhysicsSystem& system = PhysicsSystem::Of(GetWorld());
    // Saved while the body still exists, so that enabling the component again goes on with the
    // same motion.
    velocity_ = Velocity();
    angularVelocity_ = AngularVelocity();
    // A copy, because DetachCollider removes entries from the link's own list.
    std::vector<Collider2D*> colliders = link_->colliders;
    for (Collider2D* c : colliders) system.DetachCollider(*c);
    PhysicsBodyLink* link = link_;
    // Cleared before the colliders are attached again, or they would join the body just destroyed.
    // As it is, the active ones get static bodies.
    link_ = nullptr;
    system.DestroyLink(link);
    for (Collider2D* c : colliders)
        if (c->IsActiveAndEnabled()) system.AttachCollider(*c);
}

// Like the setters below, this stores the value and passes it to the body if there is one;
// CreateLink applies the stored value otherwise.
void Rigidbody2D::SetType(BodyType type) {
    type_ = type;
    if (link_) {
        link_->body->SetType(ToB2(type));
        link_->body->SetAwake(true);
    }
}
void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    // A sleeping body is not simulated, so without waking it the new gravity scale would show no
    // effect.
    if (link_) link_->body->SetGravityScale(s), link_->body->SetAwake(true);
}
void Rigidbody2D::SetLinearDamping(float d) {
    linearDamping_ = d;
    if (link_) link_->body->SetLinearDamping(d);
}
void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (link_) link_->body->SetFixedRotation(f);
}
// Box2D can lock rotation but not a single axis, so these flags are carried out by OnFixedStep
// around the step.
void Rigidbody2D::SetFreezePosition(bool x, bool y) {
    freezeX_ = x;
    freezeY_ = y;
}
void Rigidbody2D::SetBullet(bool b) {
    bullet_ = b;
    if (link_) link_->body->SetBullet(b);
}

// While a body exists it is the source, since collisions change it; the field holds the value for
// the time without one.
Vector2 Rigidbody2D::Velocity() const { return link_ ? FromB2(link_->body->GetLinearVelocity()) : velocity_; }
void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (link_) link_->body->SetLinearVelocity(ToB2(v)), link_->body->SetAwake(true);
}
float Rigidbody2D::AngularVelocity() const {
    return link_ ? link_->body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float dps) {
    angularVelocity_ = dps;
    if (link_) link_->body->SetAngularVelocity(dps * Mathf::Deg2Rad), link_->body->SetAwake(true);
}
// Has no effect without a body, and is not kept for later. An impulse of 10 on a mass of 2 changes
// the velocity by 5 units per second.
void Rigidbody2D::AddImpulse(Vector2 impulse) {
    if (link_) link_->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}
void Rigidbody2D::AddImpulseAt(Vector2 impulse, Vector2 point) {
    if (link_) link_->body->ApplyLinearImpulse(ToB2(impulse), ToB2(point), true);
}
// Box2D clears forces after a step, so a lasting push has to be applied again for each step.
void Rigidbody2D::AddForce(Vector2 force) {
    if (link_) link_->body->ApplyForceToCenter(ToB2(force), true);
}
void Rigidbody2D::AddTorque(float torque) {
    // Torque is force times arm. Both are lengths in units here, hence the factor twice.
    if (link_) link_->body->ApplyTorque(torque * kToMetres * kToMetres, true);
}
float Rigidbody2D::Mass() const { return link_ ? link_->body->GetMass() : 0; }
bool Rigidbody2D::IsAwake() const { return link_ && link_->body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (link_) link_->body->SetAwake(true);
}
// In physics space, relative to the root canvas; zero without a body.
Vector2 Rigidbody2D::Position() const { return link_ ? FromB2(link_->body->GetPosition()) : Vector2{}; }
float Rigidbody2D::Rotation() const { return link_ ? link_->body->GetAngle() * Mathf::Rad2Deg : 0; }
// Only noted here and carried out by the next fixed step; of several calls before it, the last one
// counts.
void Rigidbody2D::MovePosition(Vector2 p) { movePosition_ = p; }
void Rigidbody2D::MoveRotation(float degrees) { moveRotation_ = degrees; }

// ---------------------------------------------------------------- collider

Collider2D::Collider2D(const Collider2D& other)
    : Cloneable<Collider2D>(other),
      shape(other.shape),
      isTrigger(other.isTrigger),
      offset(other.offset),
      points(other.points),
      density(other.density),
      friction(other.friction),
      restitution(other.restitution),
      collisionEnter(other.collisionEnter),
      collisionStay(other.collisionStay),
      collisionExit(other.collisionExit),
      triggerEnter(other.triggerEnter),
      triggerExit(other.triggerExit) {}

Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() { PhysicsSystem::Of(GetWorld()).AttachCollider(*this); }
void Collider2D::OnDisable() {
    // The link is already gone if the physics system was destroyed first.
    if (link_) PhysicsSystem::Of(GetWorld()).DetachCollider(*this);
}

Rigidbody2D* Collider2D::AttachedBody() const { return link_ ? link_->rigidbody : nullptr; }
int Collider2D::Layer() const { return GetGameObject().layer; }
bool Collider2D::CompareTag(std::string_view tag) const { return GetGameObject().tag == tag; }

// Gives the bounding box in physics space: from the fixture at the body's current pose, or from
// the plain rectangle while there is no fixture.
Rect Collider2D::Bounds() const {
    if (fixture_ != nullptr) {
        const auto* f = static_cast<const b2Fixture*>(fixture_);
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        const Vector2 lo = FromB2(box.lowerBound), hi = FromB2(box.upperBound);
        if (f->GetType() == b2Shape::e_polygon) {
            // Box2D pads polygons by its skin; bounds read as the rectangle the game drew.
            const float skin = b2_polygonRadius * kUnitsPerMetre;
            return Rect::MinMax(lo.x + skin, lo.y + skin, hi.x - skin, hi.y - skin);
        }
        return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    }
    const auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return {};
    const Canvas* canvas = Canvas::RootOf(GetGameObject());
    const RectTransform* root = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
    // Brings the corners into the same space RefreshSpace chooses, so both branches can be
    // compared with each other.
    const Affine2 inv = (root && root != rt) ? root->WorldMatrix().Inverse() : Affine2{};
    auto corners = rt->GetWorldCorners();
    // The limits start inside out, so the first corner replaces all four.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& c : corners) {
        const Vector2 p = inv.Apply(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Tests the exact shape, so a point in the corner of a circle's box is outside; without a fixture
// the bounds have to do.
bool Collider2D::OverlapPoint(Vector2 point) const {
    if (fixture_ == nullptr) return BoundsContain(point);
    return static_cast<const b2Fixture*>(fixture_)->TestPoint(ToB2(point));
}

Vector2 Collider2D::ScreenToPhysics(Vector2 screen) const {
    if (link_ == nullptr) return screen;
    // Called to refresh toScreen, as the canvas may have moved or been scaled since the last step.
    link_->Read();
    return link_->toScreen.Inverse().Apply(screen);
}

Vector2 Collider2D::PhysicsToScreen(Vector2 point) const {
    if (link_ == nullptr) return point;
    link_->Read();
    return link_->toScreen.Apply(point);
}

bool Collider2D::ContainsScreenPoint(Vector2 screen) const { return OverlapPoint(ScreenToPhysics(screen)); }

}  // namespace Engine
