/*
 * Shows a simulated full-screen ad on its own canvas and reports back through callbacks. Opening
 * stores the options, builds the panel and makes the screen current; each later frame feeds real
 * elapsed time to the countdown, which unlocks the closing pill when it runs out. Closing by a
 * control and outside destruction both end in one finishing step, so onClosed is called at most
 * once.
 */
#include "platform/adkits/AdScreen.h"

#include <cmath>

#include "platform/adkits/AdKits.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace engine {

Ref<AdScreen> AdScreen::current_;

AdScreen* AdScreen::open(const Options& options) {
    SceneObject* root = makeCanvas("AdScreen", AdKits::kScreenSortingOrder);
    World::get().keepAcrossLoads(root);
    auto* s = root->addComponent<AdScreen>();
    s->options_ = options;
    s->countdown_ = AdCountdown(options.lengthSeconds);
    // Must be set before the first onFrame, which compares against it.
    s->openedFrame_ = Time::frameCount();
    s->build();
    current_ = s;
    return s;
}

AdScreen* AdScreen::current() { return current_.get(); }

namespace {
const Color kInk = Color::rgb(0x3b2a5c);
// Each network's ad gets its own colours, so a tester sees at once which one answered.
Color artColor(const std::string& network) { return network == "Vela" ? Color::rgb(0x8fd8d2) : Color::rgb(0xffb4a2); }
}  // namespace

void AdScreen::build() {
    SceneObject* root = &object();
    Ref<AdScreen> self(this);
    // The backdrop takes every touch that misses the panel, so nothing reaches the game below.
    makePanel(root, "AdBackdrop", UiPlace::fill(), Color(0.08f, 0.06f, 0.12f, 0.82f), 0);
    SceneObject* panel = makePanel(root, "AdPanel", UiPlace::center({960, 1480}), Color::white(), 56, true);
    // The handlers capture a Ref and test it before use, instead of relying on a raw pointer to
    // the screen.
    panel->addComponent<Button>()->onClick.add([self] {
        if (self) self->click();
    });
    makeText(panel, "AdTitle", "Advertisement", 84, kInk, HAlign::Center, UiPlace::at({0.5f, 1}, {0, -110}, {880, 120}))
        ->getComponent<Text>()->bold = true;
    makeText(panel, "AdNetwork", options_.network, 56, kInk.withAlpha(0.6f), HAlign::Center,
             UiPlace::at({0.5f, 1}, {0, -220}, {880, 80}));
    SceneObject* art = makePanel(panel, "AdArt", UiPlace::center({760, 760}, {0, 20}), artColor(options_.network), 64);
    // The art and its bubbles take no touches themselves, leaving taps there to the panel's click.
    art->getComponent<Image>()->raycastTarget = false;
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -230, 0 and 230; at 200 wide, the bubbles stand 30 apart and stay inside
        // the 760 art.
        SceneObject* bubble = makePanel(art, "AdBubble", UiPlace::center({200, 200}, {(i - 1) * 230.0f, 0}),
                                        Color::white().withAlpha(0.7f), 100);
        bubble->getComponent<Image>()->raycastTarget = false;
    }
    // The countdown; once it has run out, its pill is the big close control ("Close", "Reward earned").
    SceneObject* pill = makePanel(panel, "AdCountdown", UiPlace::at({0.5f, 0}, {0, 150}, {620, 140}),
                                  kInk.withAlpha(0), 70);
    pill_ = pill->getComponent<Image>();
    // The pill starts transparent and untouchable; showCloseLabel() turns on both its colour and
    // its touches.
    pill_->raycastTarget = false;
    pill->addComponent<Button>()->onClick.add([self] {
        if (self && self->watched()) self->close();
    });
    SceneObject* label = makeText(pill, "Label", countdownText(), 64, kInk);
    label->getComponent<Text>()->bold = true;
    label_ = label->getComponent<Text>();
    // Unlike the pill, this cross does not wait for the countdown, so an ad can be closed before
    // it is watched.
    makeButton(root, "AdClose", "\u00d7", UiPlace::at({1, 1}, {-110, -110}, {160, 160}), kInk.withAlpha(0.85f), [self] {
        if (self) self->close();
    });
}

void AdScreen::onFrame() {
    if (closed_ || Time::frameCount() == openedFrame_) return;  // the opening frame is not watched time
    const auto dt = static_cast<int64_t>(std::llround(static_cast<double>(Time::unscaledDeltaTime()) * 1e6));
    // True on a single frame, which is what keeps onWatched from firing again.
    const bool ranOut = countdown_.advance(dt);
    if (Text* t = label_.get()) t->text = countdownText();
    if (ranOut) showCloseLabel();
    // Runs last, once the label and pill already show the finished state, so a callback that
    // closes the screen leaves no work after it.
    if (ranOut && onWatched) onWatched();
}

void AdScreen::showCloseLabel() {
    if (Image* p = pill_.get()) {
        p->color = kInk;
        p->raycastTarget = true;
    }
    if (Text* t = label_.get()) t->color = Color::white();
}

void AdScreen::close() {
    if (closed_) return;
    // Whether onDestroy runs during this call or later, the closed_ flag lets only the first
    // finish() report.
    World::get().destroy(&object());
    finish();
}

void AdScreen::click() {
    if (!closed_ && onClicked) onClicked();
}

void AdScreen::onDestroy() { finish(); }

void AdScreen::finish() {
    if (closed_) return;
    // Set before the callback, so a handler that calls close() again returns at once.
    closed_ = true;
    if (onClosed) onClosed(watched());
}

}  // namespace engine
