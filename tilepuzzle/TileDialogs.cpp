/*
 * Builds the gift and level-complete dialogs as templates and stores them in the
 * DialogController's list, each in the slot of its DialogType. dialogTemplate makes the common
 * frame and hands back the panel, which giftTemplate and AddComplete then fill. Buttons carry a
 * plain function and look up their dialog among their parents when clicked. AddGifts and
 * AddComplete need a DialogController instance and build nothing without one.
 */
#include "tilepuzzle/TileDialogs.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiRenderer.h"
#include "shell/ClickHandler.h"
#include "shell/DialogController.h"
#include "shell/Icons.h"
#include "shell/Look.h"
#include "tilepuzzle/CompleteDialog.h"
#include "tilepuzzle/GiftBoxLook.h"
#include "tilepuzzle/GiftDialog.h"
#include "tilepuzzle/UiConfetti.h"

using namespace engine;

namespace TileDialogs {
namespace {

// Makes the canvas, animator, backdrop, panel and title, and returns the dialog component. The
// panel comes back through panelOut, which must not be null. D has to be a component with the
// anim, hidingAnimation, panel and title members set here.
template <class D>
D* dialogTemplate(const std::string& name, const std::string& titleText, Vec2 size, SceneObject** panelOut) {
    SceneObject* root = World::get().createTemplate(name);
    root->addComponent<Canvas>()->sortingOrder = 100;
    auto* anim = root->addComponent<Animator>();
    Dialog::SetUpAnimator(*anim);
    D* d = root->addComponent<D>();
    d->anim = anim;
    d->hidingAnimation = 0.2f;
    makePanel(root, "Backdrop", UiPlace::fill(), Color::clear(), 0);  // keeps touches off the scene below
    SceneObject* panel = makePanel(root, "Panel", UiPlace::center(size), Look::Panel, 64, true);
    panel->addComponent<AlphaGroup>();
    d->panel = panel;
    d->title = makeText(panel, "Title", titleText, Look::Heading, Look::Coral, HAlign::Center,
                        UiPlace::at({0.5f, 1}, {0, -100}, {size.x - 80, 110}));
    // The word template is required because the type of d->title depends on D; without it the <
    // would read as less-than.
    d->title->template getComponent<Text>()->bold = true;
    *panelOut = panel;
    return d;
}

// Takes a function pointer, so the lambdas passed in cannot capture anything; the dialog they act
// on comes as their argument.
template <class D>
void button(SceneObject* parent, const std::string& name, const std::string& label, const UiPlace& place, Color color,
            void (*act)(D&)) {
    SceneObject* b = makeButton(parent, name, label, place, color, nullptr);
    b->addComponent<ClickHandler>()->action = [act](SceneObject& self) {
        // Looked up from the clicked object each time, so a button in a copy of the template acts
        // on that copy's dialog.
        if (auto* d = self.getComponentInParent<D>()) act(*d);
    };
}

// A corner radius of half the width turns a square panel into a circle, and the star is inset by a
// fifth: a 300 wide badge gets radius 150 and inset 60.
SceneObject* hintBadge(SceneObject* parent, const std::string& name, const UiPlace& place) {
    SceneObject* badge = makePanel(parent, name, place, Look::Lemon, place.size.x / 2, true);
    badge->getComponent<Image>()->raycastTarget = false;
    makeImage(badge, "Icon", iconTexture(Icon::Star, 128), UiPlace::fill(place.size.x * 0.2f))
        ->getComponent<Image>()->raycastTarget = false;
    return badge;
}

// Puts two groups on one panel: before, with the closed box and its button, and after, with the
// contents. Only before is active at the start.
GiftDialog* giftTemplate(const std::string& name, const std::string& titleText) {
    SceneObject* panel = nullptr;
    auto* d = dialogTemplate<GiftDialog>(name, titleText, {900, 1180}, &panel);

    // Closed: the box and the button that opens it.
    SceneObject* before = makeGroup(panel, "Before", UiPlace::fill());
    d->before = before;
    // Box and lid are separate groups on one stage, so GiftBoxLook, which gets both, can handle
    // each by itself.
    SceneObject* stage = makeGroup(before, "Stage", UiPlace::at({0.5f, 0.5f}, {0, 90}, {520, 520}));
    SceneObject* box = makeGroup(stage, "Box", UiPlace::center({360, 300}, {0, -70}));
    makePanel(box, "Body", UiPlace::fill(), Look::Coral, 40, true)->getComponent<Image>()->raycastTarget = false;
    makePanel(box, "Ribbon", UiPlace::center({70, 300}), Look::Lemon, 14)->getComponent<Image>()->raycastTarget = false;
    SceneObject* lid = makeGroup(stage, "Lid", UiPlace::center({410, 100}, {0, 95}));
    lid->addComponent<AlphaGroup>();
    makePanel(lid, "Top", UiPlace::fill(), Look::Coral.withAlpha(1), 30, true)->getComponent<Image>()->raycastTarget = false;
    makePanel(lid, "Ribbon", UiPlace::center({74, 100}), Look::Lemon, 14)->getComponent<Image>()->raycastTarget = false;
    makePanel(lid, "BowL", UiPlace::center({110, 80}, {-62, 78}), Look::Lemon, 40)->getComponent<Image>()->raycastTarget = false;
    makePanel(lid, "BowR", UiPlace::center({110, 80}, {62, 78}), Look::Lemon, 40)->getComponent<Image>()->raycastTarget = false;
    auto* boxAnim = stage->addComponent<Animator>();
    boxAnim->addState(0, "Closed", 1.0f, true);
    boxAnim->addState(0, "Open", 1.0f);
    boxAnim->addTransition(0, "*", "Open", AnimatorCondition::trigger("open"));
    d->boxAnimator = boxAnim;
    auto* look = stage->addComponent<GiftBoxLook>();
    look->animator = boxAnim;
    look->box = box;
    look->lid = lid;
    SceneObject* burst = makeGroup(stage, "Burst", UiPlace::center({10, 10}, {0, 40}));
    auto* confetti = burst->addComponent<UiConfetti>();
    confetti->count = 40;
    confetti->speed = 1500;
    confetti->lifetime = 1.2f;
    confetti->colors.assign(std::begin(Look::Rainbow), std::end(Look::Rainbow));
    // Starts inactive, so there is no confetti while the box is still closed.
    burst->setActive(false);
    look->burst = burst;
    makeText(before, "Message", "Something is inside. Open it!", Look::Body, Look::Ink, HAlign::Center,
             UiPlace::at({0.5f, 0}, {0, 330}, {800, 80}));
    button<GiftDialog>(before, "OpenBox", "Open", UiPlace::at({0.5f, 0}, {0, 150}, {440, 160}), Look::Mint,
                       [](GiftDialog& g) { g.OnOkDialog(); });

    // Opened: what was in it, and the way out.
    SceneObject* after = makeGroup(panel, "After", UiPlace::fill());
    after->setActive(false);
    d->after = after;
    // OneHint and MultipleHints lie in the same place and are two versions of the result. Neither
    // is switched off here; the dialog holds a link to each, to tell them apart.
    SceneObject* one = makeGroup(after, "OneHint", UiPlace::fill());
    d->oneHint = one;
    hintBadge(one, "HintBadge", UiPlace::at({0.5f, 0.5f}, {0, 150}, {300, 300}));
    makeText(one, "Text", "You got a hint!", Look::Heading - 12, Look::Ink, HAlign::Center,
             UiPlace::at({0.5f, 0.5f}, {0, -90}, {820, 100}))->getComponent<Text>()->bold = true;
    SceneObject* many = makeGroup(after, "MultipleHints", UiPlace::fill());
    d->multipleHints = many;
    hintBadge(many, "HintBadge", UiPlace::at({0.5f, 0.5f}, {-90, 150}, {300, 300}));
    SceneObject* count = makeText(many, "Count", "2 x", Look::Heading + 20, Look::Coral, HAlign::Center,
                                  UiPlace::at({0.5f, 0.5f}, {170, 150}, {260, 140}));
    count->getComponent<Text>()->bold = true;
    d->multipleHintNumberText = count->getComponent<Text>();
    // Created empty, with wrapping on so that a longer sentence breaks within the 800 units
    // instead of running past the panel.
    SceneObject* sentence = makeText(many, "Text", "", Look::Body, Look::Ink, HAlign::Center,
                                     UiPlace::at({0.5f, 0.5f}, {0, -90}, {800, 140}));
    sentence->getComponent<Text>()->wrap = true;
    d->multipleHintText = sentence->getComponent<Text>();
    button<GiftDialog>(after, "Ok", "OK", UiPlace::at({0.5f, 0}, {0, 150}, {440, 160}), Look::Sky,
                       [](GiftDialog& g) { g.Close(); });
    return d;
}

}  // namespace

void AddGifts() {
    DialogController* dc = DialogController::instance.get();
    if (!dc) return;
    // The slots written below must exist first; 11 entries cover indices 0 to 10. The list only
    // ever grows here, so dialogs already stored keep their places.
    if (dc->baseDialogs.size() < 11) dc->baseDialogs.resize(11);
    dc->baseDialogs[static_cast<int>(DialogType::DailyGift)] = giftTemplate("DailyGiftDialog", "Daily gift!");
    dc->baseDialogs[static_cast<int>(DialogType::LevelGift)] = giftTemplate("LevelGiftDialog", "A gift for you!");
    // Their texts rendered while the screen idles, so a gift's first frame only copies them.
    for (DialogType t : {DialogType::DailyGift, DialogType::LevelGift})
        engine::UiRenderer::warmAhead(dc->baseDialogs[static_cast<int>(t)]->object());
}

void AddComplete() {
    DialogController* dc = DialogController::instance.get();
    if (!dc) return;
    // Checked again because AddGifts may not have run on this controller's list.
    if (dc->baseDialogs.size() < 11) dc->baseDialogs.resize(11);
    SceneObject* panel = nullptr;
    auto* d = dialogTemplate<CompleteDialog>("CompleteDialog", "Level complete!", {900, 980}, &panel);
    // Three stars, the middle one raised.
    for (int i = 0; i < 3; ++i) {
        // The stars sit at x = -230, 0 and 230. The middle one is 230 wide and 40 higher, the
        // outer ones 180, which leaves 230 - 115 - 90 = 25 units between neighbours from side to
        // side.
        const bool mid = i == 1;
        const float size = mid ? 230.0f : 180.0f;
        SceneObject* star = makePanel(panel, "Star " + std::to_string(i + 1),
                                      UiPlace::at({0.5f, 0.5f}, {(static_cast<float>(i) - 1) * 230, mid ? 150.0f : 110.0f}, {size, size}),
                                      Look::Lemon, size / 2, true);
        star->getComponent<Image>()->raycastTarget = false;
        makeImage(star, "Icon", iconTexture(Icon::Star, 128), UiPlace::fill(size * 0.18f))->getComponent<Image>()->raycastTarget = false;
    }
    d->message = makeText(panel, "Message", "Every bubble popped!", Look::Body, Look::Ink, HAlign::Center,
                          UiPlace::at({0.5f, 0.5f}, {0, -80}, {800, 90}));
    button<CompleteDialog>(panel, "Replay", "Replay", UiPlace::at({0.5f, 0}, {-200, 140}, {360, 160}), Look::Sky,
                           [](CompleteDialog& c) { c.OnReplayClick(); });
    button<CompleteDialog>(panel, "Next", "Next", UiPlace::at({0.5f, 0}, {200, 140}, {360, 160}), Look::Coral,
                           [](CompleteDialog& c) { c.OnNextClick(); });
    dc->baseDialogs[static_cast<int>(DialogType::Complete)] = d;
    // Comes last, when the stars, message and buttons are all in place, so that the whole dialog
    // is covered.
    engine::UiRenderer::warmAhead(d->object());
}

}  // namespace TileDialogs
