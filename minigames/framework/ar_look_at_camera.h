// Turns a flat character standing in the AR world to face the viewer, about its vertical axis
// only (it never leans towards a camera held above it). Every frame the object's rotation is
// set anew from the angle of the camera seen from the object on the ground plane (x, z), so it
// does not drift: m_angle = atan2(camera z - object z, camera x - object x) in degrees, and the
// object's turn about its vertical axis is -(m_angle + 90) degrees.
//
// Our AR world is drawn flat on the camera picture and has no 3D camera object: the scene hands
// the main camera's position in as `arCamera`, read on the first frame and then every frame
// (the camera moves), and reads the turn back from `yaw`.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

class LookAtCamera : public Engine::Cloneable<LookAtCamera> {
  public:
    std::function<Engine::Vector3()> arCamera;
    Engine::Vector3 position;  // the object's world position
    float m_angle = 0;
    float yaw = 0;  // degrees about the vertical axis, from a rotation of (0, 0, 0)

    // The angle of `camera` seen from `object` on the ground plane, in degrees.
    static float AngleTo(Engine::Vector3 camera, Engine::Vector3 object);
    void Face();

  protected:
    void OnUpdate() override { Face(); }
};
