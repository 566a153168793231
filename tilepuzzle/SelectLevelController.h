#pragma once
#include "platform/ui/Text.h"
#include "shell/BaseController.h"
#include "tilepuzzle/SnapScrollRect.h"

// The level list of the chosen world: names the world and opens the page of its current level.
class SelectLevelController : public BaseController {
    ENGINE_COMPONENT(SelectLevelController)
public:
    engine::Ref<engine::Text> worldText;
    engine::Ref<SnapScrollRect> scroll;

    void onFirstFrame() override;
};
