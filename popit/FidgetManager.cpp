/*
 * Steers the shown board's pose from the two turn flags and repaints its body and bubbles when a
 * swatch is chosen. PopDown2::delay flips the flags when a side is finished, and a second later
 * calls reActivate so that the bubbles take touches again. GameManager::updateFidgetColor reaches
 * onColorChange through the static instance, which is set in the first frame.
 */
#include "popit/FidgetManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/RawImage.h"
#include "popit/GameManager.h"
#include "popit/PopDown2.h"

using namespace engine;

Ref<FidgetManager> FidgetManager::instance;

void FidgetManager::onFirstFrame() {
    instance = this;
    SceneRenderer::setAheadColours(allColors);  // each swatch's bubble pictures, before its tap
    for (size_t i = 0; i < allColorsObj.size() && i < allColors.size(); ++i)
        if (allColorsObj[i]) allColorsObj[i]->color = allColors[i];
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->multiColor) return;
    if (multiColor) {
        gm->multiColor->setActive(true);
        if (auto* raw = gm->multiColor->getComponent<RawImage>()) raw->texture = multiColorTextures;
    } else {
        gm->multiColor->setActive(false);
    }
}

void FidgetManager::onDestroy() {
    // The colours are held by the renderer, not by this board, so a board that goes late must not
    // clear those a newer one has handed over.
    if (!instance || instance.get() == this) SceneRenderer::setAheadColours({});
}

void FidgetManager::onFrame() {
    if (moveRight && !moveLeft) {
        if (rotateobj2) turnTowards(*rotateobj2);
    } else if (moveLeft && !moveRight) {
        if (rotateobj) turnTowards(*rotateobj);
    }
}

void FidgetManager::turnTowards(const SceneObject& pose) {
    if (!parentObj) return;
    Transform& t = parentObj->transform;
    float dt = Time::deltaTime();
    // Constant speed without overshoot: half a turn takes 0.9 s at 200 degrees per second. The
    // position below is eased instead, by a share of the remaining gap.
    t.setRotation(Quat::rotateTowards(t.rotation(), pose.transform.rotation(), dt * kTurnDegreesPerSecond));
    if (position) t.setPosition(Vec3::lerp(t.position(), pose.transform.position(), dt * 3));
}

void FidgetManager::onColorChange(int num) {
    if (num < 0 || static_cast<size_t>(num) >= allColors.size()) {
        Log::warn("FidgetManager: no swatch colour " + std::to_string(num));
        return;
    }
    const Color c = allColors[static_cast<size_t>(num)];
    if (!multiColor) {
        if (fidget) fidget->material().setColor(c);
        for (auto& b : fidgetBubble)
            if (b) b->setColor(c);
        return;
    }
    // Swatch 0 of a multicolour board brings back its texture and each group's own colour; the
    // other swatches take the texture off so that one plain colour shows.
    if (num == 0) {
        if (fidget) {
            fidget->material().setColor(allColors[0]);
            fidget->material().setMainTexture(multiColorTextures);
        }
        for (auto& group : multiColorBubbles)
            for (auto& b : group.bubble)
                if (b) b->setColor(group.defaultColor);
        return;
    }
    if (fidget) {
        fidget->material().setMainTexture(nullptr);
        fidget->material().setColor(c);
    }
    for (auto& b : fidgetBubble)
        if (b) b->setColor(c);
}

void FidgetManager::reActivate() {
    for (auto& b : fidgetBubble)
        if (b && b->popDown) b->popDown->singleTouch = false;
}
