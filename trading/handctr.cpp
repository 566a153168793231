/*
 * Runs both hands as per-frame state machines: a flag requests a move, onFrame() steps towards its
 * target, and goback brings the hand home before another move starts. Once the player's hand is
 * home it calls enemcheck() on the opponent, which answers by setting its own flags. When both
 * gooddeal flags are true, or the player's end move arrives, the player's hand plays the closing
 * sweep and starts the win or lose routine.
 */
#include "trading/handctr.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "shell/AdHooks.h"
#include "shell/SoundManager.h"
#include "trading/UiManager.h"
#include "trading/gamemanager.h"

using namespace engine;

namespace {
constexpr float kReach = 0.005f;

void play(const char* name) {
    if (SoundManager::instance) SoundManager::instance->Play(name);
}

handctr* handWithTag(const char* tag) {
    SceneObject* o = World::get().findWithTag(tag);
    return o ? o->getComponent<handctr>() : nullptr;
}

void moveTowards(SceneObject& o, const SceneObject& target, float maxDelta) {
    o.transform.setPosition(Vec3::moveTowards(o.transform.position(), target.transform.position(), maxDelta));
}
}  // namespace

handctr* handctr::player() { return handWithTag("myhand"); }
handctr* handctr::opponent() { return handWithTag("enem"); }

bool handctr::isPlayer() const { return object().tag == "myhand"; }

// A pending end refuses everything. Add and Deal exclude each other because each move's branch in
// onFrame() waits for the other flag to clear, so with both set neither would run. Place is still
// accepted beside either one, and goes first.
bool handctr::takes(Request r) const {
    if (end) return false;
    if (r == Request::Add && deal) return false;
    if (r == Request::Deal && add) return false;
    return true;
}

// Home is wherever the hand stands on its first frame.
void handctr::onFirstFrame() { startpos = transform().position(); }

// The last step lands on the target instead of overshooting, which the tests against exactly 0
// rely on. At speed 10 and a 0.016 s frame the step is 0.16, so a remaining 0.1 becomes 0.
float handctr::stepTowards(const SceneObject& target) {
    Vec3 to = target.transform.position();
    Vec3 now = Vec3::moveTowards(transform().position(), to, speed * Time::deltaTime());
    transform().setPosition(now);
    return Vec3::distance(now, to);
}

void handctr::onFrame() {
    const bool mine = isPlayer();
    if (mine) {
        handctr* enem = opponent();
        const bool won = gooddeal && enem && enem->gooddeal;
        if (won) stopall = true;
        // Both endings share one sweep; when both checks hold, the won ending is the one applied.
        if (won || (stopall && end)) sweep(won);
    }
    // Comes after the sweep, so the player's hand keeps sweeping every frame while its ordinary
    // moves are frozen.
    if (stopall) return;

    if (goback) {
        Vec3 now = Vec3::moveTowards(transform().position(), startpos, speed * Time::deltaTime());
        transform().setPosition(now);
        if (Vec3::distance(now, startpos) == 0) {
            goback = false;
            if (mine)
                if (handctr* enem = opponent()) enem->enemcheck();
        }
    }

    if (go && !goback && !end) {
        if (!tr) return;
        // A new item changes what is on the table, so placing withdraws the agreement of both
        // hands.
        gooddeal = false;
        if (handctr* enem = opponent()) enem->gooddeal = false;
        if (stepTowards(*tr) == 0) {
            play("move");
            go = false;
            // Set before scorecal(), which does nothing until the opponent's flag is true; this
            // way the opponent's first placement already triggers a recount.
            firstime = true;
            placeItem();
            goback = true;
            if (UiManager::instance) UiManager::instance->scorecal();
        }
    } else if (add && !go && !deal && !goback && !end) {
        if (!addtr) return;
        gooddeal = false;
        if (stepTowards(*addtr) <= kReach) {
            gooddeal = false;
            play("tap");
            Log::info("add");
            add = false;
            goback = true;
            // Set on arrival, before the trip home, because enemcheck() runs once this hand is
            // back and reads doadd to place another item.
            if (mine)
                if (handctr* enem = opponent()) enem->doadd = true;
        }
    } else if (deal && !go && !add && !goback && !end) {
        if (!dealtr) return;
        play("tap");
        if (stepTowards(*dealtr) <= kReach) {
            gooddeal = true;
            Log::info("deal");
            deal = false;
            goback = true;
        }
    } else if (end && !go && !add && !deal && !goback) {
        if (!endtr) return;
        play("tap");
        if (stepTowards(*endtr) <= kReach) {
            // end stays true: on the next frame the ending check needs stopall and end together to
            // start the losing sweep.
            stopall = true;
            deal = false;
        }
    }
}

void handctr::placeItem() {
    gamemanager* gm = gamemanager::instance.get();
    // The opponent draws a template for each placement; the player's index was set by
    // UiManager::btnobj().
    if (!isPlayer() && gm && !gm->obj.empty()) objinst = Random::range(0, static_cast<int>(gm->obj.size()));
    // A bad index only skips the copy. The caller still sends the hand home, so the turn goes on.
    if (!gm || objinst < 0 || static_cast<size_t>(objinst) >= gm->obj.size() || !gm->obj[static_cast<size_t>(objinst)]) {
        Log::error("handctr: no item template " + std::to_string(objinst) + "; nothing placed");
        return;
    }
    SceneObject* copy = World::get().instantiate(*gm->obj[static_cast<size_t>(objinst)], item.get());
    copy->transform.setPosition(tr->transform.position());
    copy->transform.setRotation(Quat::identity());
}

void handctr::sweep(bool won) {
    if (!righthand || !firstgo || !secondgo) return;
    const float step = speed * Time::deltaTime();
    // Called every frame in two phases: reach firstgo, then move to secondgo together with both
    // piles. scdmove latches the change; without it the hand would be pulled back to firstgo as
    // soon as it left.
    if (!scdmove) moveTowards(*righthand, *firstgo, step);
    Vec3 a = righthand->transform.position(), b = firstgo->transform.position();
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y,
                 dz = static_cast<double>(a.z) - b.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 0.005) scdmove = true;
    if (!scdmove) return;
    moveTowards(*righthand, *secondgo, step);
    if (UiManager* ui = UiManager::instance.get()) {
        if (ui->enemitem) moveTowards(*ui->enemitem, *secondgo, step);
        if (ui->playeritem) moveTowards(*ui->playeritem, *secondgo, step);
    }
    // The movement above repeats each frame, but the sounds and the ending routine must start
    // once.
    if (soundonetime) return;
    soundonetime = true;
    if (won) {
        play("deal");
        play("win");
        startRoutine(wingame());
    } else {
        play("end");
        startRoutine(losegame());
    }
}

// The replies have an order: a first placement, then an extra item the player asked for, and only
// then a judgement of the piles' values.
void handctr::enemcheck() {
    if (!firstime) {
        firstime = true;
        gooddeal = false;
        go = true;
        return;
    }
    if (doadd) {
        go = true;
        doadd = false;
        gooddeal = false;
        return;
    }
    UiManager* ui = UiManager::instance.get();
    if (!ui) return;
    const double f = static_cast<double>(ui->fill());
    // A fill of 0.9 or more means the player leads by at most about 0.1. Player 3 against 2.95
    // gives 0.95, so the opponent asks for more; against 2.5 it gives 0.5, so it deals. Without a
    // bar fill() is 1, so it asks for more.
    if (f >= 0.9) {
        if (!takes(Request::Add)) return;
        add = true;
        gooddeal = false;
    } else if (!gooddeal) {
        if (!takes(Request::Deal)) return;
        deal = true;
        // The opponent agrees before its hand moves, so if the player has already dealt, the
        // player's next frame sees a win.
        gooddeal = true;
    }
}

// The panel appears 2.8 seconds after the start, 0.3 before the particles and 2.5 after. The
// instances are looked up after each wait, not held across it.
Routine handctr::wingame() {
    co_await seconds(0.3f);
    if (gamemanager::instance && gamemanager::instance->p1) gamemanager::instance->p1->play();
    co_await seconds(2.5f);
    AdHooks::Interstitial();
    if (UiManager::instance && UiManager::instance->winpanel) UiManager::instance->winpanel->setActive(true);
}

Routine handctr::losegame() {
    co_await seconds(1.5f);
    AdHooks::Interstitial();
    if (UiManager::instance && UiManager::instance->losepanel) UiManager::instance->losepanel->setActive(true);
}
