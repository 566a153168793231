#include "ads/AdsScenes.h"

#include "ads/AdCalls.h"
#include "ads/AdsSettings.h"
#include "ads/ButtonMoreGames.h"
#include "ads/ButtonRate.h"
#include "ads/DisableAdUi.h"
#include "ads/LoadCp.h"
#include "ads/PrivacyPolicy.h"
#include "ads/PromoPictures.h"
#include "ads/Reveiwrequest.h"
#include "ads/callandremoveads.h"
#include "ads/cpManager.h"
#include "platform/adkits/AdScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiPlace.h"
#include "shell/AdHooks.h"
#include "shell/AdSwitch.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"
#include "shell/Keys.h"
#include "shell/HomeController.h"
#include "shell/Look.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"
#include "shell/ShellScenes.h"
#include "shell/Sound.h"
#include "shell/Toast.h"

using namespace engine;

namespace AdsScenes {
namespace {

// A rewarded video, and a word for the player when none can be shown now (no network set, or
// none loaded yet): a locked board that does not answer looks broken.
void rewardVideo(const std::string& reward) {
    if (AdCalls::instance) AdCalls::instance->RewardVideo(reward);
    const bool granted = AdCalls::instance && !AdCalls::IsValidSDK();  // such a device is rewarded at once
    if (!granted && !AdScreen::current() && Toast::instance)
        Toast::instance->ShowMessage("No video yet. Try again soon!", 2.5f);
}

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
    // Without a privacy page to open there is no Privacy button, and Quit takes the middle.
    const bool privacy = !policy->privacyPolicyUrl.empty();
    if (privacy)
        consentButton(card, "Privacy", "Privacy", UiPlace::at({0.5f, 0}, {-190, 140}, {330, 130}), Look::Sky, 52, ref,
                      &PrivacyPolicy::OnClickPrivayButton);
    consentButton(card, "Quit", "Quit", UiPlace::at({0.5f, 0}, {privacy ? 190.0f : 0.0f, 140}, {330, 130}), Look::Lavender,
                  52, ref, &PrivacyPolicy::OnClickQuitButton);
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

// A link button whose address is not set is taken away; the round buttons left close up, centred.
void keepLinksThatGoSomewhere(SceneObject* content) {
    const bool has[] = {!Settings::get("app.package").empty(), !AdsSettings::moreGamesUrl().empty(),
                        !AdsSettings::socialPageId().empty()};
    const char* links[] = {"ButtonRate", "ButtonMoreGames", "SocialButton"};
    for (int i = 0; i < 3; ++i)
        if (SceneObject* b = content->findChild(links[i]); b && !has[i]) World::get().destroy(b);
    std::vector<SceneObject*> row;
    for (const char* name : {"ButtonSoundToggle", "ButtonMusicToggle", "ButtonRate", "ButtonMoreGames", "SocialButton"})
        if (SceneObject* b = content->findChild(name); b && !b->destroyed()) row.push_back(b);
    const float step = 190;
    for (size_t i = 0; i < row.size(); ++i) {
        Vec2 at = row[i]->anchoredPosition();
        at.x = (static_cast<float>(i) - static_cast<float>(row.size() - 1) / 2) * step;
        row[i]->setAnchoredPosition(at);
    }
}

// "No ads", top left, while this run can show ads: a yes/no question, then every ad is off, the
// button goes and a short note says so.
void buildNoAds(SceneObject* content) {
    if (!AdCalls::instance || !AdCalls::instance->anyNetworkSet() || Prefs::store().getInt(Keys::removeads, 0) == 1)
        return;
    // Over the closing question, so it is seen at once.
    SceneObject* noteCanvas = makeCanvas("AdsOffCanvas", 19000);
    SceneObject* note = makePanel(noteCanvas, "AdsOff", UiPlace::center({640, 170}, {0, -300}), Look::Mint, 85, true);
    note->getComponent<Image>()->raycastTarget = false;
    makeText(note, "Label", "Ads are off", Look::ButtonText, Color::white())->getComponent<Text>()->bold = true;
    note->setActive(false);
    note->addComponent<DisableAdUi>();
    Ref<SceneObject> noteRef = note;
    SceneObject* button = makeButton(content, "NoAds", "No ads", UiPlace::at({0, 1}, {175, -110}, {280, 120}),
                                     Look::Lavender, nullptr);
    button->getComponent<Image>()->cornerRadius = 60;
    button->findChild("Label")->getComponent<Text>()->fontSize = 48;
    Ref<SceneObject> buttonRef = button;
    button->getComponent<Button>()->onClick.add([noteRef, buttonRef] {
        Sound::Click();
        if (!DialogController::instance) return;
        DialogController::instance->ShowYesNoDialog(
            "No ads?", "Switch off every ad for good? Locked boards then stay locked: they open with a video.",
            [noteRef, buttonRef] {
                callandremoveads::removeAds();
                if (buttonRef) buttonRef->setActive(false);
                if (noteRef) noteRef->setActive(true);
            },
            nullptr, DialogShow::STACK);
    });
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
    keepLinksThatGoSomewhere(content);
    buildNoAds(content);
    buildConsentPanel(canvas, content);
}

void Register() {
    AdHooks::Register({
        .interstitial = [] { if (AdCalls::instance) AdCalls::instance->Orla_Vela(); },
        .rewardVideo = rewardVideo,
        .showInterstitialAd = [] { CUtils::ShowInterstitialAd(); },
        .showBannerAd = [] { CUtils::ShowBannerAd(); },
        .closeBannerAd = [] { CUtils::CloseBannerAd(); },
        .requestReview = [] { if (Reveiwrequest::instance) Reveiwrequest::instance->RequestReview(); },
    });
    AdSwitch::Register(callandremoveads::removeAds);
    HomeController::onClickHandler = homeClick;
    ShellScenes::SetExtras({BuildAdsSetup, BuildHomeExtras});
}

}  // namespace AdsScenes
