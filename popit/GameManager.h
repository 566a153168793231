#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// The board scene's manager: shows the stored board, plays the pops, shows the next button after
// both sides, and leads to the next board, back or home.
class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager)
public:
    static engine::Ref<GameManager> instance;

    std::vector<engine::Ref<engine::SceneObject>> allFidgets;
    engine::Ref<engine::SceneObject> multiColor;
    std::vector<std::shared_ptr<engine::AudioClip>> allClips;
    // Softer sounds of a bubble pressed back from side B, one picked at random per press; without
    // them side B plays allClips too.
    std::vector<std::shared_ptr<engine::AudioClip>> pressBackClips;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::SceneObject> completeParticles;
    engine::Ref<engine::SceneObject> nextBtn;
    int count = 0;
    engine::Ref<engine::SceneObject> cpLoading;

    void onCreate() override;
    void onFirstFrame() override;

    void updateFidgetColor(int Id);
    void goHome();
    void goBack();
    void goNext();
    void yeahNextNow();
    void checkNextBtn();

    // The id after `id` in the board list, wrapping from the last to the first.
    static int nextId(int id);
};
