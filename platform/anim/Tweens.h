#pragma once
#include <string>

namespace engine {

class SceneObject;

// Operations on authored tweens (TweenAnimation) by id: across the whole scene, or only among the
// animations on one object. Inactive objects count too (their tweens move once active).
// Each returns how many animations it reached.
namespace Tweens {
int playById(const std::string& id);
int restartById(const std::string& id);
int pauseById(const std::string& id);
int playById(const SceneObject& o, const std::string& id);
int restartById(const SceneObject& o, const std::string& id);
int pauseById(const SceneObject& o, const std::string& id);
int pause(const SceneObject& o);  // every animation on the object
}  // namespace Tweens

}  // namespace engine
