// The UI system of a world: turns the frame's touches into pointer events (hit testing from the
// top), keeps the selected object (keyboard focus), places root canvases on the screen and
// runs layout groups. Install it once per world with UISystem::Install.
#pragma once

#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class Graphic;

struct RaycastHit {
    Ref<GameObject> object;
    Graphic* graphic = nullptr;
};

class UISystem : public WorldSystem {
public:
    static UISystem& Install(World& world);
    static UISystem* Of(World& world) { return world.GetSystem<UISystem>(); }

    float dragThreshold = 10;  // screen pixels before a press becomes a drag

    // Topmost raycast target under a screen point, or none.
    RaycastHit Raycast(World& world, Vector2 screen) const;
    // Every raycast target under the point, topmost first.
    std::vector<RaycastHit> RaycastAll(World& world, Vector2 screen) const;

    GameObject* Selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    bool IsPointerOverUI(World& world, Vector2 screen) const { return static_cast<bool>(Raycast(world, screen).object); }
    const PointerEventData* Pointer(int id) const;

    SystemPhase Phase() const override { return SystemPhase::UI; }
    void OnInput(World& world) override;
    void OnLayout(World& world) override;

private:
    void Press(World& world, PointerEventData& p);
    void Move(World& world, PointerEventData& p);
    void Release(World& world, PointerEventData& p, bool cancelled);
    void UpdateEnter(PointerEventData& p, GameObject* hit);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace Engine
