#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// The consent panel in front of the game content: until the player accepts it, the content stays
// inactive. The consent goes to the Vela network, again at every start once given.
class PrivacyPolicy : public engine::Component {
    ENGINE_COMPONENT(PrivacyPolicy)
public:
    engine::Ref<engine::SceneObject> Game;
    std::string privacyPolicyUrl;  // the maker's page

    void onCreate() override;
    void OnClickContinueButton();
    void OnClickQuitButton();
    void OnClickPrivayButton();
};
