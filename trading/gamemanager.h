#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"

// The trading scene's stored values (level, counters, skins), its toy templates and the win
// particles. Writes the first-run values, offers a reset, and keeps two development keys.
class gamemanager : public engine::Component {
    ENGINE_COMPONENT(gamemanager)
public:
    static engine::Ref<gamemanager> instance;

    std::vector<engine::Ref<engine::SceneObject>> LevelsContenu;
    std::vector<engine::Ref<engine::SceneObject>> obj;  // toy templates, each with an objmainscore
    engine::Ref<engine::ParticleSystem> p1;
    // Keys A (reset) and N (next level) work only when the settings turn them on: on a desktop one
    // stray key press would otherwise wipe the mode's progress.
    bool devShortcuts = false;

    void onCreate() override;
    void onFrame() override;

    static void onstartfirsttime();
    void resetall();
    void instantiateLevel();
    static void LevelToLoad();

    static int getLevel();
    static void setLevel(int nbr);
    static int getcountActive();
    static void setcountActive(int nbr);
    static int getplayerCounter();
    static void setplayerCounter(int nbr);
    static int getcoin();
    static void setcoin(int nbr);
    static int getMenuActive();
    static void setMenuActive(int nbr);
    static int getpourcentage();
    static void setpourcentage(int pourcentage);
    static int getactivSkin();
    static void setactivSkin(int activSkin);
    static int getskin(int numSkin);
    static void setskin(int numSkin, int active);

    // The settings key that turns the development keys on.
    static constexpr const char* kShortcutsSetting = "dev.shortcuts";
};
