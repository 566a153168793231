/*
 * Walks from an object up through its parents, combining the enabled groups it meets.
 */
#include "platform/ui/AlphaGroup.h"

#include "platform/core/SceneObject.h"

namespace engine {

float AlphaGroup::alphaAt(const SceneObject& o) {
    // Stays 1 without groups; 0.5 here and 0.5 on the parent give 0.25.
    float a = 1;
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto* g : p->getComponents<AlphaGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

bool AlphaGroup::interactableAt(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto* g : p->getComponents<AlphaGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine
