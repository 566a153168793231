#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/anim/MotionArgs.h"
#include "platform/math/Vector.h"

namespace engine {

class Component;
class SceneObject;

// Fire-and-forget tweens started from code: move, scale, rotate an object, or run a value.
// - A tween begins at the call, or when its delay ends: its start value is read then, and a
//   speed turns into a time then (distance, in world or local units, scale units or degrees).
// - It steps in the Late phase from the frame after it began. On arrival it sets the exact end
//   value and calls onComplete once, in the Late phase. Looping tweens never complete.
// - A tween whose object is destroyed or deactivated (for a value tween: whose owner is destroyed,
//   disabled or deactivated) stops at once, silently: no further updates, no completion.
// - One move, one scale and one rotation per object: a new moveTo/moveBy on an object replaces
//   the move it already has (the old one stops without completing), likewise for scales and
//   rotations. Value tweens never replace one another.
// - 2D mode (set by the game at start): moves leave z alone (a target's z and a delta's z are
//   ignored, distances for speeds are measured in x and y); scales, rotations and values are
//   unchanged. World::reset() clears it.
// - Completions run after the target has arrived; a callback that reaches another object should
//   hold it by Ref, since only the target's own life is watched.
namespace Motion {
void moveTo(SceneObject& o, Vec3 target, MotionArgs args = {});
void moveBy(SceneObject& o, Vec3 delta, MotionArgs args = {});
void scaleTo(SceneObject& o, Vec3 target, MotionArgs args = {});
void scaleTo(SceneObject& o, float uniform, MotionArgs args = {});
void scaleBy(SceneObject& o, Vec3 factor, MotionArgs args = {});  // multiplies the local scale
void rotateTo(SceneObject& o, Vec3 eulerDegrees, MotionArgs args = {});  // shortest way round
void valueTo(Component& owner, float from, float to, MotionArgs args, std::function<void(float)> onUpdate);

void stop(const SceneObject& o);                           // every tween on the object
void stop(const SceneObject& o, const std::string& name);  // those with that name
int count(const SceneObject& o);                           // tweens still running (or waiting)

void setMode2D(bool on);
bool mode2D();

// Engine side (AnimSystem).
void stepAll(int64_t scaledMicros, int64_t unscaledMicros);
void clearAll();
}  // namespace Motion

}  // namespace engine
