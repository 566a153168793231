/*
 * Keeps the ordered build list of named assembly functions and the record of which scene is
 * active. A load request only checks its index and hands it to World, which later calls
 * runAssembly to switch the active scene and run the function. Callers hold positions in the list,
 * so entries are replaced in place or appended, and leave only when the whole list is cleared.
 */
#include "platform/core/Scenes.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine::Scenes {
namespace {
struct Entry {
    std::string name;
    Assemble fn;
};
std::vector<Entry>& list() {
    static std::vector<Entry> l;
    return l;
}
std::string g_active;
int g_activeIndex = -1;
int g_previousIndex = -1;
}  // namespace

int add(const std::string& name, Assemble fn) {
    list().push_back({name, std::move(fn)});
    return static_cast<int>(list().size()) - 1;
}
void set(int index, const std::string& name, Assemble fn) {
    if (index < 0) return;
    // Growing past the end leaves gap entries without a function: set(3, ...) on an empty list
    // makes four entries, and 0 to 2 fail to load until they are set.
    if (static_cast<int>(list().size()) <= index) list().resize(index + 1);
    list()[index] = {name, std::move(fn)};
}
void put(const std::string& name, Assemble fn) {
    const int i = indexOf(name);
    if (i >= 0) set(i, name, std::move(fn));
    else add(name, std::move(fn));
}
void clearBuildList() {
    list().clear();
    g_active.clear();
    g_activeIndex = -1;
    g_previousIndex = -1;
}
int count() { return static_cast<int>(list().size()); }
// An entry with an empty function counts as absent, and among equal names the lowest index wins.
int indexOf(const std::string& name) {
    for (size_t i = 0; i < list().size(); ++i)
        if (list()[i].name == name && list()[i].fn) return static_cast<int>(i);
    return -1;
}
std::string nameOf(int index) { return (index >= 0 && index < count()) ? list()[index].name : std::string(); }
bool load(int index) {
    if (index < 0 || index >= count() || !list()[index].fn) {
        Log::error("Scene " + std::to_string(index) + " is not in the build list");
        return false;
    }
    World::get().requestLoad(index);
    return true;
}
bool load(const std::string& name) {
    int i = indexOf(name);
    if (i < 0) {
        Log::error("Scene '" + name + "' is not in the build list");
        return false;
    }
    return load(i);
}
void reload() {
    if (g_activeIndex >= 0) load(g_activeIndex);
}
std::string activeName() { return g_active; }
int activeIndex() { return g_activeIndex; }
int previousIndex() { return g_previousIndex; }
Signal<const std::string&, int>& loaded() {
    static Signal<const std::string&, int> s;
    return s;
}
Signal<const std::string&, int>& shown() {
    static Signal<const std::string&, int> s;
    return s;
}
void runAssembly(int index) {
    // The record is switched before the function runs, so assembly code already sees the new scene
    // as active.
    g_previousIndex = g_activeIndex;
    g_active = list()[index].name;
    g_activeIndex = index;
    list()[index].fn();
}
}  // namespace engine::Scenes
