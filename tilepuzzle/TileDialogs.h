#pragma once

// The tile puzzle's dialogs, added to the scene's dialog controller: the daily gift and the level
// gift (gift boxes) and, in a level, the complete dialog.
namespace TileDialogs {
void AddGifts();
void AddComplete();
}  // namespace TileDialogs
