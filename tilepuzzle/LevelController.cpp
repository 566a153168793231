/*
 * Reads and writes progress through CPlayerPrefs on each call and keeps no copy of its own. Levels
 * read as 1 until something is stored; unlocked levels are kept per world, stars by level number
 * alone.
 */
#include "tilepuzzle/LevelController.h"

#include <algorithm>

#include "shell/CPlayerPrefs.h"
#include "shell/Keys.h"

int LevelController::GetUnlockLevel(int world) { return CPlayerPrefs::GetInt(Keys::unlocked_level_world(world), 1); }
void LevelController::SetUnlockLevel(int world, int level) { CPlayerPrefs::SetInt(Keys::unlocked_level_world(world), level); }
int LevelController::GetCurrentLevel() { return CPlayerPrefs::GetInt(PrefKeys::CURRENT_LEVEL, 1); }
void LevelController::SetCurrentLevel(int level) { CPlayerPrefs::SetInt(PrefKeys::CURRENT_LEVEL, level); }
int LevelController::GetMovedLevel() { return CPlayerPrefs::GetInt(Keys::moved_level, 1); }
void LevelController::SetMovedLevel(int value) { CPlayerPrefs::SetInt(Keys::moved_level, value); }
int LevelController::GetNumStar(int level, int defaultStar) { return CPlayerPrefs::GetInt(Keys::num_star_level(level), defaultStar); }
// The larger value wins: setting 2 over a stored 3 leaves 3.
void LevelController::SetNumStar(int level, int value) { CPlayerPrefs::SetInt(Keys::num_star_level(level), std::max(GetNumStar(level, 0), value)); }
