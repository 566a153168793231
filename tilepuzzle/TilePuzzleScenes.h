#pragma once

// The tile puzzle's scenes: the world selection, the level list of a world, a level and the level
// maker. Register() puts them in the build list in place of the shell's rooms; call it after the
// shell's.
namespace TilePuzzleScenes {
void Register();
void BuildWorlds();
void BuildLevelList();
void BuildLevel();  // "4. Level": the chosen world and level (GameState)
void BuildLevelMaker();
// The level the maker opens (the command line sets it).
void SetMakerLevel(int world, int level);
}  // namespace TilePuzzleScenes
