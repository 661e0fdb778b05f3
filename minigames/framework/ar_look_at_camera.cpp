/*
 * Computes the turn from the camera's bearing, and keeps the last one while no camera source is
 * set.
 */
#include "minigames/framework/ar_look_at_camera.h"

#include <cmath>

float LookAtCamera::AngleTo(Engine::Vector3 camera, Engine::Vector3 object) {
    constexpr float kPi = 3.1415927f;
    return std::atan2(camera.z - object.z, camera.x - object.x) * 180.0f / kPi;
}

void LookAtCamera::Face() {
    if (!arCamera) return;
    m_angle = AngleTo(arCamera(), position);
    yaw = -(m_angle + 90.0f);
}
