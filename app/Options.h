#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's command line.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    int width = 540, height = 960;
    std::string script;
    std::string dataDir;
    std::string settings;
    uint32_t seed = 1;
    bool seedGiven = false;
    std::string frameStats;  // where to write every frame's step and draw time (empty: nowhere)
    int frames = -1;  // headless without a script: how many frames to run (-1: until the game quits)
    bool help = false;
    int makerWorld = 0, makerLevel = 0;  // --maker W L: open the level maker on that level
    std::string makerDir;                // where the maker keeps its working copies (default: data folder)
};

// Parses argv; on a bad argument returns nothing and sets error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
const char* usageText();
