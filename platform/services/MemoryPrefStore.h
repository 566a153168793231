/*
 * Declares a preference store whose values live in a map of variants and are gone when the object
 * is destroyed.
 */
#pragma once
#include "platform/services/PrefStore.h"

#include <map>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

// Preferences kept in memory only; save() has nothing to do.
class MemoryPrefStore : public PrefStore {
public:
    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key, int def = 0) const override;
    float getFloat(const std::string& key, float def = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& def = "") const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    // True because there is no write that could fail.
    bool save() override { return true; }

protected:
    // Protected, so a derived store can reach the map directly. The variant's active alternative
    // is the only record of a value's type.
    std::map<std::string, PrefValue> values_;
};

}  // namespace engine
