/*
 * Plays parsed script commands against the running game. run takes them in order; execute turns
 * each into pointer or key events, checks or output, and steps the game through frames so that it
 * sees each event. Places come from resolve, which turns a script point or an object's name into
 * canvas coordinates with y counted upwards. The position and state left by down and move are kept
 * between commands, so later moves and the release carry on from there. A command that fails
 * leaves its message in failure_, and run prints it and stops.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/GameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "app/KeyNames.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Text.h"
#include "popit/Boards.h"
#include "shell/CPlayerPrefs.h"
#include "shell/PictureBaker.h"

using engine::SceneObject;
using engine::Vec2;

namespace {
// Script points and printed positions count y from the top, the engine from the bottom;
// subtracting from this height converts either way.
constexpr float kH = engine::kCanvasHeight;

void settleOffFrameWork() {
    engine::SceneRenderer::finishPictures();
    PictureBaker::waitIdle();
    Boards::waitWarm();
}

// Gathers matches with each parent before its children, which is the order a slide visits them in.
// An inactive object ends the walk there, so nothing below it is found.
void collect(const SceneObject& o, const std::string& prefix, std::vector<SceneObject*>& out) {
    if (!o.activeSelf() || o.destroyed()) return;
    // Searching backwards from position 0 can match only at the start, which makes this a plain
    // prefix test.
    if (o.name.rfind(prefix, 0) == 0) out.push_back(const_cast<SceneObject*>(&o));
    for (auto& c : o.children()) collect(*c, prefix, out);
}

// Lists inactive objects too, indented by depth. Interface objects get a rectangle, others a
// point, and those without a place on the screen only their name.
void dumpTree(const SceneObject& o, int depth, std::ostringstream& out) {
    out << std::string(depth * 2, ' ') << o.name << (o.activeSelf() ? "" : " (inactive)");
    float x, y;
    if (o.hasUi()) {
        engine::Rect r = o.canvasRect();
        // The top edge is the height less y and h: on a canvas 960 high, a rectangle at y 100 with
        // h 60 prints 800.
        out << "  [" << std::lround(r.x) << "," << std::lround(kH - r.y - r.h) << " " << std::lround(r.w) << "x"
            << std::lround(r.h) << "]";
    } else if (screenPointOf(o, x, y)) {
        out << "  @(" << std::lround(x) << "," << std::lround(kH - y) << ")";
    }
    out << "\n";
    for (auto& c : o.children()) dumpTree(*c, depth + 1, out);
}
}  // namespace

// Gives the point where a press on the object should land, in canvas units with y upwards. It is
// false without a main camera or when the point is not in front of it; in the latter case x and y
// are written all the same.
bool screenPointOf(const SceneObject& o, float& x, float& y) {
    if (o.hasUi()) {
        Vec2 c = o.canvasRect().center();
        x = c.x;
        y = c.y;
        return true;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::Vec3 world = o.transform.position();
    // The collider's centre is preferred because an object's own position may lie away from the
    // area that takes the press.
    if (auto* col = o.getComponent<engine::Collider>()) world = col->bounds().center;
    engine::Vec3 s = cam->worldToScreenPoint(world);
    x = s.x;
    y = s.y;
    return s.z > 0;
}

ScriptRunner::ScriptRunner(GameLoop& game, std::vector<script::Command> commands, std::string scriptDir)
    : game_(game), commands_(std::move(commands)), dir_(std::move(scriptDir)) {}

void ScriptRunner::frames(int n) {
    // Unmeasured, a script's frames go as fast as they can, far ahead of the clock, and the
    // pictures painted off the frame (below every other program) would lag seconds of play behind:
    // each frame lets what it asked for finish, as the time between a player's frames would.
    const bool settle = game_.options().frameStats.empty();
    // Stops early once the game wants to quit, so a long wait does not hold up the exit.
    for (int i = 0; i < n && !game_.quitRequested(); ++i) {
        game_.step(engine::Time::kFixedStep60);
        if (settle) settleOffFrameWork();
    }
}

// Fills x and y with a pressable point, or sets why. Only named objects are checked against the
// canvas edges; plain coordinates pass as given.
bool ScriptRunner::resolve(const script::Target& t, float& x, float& y, std::string& why) {
    if (!t.byName) {
        x = t.x;
        y = kH - t.y;  // script points are screenshot pixels, origin top left
        return true;
    }
    SceneObject* o = engine::World::get().find(t.name);
    if (!o) {
        why = "no active object named '" + t.name + "'";
        return false;
    }
    if (!screenPointOf(*o, x, y)) {
        why = "'" + t.name + "' has no place on the screen";
        return false;
    }
    if (x < 0 || y < 0 || x > engine::kCanvasWidth || y > kH) {
        why = "'" + t.name + "' is off the screen, at " + std::to_string(std::lround(x)) + " " +
              std::to_string(std::lround(kH - y)) + " (scroll it into view first)";
        return false;
    }
    return true;
}

// Passes ok through, so a command can end with "return expect(...)". Only a failure writes
// failure_, with the line number, the source line and what was found.
bool ScriptRunner::expect(const script::Command& c, bool ok, const std::string& found) {
    if (ok) return true;
    failure_ = "line " + std::to_string(c.line) + ": " + c.source + ": found " + found;
    return false;
}

void ScriptRunner::slideThrough(const std::vector<SceneObject*>& objects, float seconds) {
    // The centres are read once, before the press, so an object that moves or vanishes as the
    // finger passes does not alter the path.
    std::vector<Vec2> points;
    for (SceneObject* o : objects) {
        float x, y;
        if (screenPointOf(*o, x, y)) points.push_back({x, y});
    }
    if (points.empty()) return;
    int steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
    engine::Input::pushPointer(points[0], true);
    frames(1);
    // Spread the path evenly over the frames. Each frame sends every centre it passes (a straight
    // line between two frame samples would cut the corners and miss the objects on them), then
    // the point it has reached.
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vec2::distance(points[i - 1], points[i]);
    size_t next = 1;     // the next centre to pass
    float walkedTo = 0;  // path length up to points[next - 1]
    for (int s = 1; s <= steps && points.size() > 1; ++s) {
        // With centres at 0, 10 and 30 along a line and 3 steps, want is 10, 20 and 30: the first
        // frame passes the second centre, the next sends the point halfway to the third, and the
        // last arrives there.
        float want = total * static_cast<float>(s) / static_cast<float>(steps);
        while (next < points.size()) {
            float d = Vec2::distance(points[next - 1], points[next]);
            if (walkedTo + d > want) break;
            walkedTo += d;
            engine::Input::pushPointer(points[next++], true);
        }
        if (next < points.size()) {
            // Two centres on the same spot give a distance of 0, which must not be divided by.
            float d = Vec2::distance(points[next - 1], points[next]);
            engine::Input::pushPointer(Vec2::lerp(points[next - 1], points[next], d > 0 ? (want - walkedTo) / d : 1), true);
        }
        frames(1);
    }
    // Lets go on the last centre itself, so rounding in the summed lengths cannot leave the finger
    // short of it.
    engine::Input::pushPointer(points.back(), false);
    frames(1);
}

// Runs one command to its end, including the frames it needs. It returns false only through
// expect, so failure_ is set whenever run reads it.
bool ScriptRunner::execute(const script::Command& c) {
    using script::Op;
    float x = 0, y = 0;
    std::string why;
    auto& store = engine::Prefs::store();
    switch (c.op) {
        // Rounds up to whole frames: 0.51 seconds is 30.6 and runs 31. The small amount taken off
        // keeps a product a hair above a whole number from costing an extra frame.
        case Op::Wait: frames(static_cast<int>(std::ceil(c.seconds * 60.0f - 1e-4f))); return true;
        case Op::Frames: frames(c.count); return true;
        case Op::Tap:
            if (!resolve(c.target, x, y, why)) return expect(c, false, why);
            engine::Input::pushPointer({x, y}, true);
            // Press and release each get a frame of their own, so the game steps once with the
            // pointer down before it goes up.
            frames(1);
            engine::Input::pushPointer({x, y}, false);
            frames(1);
            return true;
        case Op::Down:
            if (!resolve(c.target, x, y, why)) return expect(c, false, why);
            engine::Input::pushPointer({x, y}, true);
            held_ = true;
            heldX_ = x;
            heldY_ = y;
            frames(1);
            return true;
        case Op::Move: {
            if (!resolve(c.target, x, y, why)) return expect(c, false, why);
            // Without seconds the move is a single jump; 0.5 seconds gives 30 steps.
            int steps = c.seconds > 0 ? std::max(1, static_cast<int>(std::lround(c.seconds * 60))) : 1;
            Vec2 from{heldX_, heldY_}, to{x, y};
            for (int s = 1; s <= steps; ++s) {
                // The last step has a fraction of 1 and lands on the target. The pressed state is
                // passed on unchanged, so without an earlier down the pointer moves unpressed.
                engine::Input::pushPointer(Vec2::lerp(from, to, static_cast<float>(s) / steps), held_);
                frames(1);
            }
            heldX_ = x;
            heldY_ = y;
            return true;
        }
        case Op::Drag: return drag(c);
        case Op::Up:
            engine::Input::pushPointer({heldX_, heldY_}, false);
            held_ = false;
            frames(1);
            return true;
        case Op::Slide: {
            std::vector<SceneObject*> found;
            for (auto& r : engine::World::get().roots()) collect(*r, c.target.name, found);
            std::erase_if(found, [](SceneObject* o) { return !o->activeInHierarchy(); });
            if (found.empty()) return expect(c, false, "no active object named '" + c.target.name + "...'");
            // With no time given, each object gets 0.05 seconds: 4 objects take 0.2 seconds, or 12
            // frames.
            slideThrough(found, c.seconds > 0 ? c.seconds : 0.05f * static_cast<float>(found.size()));
            return true;
        }
        case Op::Key: {
            auto key = keyFromName(c.key);
            if (!key) return expect(c, false, "no key named '" + c.key + "'");
            engine::Input::pushKey(*key, true);
            frames(1);
            engine::Input::pushKey(*key, false);
            frames(1);
            return true;
        }
        case Op::Shot: {
            // A screenshot shows every picture finished, as play shows them a moment later.
            game_.draw();
            // A draw may ask for further pictures, so finishing and drawing are repeated, but at
            // most 4 times so that the command ends.
            for (int i = 0; i < 4 && engine::SceneRenderer::picturesPending(); ++i) {
                engine::SceneRenderer::finishPictures();
                game_.draw();
            }
            // A path starting with '/' is used as it is; others are put under the script's folder.
            std::string path = (!c.key.empty() && c.key[0] == '/') ? c.key : dir_ + "/" + c.key;
            if (!game_.device().screenshot(path)) return expect(c, false, "screenshot to " + path + " failed");
            return true;
        }
        case Op::SetPref: store.setInt(c.key, c.value); return true;
        case Op::ExpectScene: {
            const std::string scene = engine::Scenes::activeName();
            return expect(c, scene == c.text, std::string("'").append(scene).append("'"));
        }
        case Op::ExpectPref: {
            bool has = store.hasKey(c.key);
            int v = store.getInt(c.key, 0);
            // getInt gives 0 for a missing key, so hasKey is needed to tell that from a stored 0.
            return expect(c, has && v == c.value, has ? std::to_string(v) : "no such key");
        }
        case Op::ExpectNoPref: return expect(c, !store.hasKey(c.key), "the key is set");
        case Op::ExpectSecure: {
            // A missing key, a value that cannot be decrypted and a wrong value are reported
            // apart.
            if (!CPlayerPrefs::HasKey(c.key)) return expect(c, false, "no such key");
            std::string text;
            if (!CPlayerPrefs::decrypt(c.key, text)) return expect(c, false, "a value that does not decrypt");
            return expect(c, text == c.text, "'" + text + "'");
        }
        case Op::ExpectActive: return expect(c, engine::World::get().find(c.target.name) != nullptr, "no active object of that name");
        // Also passes when no object of that name exists at all.
        case Op::ExpectInactive: return expect(c, engine::World::get().find(c.target.name) == nullptr, "an active object of that name");
        case Op::ExpectText: {
            SceneObject* o = engine::World::get().find(c.target.name);
            if (!o) return expect(c, false, "no active object named '" + c.target.name + "'");
            auto* t = o->getComponentInChildren<engine::Text>();
            if (!t) return expect(c, false, "no text on it");
            return expect(c, t->text == c.text, "'" + t->text + "'");
        }
        case Op::ExpectLog: return expect(c, engine::Log::contains(c.text), "no log line with that text");
        case Op::ExpectLogCount: {
            size_t n = engine::Log::count(c.text);
            return expect(c, n == static_cast<size_t>(c.count), std::to_string(n));
        }
        case Op::Dump: std::fputs(dump().c_str(), stdout); return true;
    }
    return true;
}

// Brings an object over another the way a player does: press on it, then steer the finger by what
// is left between the two, read again each frame (the object may lift, grow or lag behind the
// finger while held), and let go once it rests over the target.
bool ScriptRunner::drag(const script::Command& c) {
    // A drag presses and releases by itself and does not touch the held state, so it cannot start
    // inside a down.
    if (held_) return expect(c, false, "the pointer already pressed (up first)");
    std::string why;
    Vec2 a, b;
    // Both ends are resolved before the press, so a wrong name fails without sending any input.
    if (!resolve(c.target, a.x, a.y, why) || !resolve(c.to, b.x, b.y, why)) return expect(c, false, why);
    const float seconds = c.seconds >= 0 ? c.seconds : 0.5f;
    const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
    // Fast enough to cover the first distance in the given time, never a crawl.
    const float speed = std::max(Vec2::distance(a, b) / static_cast<float>(steps), 4.0f);
    constexpr float kOver = 2.0f;    // canvas units: close enough to count as over
    constexpr float kStill = 0.5f;   // moved less than this in a frame: at rest
    constexpr float kGain = 0.5f;    // part of what is left the finger covers a frame
    // The default half second is 30 steps, so the drag gives up after 210 frames.
    const int limit = steps + 180;   // then give up
    Vec2 finger = a;
    engine::Input::pushPointer(finger, true);
    frames(1);
    Vec2 last = a;
    float left = 0;
    for (int f = 0; f < limit; ++f) {
        if (!resolve(c.target, a.x, a.y, why) || !resolve(c.to, b.x, b.y, why)) {
            // The pointer is let go before failing, here and at the limit, so the game is not left
            // with a finger down.
            engine::Input::pushPointer(finger, false);
            frames(1);
            return expect(c, false, why + " while dragging");
        }
        Vec2 rest = b - a;
        left = rest.length();
        // Being near is not enough: an object still gliding could pass over the target and be
        // dropped beyond it.
        if (left <= kOver && Vec2::distance(a, last) <= kStill) {
            engine::Input::pushPointer(finger, false);
            frames(1);
            return true;
        }
        last = a;
        // For 240 units in 30 steps the speed is 8. Half of what is left is cut to 8 until 16
        // remain; an object that follows exactly then goes to 8, to 4, and covers the last 4 at
        // once.
        Vec2 d = rest * kGain;
        if (left <= 2 * kOver) d = rest;  // the last bit at once, or it creeps
        if (d.length() > speed) d = d * (speed / d.length());
        // The finger moves by the gap between the objects, not to the target, so an object held
        // off its centre still ends up over it.
        finger = finger + d;
        // Keeps the finger on the canvas; an object that would need it further out runs into the
        // limit instead.
        finger.x = std::clamp(finger.x, 0.0f, engine::kCanvasWidth);
        finger.y = std::clamp(finger.y, 0.0f, kH);
        engine::Input::pushPointer(finger, true);
        frames(1);
    }
    engine::Input::pushPointer(finger, false);
    frames(1);
    return expect(c, false,
                  "'" + c.target.name + "' did not come to rest over '" + c.to.name + "' (still " +
                      std::to_string(std::lround(left)) + " units away after " + std::to_string(limit) + " frames)");
}

// Changes nothing in the game, so it can be called between any two commands.
std::string ScriptRunner::dump() const {
    std::ostringstream out;
    out << "scene " << engine::Scenes::activeName() << "\n";
    for (auto& r : engine::World::get().roots()) dumpTree(*r, 0, out);
    return out.str();
}

// Returns 1 at the first failed command and runs none after it. A game that quits ends the script
// early with 0, leaving the remaining commands unchecked.
int ScriptRunner::run() {
    for (const auto& c : commands_) {
        if (game_.quitRequested()) break;
        if (!execute(c)) {
            std::fprintf(stderr, "script failed: %s\n", failure_.c_str());
            return 1;
        }
    }
    return 0;
}
