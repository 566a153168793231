/*
 * Moves a puzzle piece by means of flags that the pointer and trigger callbacks set and onFrame
 * acts on. While held, the piece follows the finger; the triggers meanwhile record in `detection`
 * whether it is over its own slot. Release then chooses between gliding to `point` and gliding
 * home. The first frame of the glide to the slot also counts the piece with PP_LevelHandling, and
 * from then on `complete` shuts out further presses.
 */
#include "popitpuzzle/PP_ObjectDragging.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/PrefStore.h"
#include "popitpuzzle/PP_GameManager.h"
#include "popitpuzzle/PP_LevelHandling.h"
#include "shell/Keys.h"
#include "shell/PP_SoundHandler.h"
#include "shell/PopVibration.h"

using namespace engine;

const char* PP_ObjectDragging::slotTag(int id) {
    // 1 gives "One" and 7 gives "Seven"; 0 or 8 gives null, and such a piece matches no slot.
    static const char* const tags[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven"};
    return id >= 1 && id <= 7 ? tags[id - 1] : nullptr;
}

void PP_ObjectDragging::onCreate() {
    defaultPosition = transform().localPosition;
    objectAnim = object().getComponent<TweenAnimation>();
    if (auto* s = object().getComponent<SpriteRenderer>()) restingOrder = s->sortingOrder;
}

void PP_ObjectDragging::onFirstFrame() {
    // The depth is kept from the start, so that dragging changes the piece's place on screen but
    // not its distance.
    if (mainCamera) zPosition = mainCamera->worldToScreenPoint(transform().position()).z;
}

void PP_ObjectDragging::onPointerDown(const PointerEvent&) {
    if (complete) return;
    if (!dragging) beginDrag();
    if (!detection) moveToPoint = false;
    // Stops a glide home that is still under way, so the piece can be caught again.
    back = false;
}

void PP_ObjectDragging::onPointerUp(const PointerEvent&) {
    if (complete) return;
    dragging = false;
    lift(false);
    if (detection) moveToPoint = true;
    // Set even over the slot; moveToPoint is tested first in onFrame and wins.
    back = true;
}

void PP_ObjectDragging::beginDrag() {
    dragging = true;
    lift(true);
    if (!mainCamera) return;
    Vec2 p = Input::pointerPosition();
    // Keeps the grip where the finger landed: a piece at x 500 touched at 520 gives -20, so a
    // finger at 600 puts it at 580 without a jump.
    offSet = mainCamera->worldToScreenPoint(transform().position()) - Vec3{p.x, p.y, 0};
}

void PP_ObjectDragging::lift(bool up) {
    if (auto* s = object().getComponent<SpriteRenderer>()) s->sortingOrder = up ? kHeldOrder : restingOrder;
}

bool PP_ObjectDragging::matches(const Collider& other) const {
    const char* tag = slotTag(ID);
    return tag && other.object().tag == tag;
}

void PP_ObjectDragging::onTriggerBegin(Collider& other) {
    if (!matches(other)) return;
    detection = true;
    // Remembered so that onFrame can hide the slot's sprite again once the piece is released
    // there.
    _sprite = other.object().getComponent<SpriteRenderer>();
    if (_sprite) _sprite->setEnabled(true);
}

void PP_ObjectDragging::onTriggerEnd(Collider& other) {
    if (!matches(other)) return;
    detection = false;
    if (auto* s = other.object().getComponent<SpriteRenderer>()) s->setEnabled(false);
}

void PP_ObjectDragging::onFrame() {
    // A frame of 0.02 s covers a fifth of the remaining way. The cap at 1 makes a frame of 0.1 s
    // or longer land on the target instead of overshooting it.
    const float k = std::min(1.0f, kGlide * Time::deltaTime());
    if (dragging && mainCamera) {
        Vec2 p = Input::pointerPosition();
        Vec3 screen{p.x + offSet.x, p.y + offSet.y, zPosition};
        transform().setPosition(mainCamera->screenToWorldPoint(screen));
    }
    if (moveToPoint) {
        if (_sprite) _sprite->setEnabled(false);
        if (point) transform().setPosition(Vec3::lerp(transform().position(), point->transform.position(), k));
        complete = true;
        // The glide goes on for many frames, but the piece must be counted and announced once.
        if (!oneTime) {
            if (auto* box = object().getComponent<BoxCollider>()) World::get().destroy(box);
            startRoutine(placement());
            if (PP_LevelHandling* level = PP_LevelHandling::instance.get()) {
                // Raised before the call, which compares it with the total.
                level->elementCount += 1;
                level->taskOneComplete();
            }
            if (Prefs::store().getInt(Keys::Tutorial, 0) != 2)
                if (PP_GameManager* gm = PP_GameManager::instance.get(); gm && gm->tutorialTask1) gm->tutorialTask1->setActive(false);
            oneTime = true;
        }
    } else if (back) {
        // Home is a local position, whereas the slot's point is approached in world space.
        transform().localPosition = Vec3::lerp(transform().localPosition, defaultPosition, k);
    }
}

Routine PP_ObjectDragging::placement() {
    co_await nextFrame();
    if (PP_SoundHandler::instance && PP_SoundHandler::instance->PlacementSound) PP_SoundHandler::instance->PlacementSound->play();
    PopVibration::Vibrate();
    co_await seconds(0.15f);
    if (objectAnim) objectAnim->restart();
}
