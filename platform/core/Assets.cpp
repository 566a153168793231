/*
 * Finds the assets folder once, on first use, and builds the paths of files from it. A later
 * setRoot() replaces the result.
 */
#include "platform/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

#ifndef POPIT_ASSET_DIR
#define POPIT_ASSET_DIR "assets"
#endif

namespace engine::Assets {
namespace {
std::string& rootRef() {
    static std::string r = [] {
        namespace fs = std::filesystem;
        // A variable set to an empty string counts as not set.
        if (const char* env = std::getenv("POPIT_ASSETS"); env && *env) return std::string(env);
        std::error_code ec;
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        // For /opt/x/bin/game this tries /opt/x/bin/assets, then /opt/x/share/popit/assets. A
        // folder counts only if it has both fonts and sounds in it.
        if (!ec) {
            // A build or a copied folder keeps them beside the binary; an installed tree under
            // share/popit beside its bin folder.
            for (fs::path dir : {self.parent_path() / "assets", self.parent_path().parent_path() / "share/popit/assets"})
                if (fs::is_directory(dir / "fonts", ec) && fs::is_directory(dir / "sounds", ec)) return dir.string();
        }
        return std::string(POPIT_ASSET_DIR);
    }();
    return r;
}
}  // namespace

const std::string& root() { return rootRef(); }
void setRoot(const std::string& dir) { rootRef() = dir; }
std::string path(const std::string& relative) { return root() + "/" + relative; }

// On failure `out` keeps its old contents.
bool readText(const std::string& relative, std::string& out) {
    std::ifstream in(path(relative), std::ios::binary);
    if (!in) {
        Log::warn("Assets: cannot read " + relative);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace engine::Assets
