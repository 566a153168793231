/*
 * Defines the shared reference, which onCreate points at the newest component.
 */
#include "shell/PromoteController.h"

engine::Ref<PromoteController> PromoteController::instance;
