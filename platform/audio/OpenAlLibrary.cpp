/*
 * Loads OpenAL at run time and keeps its functions in one table shared by the whole process.
 * load() must succeed before the table from calls() can be used, and unload() empties it again.
 */
#include "platform/audio/OpenAlLibrary.h"

#include <optional>

#include "platform/core/LoadedLibrary.h"

namespace engine {
namespace {
struct Loaded {
    std::optional<LoadedLibrary> lib;
    OpenAlLibrary calls{};
};

// Never destroyed: voices held in statics may still ask for the calls after the end of main.
Loaded& loaded() {
    static Loaded* l = new Loaded();
    return *l;
}

// Stops at the first function not found, so the table may be partly filled when this returns
// false.
bool findAll(LoadedLibrary& lib, OpenAlLibrary& c) {
    return lib.find("alcOpenDevice", c.openDevice) && lib.find("alcCloseDevice", c.closeDevice) &&
           lib.find("alcCreateContext", c.createContext) && lib.find("alcDestroyContext", c.destroyContext) &&
           lib.find("alcMakeContextCurrent", c.makeContextCurrent) && lib.find("alcGetString", c.getString) &&
           lib.find("alGetError", c.getError) && lib.find("alListenerf", c.listenerf) &&
           lib.find("alGenSources", c.genSources) && lib.find("alDeleteSources", c.deleteSources) &&
           lib.find("alSourcei", c.sourcei) && lib.find("alSourcef", c.sourcef) &&
           lib.find("alSource3f", c.source3f) && lib.find("alGetSourcei", c.getSourcei) &&
           lib.find("alGetSourcef", c.getSourcef) && lib.find("alSourcePlay", c.sourcePlay) &&
           lib.find("alSourcePause", c.sourcePause) && lib.find("alSourceStop", c.sourceStop) &&
           lib.find("alSourceQueueBuffers", c.sourceQueueBuffers) &&
           lib.find("alSourceUnqueueBuffers", c.sourceUnqueueBuffers) && lib.find("alGenBuffers", c.genBuffers) &&
           lib.find("alDeleteBuffers", c.deleteBuffers) && lib.find("alBufferData", c.bufferData);
}
}  // namespace

const OpenAlLibrary* OpenAlLibrary::load() {
    auto& l = loaded();
    if (l.lib) return &l.calls;
    l.lib.emplace("libopenal.so.1", "Audio", "running silent");
    // Filled in a local first, so that a library lacking a function never leaves a half-filled
    // table in the shared state.
    OpenAlLibrary c{};
    if (!l.lib->loaded() || !findAll(*l.lib, c)) {
        // This also resets lib, so the next load() tries again rather than returning an empty
        // table.
        unload();
        return nullptr;
    }
    l.calls = c;
    return &l.calls;
}

void OpenAlLibrary::unload() {
    auto& l = loaded();
    if (l.lib) l.lib->close();
    l.lib.reset();
    // The pointers lead into the closed library, so they are set to null with it.
    l.calls = {};
}

const OpenAlLibrary& OpenAlLibrary::calls() { return loaded().calls; }

}  // namespace engine
