/*
 * Builds one loading card and finishes it in two ways. card() lays out the shared parts at 0% and
 * hands back the three objects its callers still need. still() fills the bar and leaves the card
 * showing, while make() switches it off and attaches a Loading wired to the bar and the percent
 * text. Both return the card's root rather than its canvas, so switching the result on or off
 * leaves the canvas as it is.
 */
#include "popit/LoadingOverlay.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/Loading.h"
#include "shell/Look.h"
#include "shell/SceneKit.h"

using namespace engine;

namespace LoadingOverlay {

namespace {
struct Card {
    SceneObject *root, *bar, *pct;
};

Card card(const std::string& name) {
    SceneObject* canvas = makeCanvas(name + "Canvas", 60);
    SceneObject* root = makeGroup(canvas, name, UiPlace::fill());
    makePanel(root, "Backdrop", UiPlace::fill(), Look::BackgroundAlt, 0);  // takes every touch
    // Heights around the centre keep the parts apart: picture 0 to 460, label -180 to -60, bar
    // -312 to -248, percent -420 to -340.
    SceneKit::popitPicture(root, "Picture", UiPlace::center({460, 460}, {0, 230}), 4, 4, Look::Panel);
    SceneObject* label = makeText(root, "Label", "Loading...", Look::Heading, Look::Coral, HAlign::Center,
                                  UiPlace::center({900, 120}, {0, -120}));
    label->getComponent<Text>()->bold = true;
    SceneObject* bar = makeProgressBar(root, "ProgressBar", UiPlace::center({800, 64}, {0, -280}), Look::Track, Look::Coral, 0);
    SceneObject* pct = makeText(root, "LoadingText", "0%", Look::Body, Look::Ink, HAlign::Center,
                                UiPlace::center({400, 80}, {0, -380}));
    return {root, bar, pct};
}
}  // namespace

SceneObject* still(const std::string& name) {
    Card c = card(name);
    // The lookup is by name, so the bar needs a child called "Fill" that carries an Image.
    c.bar->findChild("Fill")->getComponent<Image>()->fillAmount = 1;
    c.pct->getComponent<Text>()->text = "100%";
    return c.root;
}

SceneObject* make(const std::string& name, const std::string& sceneName, SceneObject* fidgetsParent) {
    auto [root, bar, pct] = card(name);
    root->setActive(false);
    auto* loading = root->addComponent<Loading>();
    loading->fillBar = bar->findChild("Fill")->getComponent<Image>();
    loading->loadingText = pct->getComponent<Text>();
    loading->sceneName = sceneName;
    // Without a parent of the boards, as on the selection, this stays false.
    loading->gamePlay = fidgetsParent != nullptr;
    loading->fidgetsParent = fidgetsParent;
    return root;
}

}  // namespace LoadingOverlay
