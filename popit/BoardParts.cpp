/*
 * On creation, passes the object's FidgetManager to BoardBuilder; without one, builds nothing.
 */
#include "popit/BoardParts.h"

#include "platform/core/SceneObject.h"
#include "popit/BoardBuilder.h"
#include "popit/FidgetManager.h"

void BoardParts::onCreate() {
    if (auto* fm = object().getComponent<FidgetManager>()) BoardBuilder::makeParts(*fm, board);
}
