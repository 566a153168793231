// The settings file, read from disk as the game reads it, then every key the input set read as
// each type, and the ad kits' settings.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "platform/adkits/AdNetworkConfig.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/popit-fuzz-settings-" + std::to_string(getpid());
    engine::Log::setQuiet(true);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Settings::clear();
    engine::Settings::loadFile(path);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at < text.size();) {  // the key of every line, roughly as the reader splits it
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        const std::string key = line.substr(0, line.find('='));
        engine::Settings::getInt(key, 1);
        engine::Settings::getFloat(key, 1.0f);
        engine::Settings::getBool(key, true);
        at = end + 1;
    }
    engine::readAdNetworkConfig("orla");
    engine::readAdNetworkConfig("vela");
    engine::Log::clear();
    return 0;
}
