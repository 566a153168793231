/*
 * Plays one-shot clips through a shared source whose mute flag follows a stored preference.
 * SetEnabled stores the choice and applies it through UpdateSetting, which the first frame also
 * calls. The enum values are direct indexes into the clip lists.
 */
#include "shell/Sound.h"

#include "shell/CPlayerPrefs.h"
#include "shell/Keys.h"

engine::Ref<Sound> Sound::instance;

bool Sound::IsEnabled() const {
    // A missing key means on; a stored value other than 1 means off.
    if (CPlayerPrefs::HasKey(Keys::sound_enabled)) return CPlayerPrefs::GetInt(Keys::sound_enabled) == 1;
    return true;
}

void Sound::UpdateSetting() {
    if (audioSource) audioSource->setMute(!IsEnabled());
}

void Sound::SetEnabled(bool enabled) {
    CPlayerPrefs::SetBool(Keys::sound_enabled, enabled);
    UpdateSetting();
}

void Sound::PlayButton(Button type) {
    size_t i = static_cast<size_t>(type);
    if (audioSource && i < buttonClips.size()) audioSource->playOneShot(buttonClips[i], 1.0f);
}

void Sound::Play(Others type, float volume) {
    size_t i = static_cast<size_t>(type);
    if (!audioSource) return;
    audioSource->setVolume(volume);
    if (i < otherClips.size()) audioSource->playOneShot(otherClips[i], 1.0f);
}

void Sound::Play(std::shared_ptr<engine::AudioClip> clip) {
    if (audioSource) audioSource->playOneShot(std::move(clip), 1.0f);
}

void Sound::Play(engine::AudioSource* source) {
    // The mute flag covers audioSource alone, so a source passed in needs its own check.
    if (source && IsEnabled()) source->play();
}

void Sound::Click() {
    if (instance) instance->PlayButton(Button::Default);
}
