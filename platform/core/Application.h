#pragma once
#include <string>

namespace engine {

// The running application: quitting, and where its data lives.
namespace Application {
void quit(int exitCode = 0);   // ends the main loop after the current frame
bool quitRequested();
int exitCode();
void resetQuit();
void setDataDir(const std::string& dir);
const std::string& dataDir();
bool isHeadless();
void setHeadless(bool on);
}  // namespace Application

}  // namespace engine
