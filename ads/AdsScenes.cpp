#include "ads/AdsScenes.h"

#include "ads/AdCalls.h"
#include "ads/AdsSettings.h"
#include "ads/ButtonMoreGames.h"
#include "ads/ButtonRate.h"
#include "ads/LoadCp.h"
#include "ads/PrivacyPolicy.h"
#include "ads/PromoPictures.h"
#include "ads/Reveiwrequest.h"
#include "ads/callandremoveads.h"
#include "ads/cpManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiPlace.h"
#include "shell/AdHooks.h"
#include "shell/AdSwitch.h"
#include "shell/CUtils.h"
#include "shell/HomeController.h"
#include "shell/Look.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"
#include "shell/ShellScenes.h"
#include "shell/Sound.h"

using namespace engine;

namespace AdsScenes {
namespace {

void homeClick(int index) {
    if (index == HomeController::FACEBOOK) {
        const std::string page = AdsSettings::socialPageId();
        if (page.empty()) Log::info("HomeController: no social page id set");
        else CUtils::LikeFacebookPage(page);
    }
    Sound::Click();
}

SceneObject* consentButton(SceneObject* card, const std::string& name, const std::string& label, const UiPlace& place,
                           Color color, int textSize, Ref<PrivacyPolicy> policy, void (PrivacyPolicy::*handler)()) {
    SceneObject* b = makeButton(card, name, label, place, color, [policy, handler] {
        if (policy) (policy.get()->*handler)();
    });
    b->getComponent<Image>()->cornerRadius = place.size.y / 2;
    b->findChild("Label")->getComponent<Text>()->fontSize = textSize;
    return b;
}

// The consent panel: the game's title over a card with a short word on ads and three buttons.
void buildConsentPanel(SceneObject* canvas, SceneObject* content) {
    SceneObject* panel = World::get().create("PrivacyPolicy", canvas);
    panel->setActive(false);
    UiPlace::fill().applyTo(*panel);
    auto* policy = panel->addComponent<PrivacyPolicy>();
    policy->Game = content;
    policy->privacyPolicyUrl = AdsSettings::privacyPolicyUrl();

    // Takes every touch, so nothing under the panel answers.
    SceneObject* backdrop = makePanel(panel, "Backdrop", UiPlace::fill(), Look::Background.withAlpha(0.0f), 0);
    backdrop->getComponent<Image>()->raycastTarget = true;
    SceneKit::title(panel, "Pop It!", "Fidget Party", 220);  // where the home title is

    SceneObject* card = makePanel(panel, "Card", UiPlace::center({920, 1180}, {0, -150}), Look::Panel, 70, true);
    SceneKit::popitPicture(card, "Picture", UiPlace::at({0.5f, 1}, {0, -170}, {230, 230}), 3, 3, Look::Track);
    SceneObject* heading = makeText(card, "Heading", "Your privacy", Look::Heading, Look::Coral, HAlign::Center,
                                    UiPlace::at({0.5f, 1}, {0, -370}, {840, 110}));
    heading->getComponent<Text>()->bold = true;
    SceneObject* body = makeText(card, "Message",
                                 "This game is free thanks to ads. Our ad partners may use data from your device to "
                                 "choose them. Tap Continue to agree.",
                                 Look::Body, Look::Ink, HAlign::Center, UiPlace::at({0.5f, 1}, {0, -600}, {800, 260}));
    body->getComponent<Text>()->wrap = true;

    Ref<PrivacyPolicy> ref = policy;
    consentButton(card, "Continue", "Continue", UiPlace::at({0.5f, 0}, {0, 330}, {720, 170}), Look::Mint,
                  Look::ButtonText, ref, &PrivacyPolicy::OnClickContinueButton);
    consentButton(card, "Privacy", "Privacy", UiPlace::at({0.5f, 0}, {-190, 140}, {330, 130}), Look::Sky, 52, ref,
                  &PrivacyPolicy::OnClickPrivayButton);
    consentButton(card, "Quit", "Quit", UiPlace::at({0.5f, 0}, {190, 140}, {330, 130}), Look::Lavender, 52, ref,
                  &PrivacyPolicy::OnClickQuitButton);
    panel->setActive(true);
}

// The cross-promotion button, top right beside the title: the entry's picture (rounded, with a rim)
// and a small badge on its corner.
void buildCrossPromotion(SceneObject* content, int cpId) {
    SceneObject* holder = World::get().create("LoadCp", content);
    holder->setActive(false);
    UiPlace::at({1, 1}, {-130, -130}, {PromoPictures::kDrawnSide, PromoPictures::kDrawnSide}).applyTo(*holder);
    auto* cp = holder->addComponent<LoadCp>();
    cp->CpID = cpId;

    SceneObject* image = World::get().create("CpImage", holder);
    UiPlace::fill().applyTo(*image);
    auto* raw = image->addComponent<RawImage>();
    auto* button = image->addComponent<Button>();
    button->interactable = false;
    Ref<LoadCp> ref = cp;
    button->onClick.add([ref] {
        if (ref) ref->OpenLink();
    });
    cp->YourRawImage = raw;
    SceneObject* badge = makePanel(image, "Badge", UiPlace::at({0.5f, 0}, {0, 0}, {110, 52}), Look::Coral, 26, true);
    badge->getComponent<Image>()->raycastTarget = false;
    makeText(badge, "Label", "NEW", 40, Color::white())->getComponent<Text>()->bold = true;
    badge->setActive(false);
    holder->setActive(true);
}

template <class T>
T* addTo(SceneObject* content, const std::string& name) {
    SceneObject* o = content->findChild(name);
    if (!o) {
        Log::warn("AdsScenes: the home scene has no " + name);
        return nullptr;
    }
    return o->addComponent<T>();
}

}  // namespace

void BuildAdsSetup(SceneObject* adsSetup) {
    auto& w = World::get();
    AdsSettings::applyTo(*w.create("cpManager", adsSetup)->addComponent<cpManager>());
    AdsSettings::applyTo(*w.create("AdCalls", adsSetup)->addComponent<AdCalls>());
    w.create("Reveiwrequest", adsSetup)->addComponent<Reveiwrequest>();
}

void BuildHomeExtras(SceneObject* canvas, SceneObject* content) {
    content->setActive(false);
    // The interstitial of the home's start, on the way in from the start screen only: the other
    // ways home either asked for one as they left (the fidget selection) or come from a menu of
    // this game, so no way asks for two in a row.
    if (Scenes::previousIndex() == SceneNames::kOpening)
        World::get().create("callandremoveads", content)->addComponent<callandremoveads>();
    addTo<ButtonRate>(content, "ButtonRate");
    if (auto* more = addTo<ButtonMoreGames>(content, "ButtonMoreGames")) more->moreGamesUrl = AdsSettings::moreGamesUrl();
    if (cpManager::instance && !cpManager::instance->_links.empty()) buildCrossPromotion(content, 0);
    buildConsentPanel(canvas, content);
}

void Register() {
    AdHooks::Register({
        .interstitial = [] { if (AdCalls::instance) AdCalls::instance->Orla_Vela(); },
        .rewardVideo = [](const std::string& reward) { if (AdCalls::instance) AdCalls::instance->RewardVideo(reward); },
        .showInterstitialAd = [] { CUtils::ShowInterstitialAd(); },
        .showBannerAd = [] { CUtils::ShowBannerAd(); },
        .closeBannerAd = [] { CUtils::CloseBannerAd(); },
    });
    AdSwitch::Register(callandremoveads::removeAds);
    HomeController::onClickHandler = homeClick;
    ShellScenes::SetExtras({BuildAdsSetup, BuildHomeExtras});
}

}  // namespace AdsScenes
