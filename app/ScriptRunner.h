#pragma once
#include <string>
#include <vector>

#include "app/Script.h"

class GameLoop;
namespace engine {
class SceneObject;
}

// Plays a script against a running game, frame by frame, and checks its expectations.
class ScriptRunner {
public:
    ScriptRunner(GameLoop& game, std::vector<script::Command> commands, std::string scriptDir);
    // Runs the whole script; returns the exit status (0 when every expectation held).
    int run();
    const std::string& failure() const { return failure_; }

private:
    void frames(int n);
    bool resolve(const script::Target& t, float& x, float& y, std::string& why);
    bool execute(const script::Command& c);
    bool expect(const script::Command& c, bool ok, const std::string& found);
    bool drag(const script::Command& c);
    void slideThrough(const std::vector<engine::SceneObject*>& objects, float seconds);
    std::string dump() const;

    GameLoop& game_;
    std::vector<script::Command> commands_;
    std::string dir_;
    std::string failure_;
    bool held_ = false;
    float heldX_ = 0, heldY_ = 0;
};

// Where a player would touch an object: its UI rect's centre, else its collider's or its position
// through the main camera. Canvas units, y up. False when the object has no place on screen.
bool screenPointOf(const engine::SceneObject& o, float& x, float& y);
