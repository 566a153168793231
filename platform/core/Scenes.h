#pragma once
#include <functional>
#include <string>

#include "platform/core/Signal.h"

namespace engine {

// The build list and scene loading. A load is done at the end of the frame that asked for it.
namespace Scenes {
using Assemble = std::function<void()>;
int add(const std::string& name, Assemble fn);  // appends to the build list, returns the index
void set(int index, const std::string& name, Assemble fn);
void put(const std::string& name, Assemble fn);  // the scene of that name is made by fn; a new name is appended
void clearBuildList();
int count();
int indexOf(const std::string& name);  // -1 when not in the build list
std::string nameOf(int index);
bool load(int index);                  // false (and a log line) for an index not in the list
bool load(const std::string& name);
void reload();
std::string activeName();
int activeIndex();
int previousIndex();  // the scene before the active one (-1 at launch; the same one on a reload)
Signal<const std::string&, int>& loaded();  // after a scene's objects were created
// At the start of the frame after a load, once the new scene's first frame is drawn: where work
// ahead of the next screens starts, so that it does not hold up that first frame.
Signal<const std::string&, int>& shown();
// Engine side.
void runAssembly(int index);
}  // namespace Scenes

}  // namespace engine
