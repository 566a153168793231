/*
 * Holds the quit request and run settings for the whole process; quit() only records the request,
 * so the main loop has to poll quitRequested().
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"

namespace engine::Application {
namespace {
bool g_quit = false;
int g_code = 0;
bool g_headless = false;
std::string g_dataDir;
}  // namespace
void quit(int code) {
    // Logged for the first request only, though a later call still replaces the exit code.
    if (!g_quit) Log::info("Application quit");
    g_quit = true;
    g_code = code;
}
bool quitRequested() { return g_quit; }
int exitCode() { return g_code; }
void resetQuit() {
    g_quit = false;
    g_code = 0;
}
void setDataDir(const std::string& dir) { g_dataDir = dir; }
const std::string& dataDir() { return g_dataDir; }
bool isHeadless() { return g_headless; }
void setHeadless(bool on) { g_headless = on; }
}  // namespace engine::Application
