// The secure store's reading of a stored value: Base64, AES, UTF-16 and the number parsers, on
// whatever a damaged or edited preference file may hold.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/MemoryPrefStore.h"
#include "platform/services/PrefStore.h"
#include "shell/CPlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::setQuiet(true);
        engine::Prefs::setStore(std::make_unique<engine::MemoryPrefStore>());
        return true;
    }();
    (void)ready;
    const std::string stored(reinterpret_cast<const char*>(data), size);
    engine::Prefs::store().setString("k", stored);  // one key: its derived key is made once
    CPlayerPrefs::GetInt("k", 1);
    CPlayerPrefs::GetLong("k", 1);
    CPlayerPrefs::GetFloat("k", 1.0f);
    CPlayerPrefs::GetBool("k", true);
    CPlayerPrefs::GetString("k", "d");
    CPlayerPrefs::GetDouble("k", 1.0);
    engine::Log::clear();
    return 0;
}
