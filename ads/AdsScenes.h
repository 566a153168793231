#pragma once

namespace engine {
class SceneObject;
}

// Puts the ads code into the shell's screens and hooks: the advertising set-up on the opening
// scene, the consent panel, the ad-on-start, the store links and the cross-promotion button on
// the home scene, and the hooks through which shell screens reach the ad manager.
namespace AdsScenes {
void Register();
// The advertising set-up: remote configuration manager, ad manager and review request, on the
// opening scene's (inactive) set-up object.
void BuildAdsSetup(engine::SceneObject* adsSetup);
// The home scene's extras; `content` stays inactive until the consent is given.
void BuildHomeExtras(engine::SceneObject* canvas, engine::SceneObject* content);
}  // namespace AdsScenes
