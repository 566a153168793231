#pragma once
#include <AL/al.h>
#include <AL/alc.h>

namespace engine {

// The OpenAL calls the game makes, looked up when the sound device is opened. When no device opens
// the library is let go again, so a run without a sound card does not keep it (and the sound
// libraries it brings) mapped for nothing.
struct OpenAlLibrary {
    decltype(&alcOpenDevice) openDevice;
    decltype(&alcCloseDevice) closeDevice;
    decltype(&alcCreateContext) createContext;
    decltype(&alcDestroyContext) destroyContext;
    decltype(&alcMakeContextCurrent) makeContextCurrent;
    decltype(&alcGetString) getString;
    decltype(&alGetError) getError;
    decltype(&alListenerf) listenerf;
    decltype(&alGenSources) genSources;
    decltype(&alDeleteSources) deleteSources;
    decltype(&alSourcei) sourcei;
    decltype(&alSourcef) sourcef;
    decltype(&alSource3f) source3f;
    decltype(&alGetSourcei) getSourcei;
    decltype(&alGetSourcef) getSourcef;
    decltype(&alSourcePlay) sourcePlay;
    decltype(&alSourcePause) sourcePause;
    decltype(&alSourceStop) sourceStop;
    decltype(&alSourceQueueBuffers) sourceQueueBuffers;
    decltype(&alSourceUnqueueBuffers) sourceUnqueueBuffers;
    decltype(&alGenBuffers) genBuffers;
    decltype(&alDeleteBuffers) deleteBuffers;
    decltype(&alBufferData) bufferData;

    // OpenAL 1, loaded on the first call and kept until unload(); null (logged) when it cannot be
    // loaded or lacks a call, and the game runs silent.
    static const OpenAlLibrary* load();
    // Lets the library go (after a device that did not open); load() brings it back.
    static void unload();
    // The calls of the loaded library: only while a device is open.
    static const OpenAlLibrary& calls();
};

}  // namespace engine
