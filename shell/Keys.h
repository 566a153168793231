/*
 * Holds the names under which settings and progress are stored. Single values have constants,
 * while values kept per board, world, level, scene or action have functions that build the name
 * from the id. Changing any text here leaves values saved under the old name unread.
 */
#pragma once
#include <string>

#include "shell/PrefKeys.h"

// Every preference key the game uses, in one place. Direct keys are plain store integers; secure
// keys go through CPlayerPrefs. A key is always read through the path that wrote it.
namespace Keys {
// Direct.
inline const std::string Sound = "Sound";
inline const std::string Fidget = "Fidget";
// Board 3 gives "lock3"; ModeLocked hides its badge when this holds 2 and reads a missing value as
// 0.
inline std::string lock(int boardId) { return "lock" + std::to_string(boardId); }
inline const std::string FidgetPuzzle = "FidgetPuzzle";
inline const std::string LevelPuzzle = "LevelPuzzle";
inline const std::string Tutorial = "Tutorial";
inline const std::string firsttime = "firsttime";
inline const std::string count = "count";
inline const std::string coin = "coin";
inline const std::string level = "level";
inline const std::string playerCounter = "playerCounter";
inline const std::string pourcentage = "pourcentage";
inline const std::string activSkin = "activSkin";
inline std::string skin(int i) { return "skin" + std::to_string(i); }
inline const std::string menu = "menu";
// Differs from level above only by its capital, so take care which constant is used.
inline const std::string Level = "Level";
inline const std::string removeads = "removeads";
inline const std::string PolicyAgreed = "PolicyAgreed";

// Secure.
inline const std::string sound_enabled = "sound_enabled";
inline const std::string music_enabled = "music_enabled";  // the home screen's music button (default on)
inline std::string numof_enter_scene(const std::string& scene) { return "numof_enter_scene_" + scene; }
inline const std::string init_game = "init_game";
inline const std::string android_version = "android_version";
inline const std::string ios_version = "ios_version";
inline const std::string wp_version = "wp_version";
inline std::string unlocked_level_world(int world) { return "unlocked_level_world_" + std::to_string(world); }
// The underscore between the numbers keeps pairs apart: world 1, level 12 gives 1_12 and world 11,
// level 2 gives 11_2, where plain joining would make both 112.
inline std::string level_data(int world, int level) {
    return "level_data_" + std::to_string(world) + "_" + std::to_string(level);
}
inline std::string num_move(int world, int level) {
    return "num_move_" + std::to_string(world) + "_" + std::to_string(level);
}
inline std::string received_gift(int world, int level) {
    return "received_gift_" + std::to_string(world) + "_" + std::to_string(level);
}
inline const std::string hint = "hint";
inline const std::string num_hint = "num_hint";
inline const std::string moved_level = "moved_level";
inline std::string num_star_level(int level) { return "num_star_level_" + std::to_string(level); }
inline std::string day_action(const std::string& action) { return "day_action_" + action; }
// Takes its text from PrefKeys, so both names stand for the same entry.
inline const std::string coins = PrefKeys::CURRENCY;
// Not the same entry as the direct key removeads, which has no underscore.
inline const std::string remove_ads = "remove_ads";
inline const std::string buy_item = "buy_item";
// The action comes first here, unlike in day_action: "gift" gives "gift_time".
inline std::string action_time(const std::string& action) { return action + "_time"; }
inline const std::string show_ads = "show_ads";
inline const std::string rate_game = "rate_game";
inline std::string like_page(const std::string& pageId) { return "like_page_" + pageId; }
}  // namespace Keys
