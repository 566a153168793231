#pragma once
#include <string>

namespace engine {

// Where the game's authored files (fonts too) live: $POPIT_ASSETS, else an "assets" folder beside
// the binary, else ../share/popit/assets from the binary's folder (an installed tree), else the
// source tree's assets folder the build was made from.
namespace Assets {
const std::string& root();
void setRoot(const std::string& dir);
std::string path(const std::string& relative);  // root + "/" + relative
bool readText(const std::string& relative, std::string& out);
}  // namespace Assets

}  // namespace engine
