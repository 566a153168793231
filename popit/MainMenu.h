#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// The fidget selection: free and unlocked boards open at once, locked ones ask for a rewarded
// video whose completion unlocks the board chosen last.
class MainMenu : public engine::Component {
    ENGINE_COMPONENT(MainMenu)
public:
    static engine::Ref<MainMenu> instance;
    static constexpr const char* kReward = "unlockFidget";

    engine::Ref<engine::SceneObject> loading;
    engine::Ref<engine::AudioSource> btnSound;
    int num = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    void selectFidget(int ID);
    void rewardComplete();
    void goHome();

    // Ids 0, 1, 30 and 31: the bits of one 32-bit mask; ids from 32 on are never free.
    static bool isFree(int id);
};
