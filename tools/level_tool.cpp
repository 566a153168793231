// Made levels on their way into the game.
//   level_tool --check FILE...          check level files with the game's own level check
//   level_tool --ship FILE W L [--assets DIR]
//                                       check a made level (the level maker's working copy,
//                                       MakeLevels/World_W/Level_L.txt) and copy it in as the
//                                       shipped Levels/World_W/Level_L.txt (default: the source
//                                       tree's assets)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tilepuzzle/Const.h"
#include "tilepuzzle/GameLevel.h"
#include "tilepuzzle/LevelText.h"

namespace fs = std::filesystem;

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

LevelText::Result check(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        LevelText::Result r;
        r.reason = "cannot be read";
        return r;
    }
    return LevelText::ParseLevel(text);
}

bool number(const std::string& s, int lo, int hi, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

int usage() {
    std::cerr << "usage: level_tool --check FILE...\n"
                 "       level_tool --ship FILE WORLD LEVEL [--assets DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--check") {
        int bad = 0;
        for (size_t i = 1; i < args.size(); ++i) {
            LevelText::Result r = check(args[i]);
            if (r.ok()) {
                std::cout << args[i] << ": ok (" << r.level->pieces.size() << " pieces)\n";
            } else {
                std::cout << args[i] << ": " << r.message() << "\n";
                ++bad;
            }
        }
        return bad == 0 ? 0 : 1;
    }
    if (args.size() >= 4 && args[0] == "--ship") {
        int world = 0, level = 0;
        if (!number(args[2], 1, Const::WORLD_COUNT, world) || !number(args[3], 1, Const::MAX_LEVEL, level)) {
            std::cerr << "world is 1 to " << Const::WORLD_COUNT << ", level 1 to " << Const::MAX_LEVEL << "\n";
            return 2;
        }
        std::string assets = POPIT_ASSET_DIR;
        if (args.size() == 6 && args[4] == "--assets") assets = args[5];
        else if (args.size() != 4) return usage();
        LevelText::Result r = check(args[1]);
        if (!r.ok()) {
            std::cout << args[1] << ": " << r.message() << "; nothing copied\n";
            return 1;
        }
        const fs::path to = fs::path(assets) / (GameLevel::ResourcePath(world, level) + ".txt");
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        const bool replaced = fs::exists(to);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        // The mark tells the generator to keep the file and check it without rewriting it.
        out << "# Made with the level maker: world " << world << ", level " << level << "\n"
            << LevelText::WriteLevel(r.level->gameLevel);
        if (!out) {
            std::cerr << "cannot write " << to.string() << "\n";
            return 1;
        }
        std::cout << (replaced ? "replaced " : "wrote ") << to.string() << "\n";
        return 0;
    }
    return usage();
}
