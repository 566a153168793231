#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "popit/BubbleSkin.h"
#include "popit/bubbleColors.h"

// One per board object; only the shown board's copy runs. Counts the presses of the side in play,
// turns the board towards the pose of its side, and repaints it from the swatches.
class FidgetManager : public engine::Component {
    ENGINE_COMPONENT(FidgetManager)
public:
    static engine::Ref<FidgetManager> instance;

    bool multiColor = false;
    std::shared_ptr<engine::Texture> multiColorTextures;
    std::vector<bubbleColors> multiColorBubbles;
    std::vector<engine::Ref<engine::Image>> allColorsObj;
    std::vector<engine::Color> allColors;
    engine::Color defaultColor;
    engine::Ref<engine::MeshRenderer> fidget;
    std::vector<engine::Ref<BubbleSkin>> fidgetBubble;
    engine::Ref<engine::SceneObject> parentObj;
    engine::Ref<engine::SceneObject> rotateobj;
    engine::Ref<engine::SceneObject> rotateobj2;
    bool moveRight = false;
    bool moveLeft = true;
    int totalBubbles = 0;
    int bubblePop = 0;
    bool position = false;

    static constexpr float kTurnDegreesPerSecond = 200;

    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

    void onColorChange(int num);
    void reActivate();

private:
    void turnTowards(const engine::SceneObject& pose);
};
