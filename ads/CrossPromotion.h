#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// Shows a promotion panel on request.
class CrossPromotion : public engine::Component {
    ENGINE_COMPONENT(CrossPromotion)
public:
    std::vector<engine::Ref<engine::SceneObject>> AdsArray;

    void CallCrossPromoAd();
};
