#pragma once
#include "platform/ui/FadeableGroup.h"

namespace engine {

class SceneObject;

// Fades and gates a whole subtree: alpha multiplies every graphic below it (its own object's too),
// interactable false turns off the buttons below, blocksRaycasts false lets the pointer pass
// through the subtree. Alpha 0 alone neither blocks nor lets through: only the flag does.
// Fade tweens drive `alpha` through Fadeable.
class AlphaGroup : public FadeableGroup {
    ENGINE_COMPONENT(AlphaGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of the enabled groups on o and its ancestors.
    static float alphaAt(const SceneObject& o);
    // False when an enabled group on o or an ancestor is not interactable.
    static bool interactableAt(const SceneObject& o);

protected:
    float& opacity() override { return alpha; }
};

}  // namespace engine
