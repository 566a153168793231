/*
 * Defines the shared click handler, empty until set, so earlier clicks do nothing.
 */
#include "shell/HomeController.h"

std::function<void(int)> HomeController::onClickHandler;
