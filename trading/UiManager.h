#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The trading scene's screen: the level label, the two piles and the value bar that compares
// them, the win and lose panels, and the buttons' operations.
class UiManager : public engine::Component {
    ENGINE_COMPONENT(UiManager)
public:
    static engine::Ref<UiManager> instance;

    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::SceneObject> losepanel;
    engine::Ref<engine::SceneObject> winpanel;
    engine::Ref<engine::SceneObject> playeritem;
    engine::Ref<engine::SceneObject> enemitem;
    float playerscore = 0;
    float enemscore = 0;
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::SceneObject> mainbar;
    bool trys = false;

    static constexpr float kMarkerTravel = 235;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    void scorecal();
    void btnobj(int i);
    void nextlvl();
    void btn_retry();
    void restart();
    void mainMenu();

    // The bar's fill amount, clamped to 0..1 (1 without a bar).
    float fill() const;
    // enemscore - playerscore + 1, clamped to 0..1: what the bar shows.
    static float fillFor(float playerscore, float enemscore);
};
