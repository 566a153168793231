#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

// The pop-it puzzle scene's manager: shows the stored level object, the level number and the
// tutorial hints; applies the chosen colour, switches to popping, shows the completion panel,
// changes scenes and scrolls the background.
class PP_GameManager : public engine::Component {
    ENGINE_COMPONENT(PP_GameManager)
public:
    static engine::Ref<PP_GameManager> instance;

    std::vector<engine::Ref<engine::SceneObject>> allFidgets;
    engine::Ref<engine::SceneObject> completeParticles;
    engine::Ref<engine::SceneObject> colorPanel;
    std::vector<std::shared_ptr<engine::Texture>> allTextures;
    std::shared_ptr<engine::Material> PopParticleMaterial;
    std::vector<engine::Color> textureColors;
    std::shared_ptr<engine::Material> bg;
    engine::Ref<engine::Text> levelNo;
    engine::Ref<engine::SceneObject> tutorialTask1;
    engine::Ref<engine::SceneObject> tutorialTask2;
    engine::Ref<engine::SceneObject> tutorialTask4;
    engine::Ref<engine::SceneObject> levelPanel;
    engine::Ref<engine::SceneObject> completeGameplay;
    engine::Ref<engine::SceneObject> levelComplete;
    engine::Ref<engine::SceneObject> ParticlesLevelComplete;
    engine::Ref<engine::SceneObject> mainCanvas;
    engine::Ref<engine::SceneObject> otherObj;
    // The CPU pixels of allTextures (index-aligned), so a board wearing one stays a cached picture.
    std::vector<std::shared_ptr<const engine::RgbaImage>> texturePixels;

    static constexpr int kLastLevelObject = 45;  // goNext wraps after it
    static constexpr int kNextLevelWrap = 18;    // nextLevel wraps after it
    static constexpr float kScrollPerSecond = 0.03f;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDisable() override;

    void setColor(int ID);
    void nextButton();
    void goNext();
    void nextLevel();
    void restart();
    void mainMenu();
    void goHome();
    void goBack();
    void checkNextBtn();
    void onComplete();

    // The level object the set-up shows for a stored "FidgetPuzzle": the stored index when there is
    // such a level object, otherwise 0.
    static int shownIndex(int stored, size_t levelObjects);
};
