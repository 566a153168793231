/*
 * Owns the process-wide preference store. Replacing it destroys the old one, so a reference from
 * store() must not be kept across setStore().
 */
#include "platform/services/PrefStore.h"

#include "platform/services/MemoryPrefStore.h"

namespace engine::Prefs {
namespace {
std::unique_ptr<PrefStore>& current() {
    static std::unique_ptr<PrefStore> s = std::make_unique<MemoryPrefStore>();
    return s;
}
}  // namespace

PrefStore& store() { return *current(); }

void setStore(std::unique_ptr<PrefStore> store) {
    current() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}
}  // namespace engine::Prefs
