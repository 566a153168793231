#pragma once
#include <memory>

#include "platform/anim/TweenAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

// On each level object: counts the placed pieces and, once all are in, shakes the puzzle and
// shows the colour and level panels.
class PP_LevelHandling : public engine::Component {
    ENGINE_COMPONENT(PP_LevelHandling)
public:
    static engine::Ref<PP_LevelHandling> instance;

    int totalElements = 0;
    int elementCount = 0;
    engine::Ref<engine::TweenAnimation> shakeObj;
    std::shared_ptr<engine::Material> fidgetMaterial;
    engine::Ref<engine::SceneObject> objectImages;
    engine::Ref<engine::SceneObject> Puzzle;
    engine::Ref<engine::SceneObject> popIt;

    void onEnable() override;
    void onDisable() override;

    void taskOneComplete();

private:
    engine::Routine allPlaced();
};
