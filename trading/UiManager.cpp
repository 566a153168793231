/*
 * Turns the summed scores of the two piles into one value bar, hands item button presses to the
 * player's hand, and loads scenes for the other buttons. A recount runs when a hand calls
 * scorecal() after placing, or on the next frame after trys is set. Both totals are rebuilt from
 * the piles' children each time, so no running sum has to be kept in step.
 */
#include "trading/UiManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Scenes.h"
#include "shell/PopVibration.h"
#include "shell/SceneNames.h"
#include "trading/gamemanager.h"
#include "trading/handctr.h"
#include "trading/objmainscore.h"

using namespace engine;

Ref<UiManager> UiManager::instance;

namespace {
float sumOfChildren(const SceneObject* pile) {
    float sum = 0;
    if (!pile) return sum;
    for (const auto& child : pile->children())
        if (!child->destroyed())
            if (auto* s = child->getComponent<objmainscore>()) sum += s->score;
    return sum;
}
void reloadActive() { Scenes::load(Scenes::activeIndex()); }
}  // namespace

void UiManager::onCreate() {
    if (!instance) instance = this;
}

void UiManager::onFirstFrame() {
    if (LevelText) LevelText->text = "Level " + std::to_string(gamemanager::getLevel() + 1);
}

void UiManager::onFrame() {
    if (!trys) return;
    trys = false;
    scorecal();
}

// Equal piles give 1, and so does any lead of enem. Player 3 against enem 2.4 gives 0.4; a player
// lead of 1 or more gives 0.
float UiManager::fillFor(float player, float enem) { return std::clamp(enem - player + 1.0f, 0.0f, 1.0f); }

float UiManager::fill() const { return bar ? std::clamp(bar->fillAmount, 0.0f, 1.0f) : 1.0f; }

void UiManager::scorecal() {
    handctr* enem = handctr::opponent();
    // Until the opponent has placed its first item, the bar and both scores keep their earlier
    // values.
    if (!enem || !enem->firstime) return;
    playerscore = 0;
    enemscore = 0;
    playerscore += sumOfChildren(playeritem.get());
    enemscore += sumOfChildren(enemitem.get());
    const float f = fillFor(playerscore, enemscore);
    if (bar) bar->fillAmount = f;
    if (mainbar) mainbar->setAnchoredPosition({mainbar->anchoredPosition().x, f * kMarkerTravel});
}

void UiManager::btnobj(int i) {
    if (handctr* hand = handctr::player())
        if (!hand->go && !hand->goback && hand->takes(handctr::Request::Place)) {
            hand->objinst = i;
            hand->go = true;
        }
    PopVibration::Vibrate();
}

void UiManager::nextlvl() {
    gamemanager::setLevel(gamemanager::getLevel() + 1);
    reloadActive();
}

void UiManager::btn_retry() { reloadActive(); }
void UiManager::restart() { reloadActive(); }
void UiManager::mainMenu() { Scenes::load(SceneNames::ModeSelection); }
