// World-space drawing beside the UI canvases: objects placed in world units (a map, bodies that
// live outside any canvas, AR overlays) seen through an orthographic camera.
//
// A Transform2D places an object in world units (y up, degrees counter-clockwise), relative to
// the nearest Transform2D above it. A SpriteRenderer draws a sprite centred on its pivot, sized
// by the sprite's pixels-per-unit unless given a size. A Camera2D maps world units to the screen:
// at zoom 1 it shows viewHeight world units from the bottom to the top of the screen, centred on
// its position; zoom 2 shows half as much, twice as big.
//
// Layers: every camera draws either beneath the canvases (the default: a map under the UI) or
// above them (markers over everything); cameras of one layer draw in depth order, and within a
// camera sprites draw by sorting order, then in the order they were enabled. Cameras and sprites
// keep themselves in a list of the world's, so a frame visits only them, never the whole tree. The SDL front end draws the world layer
// beneath, then the canvases, then the world layer above.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class World;

class Transform2D : public Cloneable<Transform2D> {
public:
    Vector2 localPosition;
    float localRotation = 0;
    Vector2 localScale{1, 1};

    Transform2D* Parent() const;
    Affine2 LocalMatrix() const { return Affine2::TRS(localPosition, localRotation, localScale); }
    Affine2 WorldMatrix() const;
    Vector2 position() const { return WorldMatrix().Apply({0, 0}); }
    void SetPosition(Vector2 world);
};

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    SpritePtr sprite;
    Color color = Color::White();
    Vector2 size;  // world units; zero: the sprite's pixels over its pixels-per-unit
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    // The drawn size in world units.
    Vector2 DrawSize() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Camera2D : public Cloneable<Camera2D> {
public:
    enum class Layer { BeneathCanvases, AboveCanvases };
    Vector2 position;
    float zoom = 1;
    float viewHeight = 10;  // world units top to bottom at zoom 1
    Layer layer = Layer::BeneathCanvases;
    int depth = 0;
    // Bits of the object layers this camera shows (a map camera its map, a marker camera the
    // markers); all of them by default.
    std::uint32_t cullingMask = 0xffffffffu;
    // Fills the screen before a beneath-canvases camera draws (alpha 0: leaves it as it is).
    Color background = Color::Clear();

    // Screen pixels (y up) per world unit.
    float PixelsPerUnit(const World& world) const;
    Affine2 WorldToScreen(const World& world) const;
    Vector2 ScreenToWorld(const World& world, Vector2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The world layers of this frame: what cameras beneath the canvases see, and what cameras above
// them see. Commands are in screen pixels, like the UI's.
void BuildWorldDrawLists(World& world, DrawList& beneath, DrawList& above);

}  // namespace Engine
