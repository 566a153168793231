/*
 * Carries the object's starting Euler angles in `angle` and writes them back each frame with a new
 * y.
 */
#include "popit/Rotate.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void Rotate::onFirstFrame() { angle = transform().localEulerAngles(); }

void Rotate::onFrame() {
    angle.y = std::fmod(angle.y + engine::Time::deltaTime() * 100, 360.0f);  // same turn, no drift in precision
    transform().setLocalEulerAngles(angle);
}
