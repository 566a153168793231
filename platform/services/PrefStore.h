#pragma once
#include <memory>
#include <string>

namespace engine {

// The persistent key–value preference store.
// Each key holds one value of one type (int, float or string). A read with another type than the
// one stored gives the default, as does a read of a missing key: getFloat on an int key is the
// default, not the int converted. A set replaces the value and its type.
class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual int getInt(const std::string& key, int def = 0) const = 0;
    virtual float getFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual std::string getString(const std::string& key, const std::string& def = "") const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;
    virtual bool save() = 0;  // makes the values so far durable; false if that failed
};

// The process-wide current store; a MemoryPrefStore until one is set.
namespace Prefs {
PrefStore& store();
void setStore(std::unique_ptr<PrefStore> store);  // null puts back a fresh MemoryPrefStore
}  // namespace Prefs

}  // namespace engine
