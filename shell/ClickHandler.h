#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// Binds its object's button to an action that finds what it needs from the object itself, so the
// binding survives copying a template (a captured pointer would point into the template).
class ClickHandler : public engine::Component {
    ENGINE_COMPONENT(ClickHandler)
public:
    std::function<void(engine::SceneObject& self)> action;
    void onFirstFrame() override;
};
