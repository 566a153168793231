/*
 * Turns a pointer release into a request on the player's hand: a ray from the main camera picks an
 * object, and its tag selects add, deal or end. Only flags are set here; handctr::onFrame()
 * carries out the move. Releases do nothing until the player's hand has placed for the first time.
 */
#include "trading/maycam.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "trading/handctr.h"

using namespace engine;

void maycam::onFirstFrame() {
    enemhand = handctr::opponent();
    myhand = handctr::player();
}

void maycam::onFrame() {
    if (!Input::pointerReleasedThisFrame()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::raycast(cam->screenPointToRay(Input::pointerPosition()), hit, Physics::kInfinity, mnlayer)) return;
    handctr* me = handctr::player();
    if (!me || !me->firstime) return;
    const SceneObject& target = hit.collider->object();
    Log::info(target.name);
    handctr* enem = enemhand.get();
    // Only the opponent's placing and returning count as busy, not its pending add or deal.
    const bool opponentBusy = enem && (enem->go || enem->goback);
    if (target.tag == "add") {
        // A request made while the player's hand has another move pending is dropped, not queued.
        if (opponentBusy || me->add || me->goback || me->deal || me->go || !me->takes(handctr::Request::Add)) return;
        Log::info("playeradd");
        me->add = true;
    } else if (target.tag == "deal") {
        if (opponentBusy || me->deal || me->goback || me->add || me->go || !me->takes(handctr::Request::Deal)) return;
        Log::info("playerdeal");
        me->deal = true;
    } else if (target.tag == "end") {
        if (opponentBusy || me->deal || me->goback || me->add || me->go || !me->takes(handctr::Request::End)) return;
        Log::info("end");
        me->end = true;
    }
}
