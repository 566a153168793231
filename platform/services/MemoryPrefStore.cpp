/*
 * Keeps preferences in one map from key to a typed value. The three getters share one lookup, and
 * a set replaces whatever the key held, type included.
 */
#include "platform/services/MemoryPrefStore.h"

namespace engine {
namespace {
template <typename T>
T read(const std::map<std::string, PrefValue>& values, const std::string& key, T def) {
    const auto it = values.find(key);
    if (it == values.end()) return def;
    // get_if gives null when another type is stored, so after setInt("a", 3), getFloat("a", 1.5f)
    // returns 1.5 and not 3.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}
}  // namespace

bool MemoryPrefStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }
int MemoryPrefStore::getInt(const std::string& key, int def) const { return read(values_, key, def); }
float MemoryPrefStore::getFloat(const std::string& key, float def) const { return read(values_, key, def); }
std::string MemoryPrefStore::getString(const std::string& key, const std::string& def) const {
    return read(values_, key, def);
}
void MemoryPrefStore::setInt(const std::string& key, int value) { values_[key] = value; }
void MemoryPrefStore::setFloat(const std::string& key, float value) { values_[key] = value; }
void MemoryPrefStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }
// Erasing a missing key does nothing.
void MemoryPrefStore::deleteKey(const std::string& key) { values_.erase(key); }
void MemoryPrefStore::deleteAll() { values_.clear(); }
}  // namespace engine
