#pragma once
#include "shell/BaseController.h"

// The world selection's controller; its daily action brings the gift box.
class WorldController : public BaseController {
    ENGINE_COMPONENT(WorldController)
public:
    void OnDailyGiftReached();
};
