#pragma once

// The trading mode's scene "game". Register() puts it in the build list in place of the shell's
// room; call it after the shell's.
namespace TradingScenes {
void Register();
void BuildGame();
}  // namespace TradingScenes
