/*
 * Assembles the parts that scenes share: camera and canvas, decoration, titles, buttons, pictures,
 * the dialog layer and the persistent holder. A scene builder first calls screen() for the canvas,
 * hangs its content on it, and passes the same canvas to controller() and dialogs(). The layers
 * are ordered by canvas sorting order: overlay 90, toast 95, dialogs 100, fader 20000. The holder
 * and the dialogs are templates, so their wiring has to work in copies. Pictures not yet painted
 * start out transparent and are fetched later by PictureFadeIn.
 */
#include "shell/SceneKit.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "shell/BaseController.h"
#include "shell/ButtonPause.h"
#include "shell/ClickHandler.h"
#include "shell/DialogController.h"
#include "shell/DialogOverlay.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/Look.h"
#include "shell/OkDialog.h"
#include "shell/PP_SoundHandler.h"
#include "shell/PauseDialog.h"
#include "shell/PictureFadeIn.h"
#include "shell/Pictures.h"
#include "shell/PromoteController.h"
#include "shell/QuitGame.h"
#include "shell/QuitGameDialog.h"
#include "shell/ScreenFader.h"
#include "shell/Sound.h"
#include "shell/SoundHandler.h"
#include "shell/SoundManager.h"
#include "shell/Toast.h"
#include "shell/YesNoDialog.h"

using namespace engine;

namespace SceneKit {
namespace {

// The persistent holder: screen fader, music, sounds. Made once; later scenes only refer to it.
SceneObject* holderTemplate() {
    auto& w = World::get();
    SceneObject* t = w.createTemplate("Persistent");
    t->addComponent<DonotDestroyOnLoad>();

    // The parts below hang under the template's root, so they belong to one tree that carries a
    // single DonotDestroyOnLoad.
    SceneObject* fader = w.create("ScreenFader", t);
    // Far above the dialog canvases, which use 100, so that a fade covers an open dialog too.
    fader->addComponent<Canvas>()->sortingOrder = 20000;
    SceneObject* black = makePanel(fader, "Fade", UiPlace::fill(), Color::rgb(0x2a1f3d), 0);
    auto* img = black->getComponent<Image>();
    img->raycastTarget = true;  // while it shows, it catches every pointer
    img->color.a = 0;
    // Starts disabled so that it catches no pointers while idle; ScreenFader::FadeOut enables it
    // and FadeIn disables it again at its end.
    img->setEnabled(false);
    auto* anim = fader->addComponent<Animator>();
    // These state and trigger names are also written as strings in ScreenFader.cpp, which compares
    // the current state with them; a name changed in one place must change in the other. The fades
    // last 0.3 s, under ScreenFader::DURATION of 0.37 s, so the animation has time to finish
    // before the timer's callback runs.
    anim->addState(0, "ScreenFader_Idle", 1.0f, true);
    anim->addState(0, "ScreenFader_FadeOut", 0.3f);
    anim->addState(0, "ScreenFader_Out", 1.0f, true);
    anim->addState(0, "ScreenFader_FadeIn", 0.3f);
    // The triggers start a fade from whatever state the animator is in, and the transitions
    // without a condition carry a fade on to its resting state: opaque in ScreenFader_Out, hidden
    // in ScreenFader_Idle.
    anim->addTransition(0, "*", "ScreenFader_FadeOut", AnimatorCondition::trigger("fade_out"));
    anim->addTransition(0, "ScreenFader_FadeOut", "ScreenFader_Out", AnimatorCondition::none(), 1.0f);
    anim->addTransition(0, "*", "ScreenFader_FadeIn", AnimatorCondition::trigger("fade_in"));
    anim->addTransition(0, "ScreenFader_FadeIn", "ScreenFader_Idle", AnimatorCondition::none(), 1.0f);
    auto* sf = fader->addComponent<ScreenFader>();
    sf->animator = anim;
    sf->image = img;

    SceneObject* music = w.create("Music", t);
    auto* src = music->addComponent<AudioSource>();
    src->setClip(Audio::clipAhead("music_menu"));
    src->setLoop(true);
    src->setVolume(0.55f);
    music->addComponent<SoundHandler>()->mainMenuSound = src;

    SceneObject* sound = w.create("Sound", t);
    auto* fx = sound->addComponent<AudioSource>();
    // A second source, so that setting the loop flag and playing a looping clip does not touch the
    // source of the short effects.
    auto* loop = sound->addComponent<AudioSource>();
    loop->setLoop(true);
    auto* s = sound->addComponent<Sound>();
    s->audioSource = fx;
    s->loopAudioSource = loop;
    s->buttonClips = {Audio::clipAhead("click")};
    for (const char* n : {"Select", "OnBoard", "OnBottom", "Replay", "Complete"}) s->otherClips.push_back(Audio::clipAhead(n));

    SceneObject* named = w.create("SoundManager", t);
    auto* sm = named->addComponent<SoundManager>();
    for (const char* n : {"tap", "deal", "win", "end", "move"}) sm->sounds.push_back({n, 1.0f, Audio::clipAhead(n), 1.0f, {}});

    SceneObject* pp = w.create("PP_SoundHandler", t);
    auto* pph = pp->addComponent<PP_SoundHandler>();
    // Adds another AudioSource to the same object at each call, so the five calls below give five
    // sources, two of them holding popitSound.
    auto source = [&](const char* clip) {
        auto* a = pp->addComponent<AudioSource>();
        a->setClip(Audio::clipAhead(clip));
        return a;
    };
    pph->TaskSound = source("TaskSound");
    pph->PlacementSound = source("PlacementSound");
    pph->PopItSound = source("popitSound");
    pph->LevelCompleteSound = source("LevelCompleteSound");
    pph->source = source("popitSound");
    pph->popitSound = Audio::clipAhead("popitSound");
    return t;
}

// Scatters six faint circles over the canvas. A circle is a square panel of side 2r whose corner
// radius is r, placed by its centre: {90, 1780, 110} becomes a 220 x 220 square starting at x =
// -20, so it is partly cut off by the screen edge.
void decoBubbles(SceneObject* canvas) {
    struct B {
        float x, y, r;
        Color c;
    };
    const B bubbles[] = {{90, 1780, 110, Look::Rainbow[0]}, {1010, 1650, 80, Look::Rainbow[4]},
                         {980, 260, 130, Look::Rainbow[2]}, {70, 420, 70, Look::Rainbow[3]},
                         {560, 70, 60, Look::Rainbow[5]}, {1040, 1010, 50, Look::Rainbow[1]}};
    int i = 0;
    for (const B& b : bubbles) {
        SceneObject* o = makePanel(canvas, "Deco " + std::to_string(i++), UiPlace::rect({b.x - b.r, b.y - b.r, 2 * b.r, 2 * b.r}),
                                   b.c.withAlpha(0.22f), b.r);
        // Decoration must let touches through to what lies under it.
        o->getComponent<Image>()->raycastTarget = false;
    }
}

// Builds the part that the dialogs have in common and stores panel, title and message in the
// dialog's fields; the caller adds the buttons to the returned panel. The message gets what is
// left of the height after 420 for the title and the button row: 280 for a panel of 700, 240 for
// one of 660. A height must therefore stay well above 420.
SceneObject* dialogPanel(SceneObject* root, const std::string& titleText, const std::string& messageText, Dialog* d,
                         float height) {
    SceneObject* dim = makePanel(root, "Backdrop", UiPlace::fill(), Color::clear(), 0);
    (void)dim;  // takes the touches around the panel so the scene below stays still
    SceneObject* panel = makePanel(root, "Panel", UiPlace::center({880, height}), Look::Panel, 56, true);
    panel->addComponent<AlphaGroup>();
    d->panel = panel;
    d->title = makeText(panel, "Title", titleText, Look::Heading, Look::Coral, HAlign::Center,
                        UiPlace::at({0.5f, 1}, {0, -110}, {800, 110}));
    d->title->getComponent<Text>()->bold = true;
    d->message = makeText(panel, "Message", messageText, Look::Body, Look::Ink, HAlign::Center,
                          UiPlace::at({0.5f, 0.5f}, {0, 40}, {760, height - 420}));
    d->message->getComponent<Text>()->wrap = true;
    return panel;
}

// Makes a dialog template whose root carries the canvas, the animator and the dialog component D,
// which must derive from Dialog. It returns the component and hands the panel out through
// panelOut, because the caller needs both: one to register, the other to put buttons on.
template <class D>
D* dialogTemplate(const std::string& name, const std::string& titleText, const std::string& messageText,
                  float height, SceneObject** panelOut) {
    SceneObject* root = World::get().createTemplate(name);
    // Above the overlay at 90 and the toast at 95, so the dimming falls on the scene and not on
    // the dialog.
    root->addComponent<Canvas>()->sortingOrder = 100;
    auto* anim = root->addComponent<Animator>();
    Dialog::SetUpAnimator(*anim);
    D* d = root->addComponent<D>();
    d->anim = anim;
    d->hidingAnimation = 0.2f;
    *panelOut = dialogPanel(root, titleText, messageText, d, height);
    return d;
}

// A dialog button whose action finds its dialog from itself, so copies of the template work.
void dialogButton(SceneObject* panel, const std::string& name, const std::string& label, Vec2 pos, Color color,
                  std::function<void(Dialog&)> act) {
    // The button gets no click function of its own: ClickHandler passes in the object that was
    // clicked, and the search upward from there ends at the dialog of that copy. A dialog pointer
    // captured here would lead to the template.
    SceneObject* b = makeButton(panel, name, label, UiPlace::at({0.5f, 0}, pos, {360, 150}), color, nullptr);
    b->addComponent<ClickHandler>()->action = [act](SceneObject& self) {
        if (auto* d = self.getComponentInParent<Dialog>()) act(*d);
    };
}

}  // namespace

Camera* mainCamera(Color background) {
    SceneObject* camObj = World::get().create("Main Camera");
    camObj->tag = "MainCamera";
    // Set back along z so that objects at z = 0 lie in front of the camera.
    camObj->transform.localPosition = {0, 0, -10};
    auto* cam = camObj->addComponent<Camera>();
    cam->orthographic = true;
    // An orthographic size is half the height of the view, so 9.6 shows 19.2 world units for the
    // canvas's 1920, that is 100 canvas units to one world unit.
    cam->orthographicSize = 9.6f;
    cam->backgroundColor = background;
    return cam;
}

// Background first, bubbles second, and the scene's content after that by the caller: later
// children are drawn over earlier ones. The background takes no touches.
SceneObject* screen(const std::string& sceneName, Color background) {
    mainCamera(background);
    SceneObject* canvas = makeCanvas("Canvas");
    makePanel(canvas, "Background", UiPlace::fill(), background, 0)->getComponent<Image>()->raycastTarget = false;
    decoBubbles(canvas);
    (void)sceneName;
    return canvas;
}

// Returns the template, not a live copy; controllers receive it through donotDestroyOnLoad. The
// static Ref is filled on the first call, and keepAcrossLoads is needed because the template would
// otherwise go with the scene that happened to make it. Should the Ref ever be empty again, the
// next call builds a new one.
SceneObject* holder() {
    static Ref<SceneObject> made;
    if (!made) {
        made = holderTemplate();
        World::get().keepAcrossLoads(made.get());
    }
    return made.get();
}

void controller(SceneObject* canvas, const std::string& sceneName) {
    // Uses component() so that both fields are set before the controller's creation hook runs. It
    // is made beside the canvas, under the same parent.
    component<BaseController>("Controller", canvas->parent(), [&](BaseController& bc) {
        bc.donotDestroyOnLoad = holder();
        bc.sceneName = sceneName;
    });
}

// Returns the title object, so a caller may still change its font size. The size is the smaller of
// Look::Title and 960 / (0.7 x length): 13 characters allow 105, 7 allow 195. Length is taken as
// at least 1, so an empty text does not divide by zero, and it counts bytes, so text with
// multi-byte characters shrinks more than it needs to.
SceneObject* title(SceneObject* canvas, const std::string& text, const std::string& sub, float fromTop) {
    // Long titles shrink to stay inside the screen (bold glyphs are about 0.7 of the size wide).
    int size = std::min(Look::Title, static_cast<int>(960.0f / (0.7f * static_cast<float>(std::max<size_t>(1, text.size())))));
    SceneObject* t = makeText(canvas, "Title", text, size, Look::Coral, HAlign::Center,
                              UiPlace::at({0.5f, 1}, {0, -fromTop}, {1000, 180}));
    t->getComponent<Text>()->bold = true;
    // An empty subtitle creates no object; otherwise it hangs 130 below the title's position, at
    // 430 from the top when fromTop is 300.
    if (!sub.empty())
        makeText(canvas, "Subtitle", sub, Look::Body, Look::InkSoft, HAlign::Center,
                 UiPlace::at({0.5f, 1}, {0, -fromTop - 130}, {1000, 70}));
    return t;
}

// The icon covers 0.6 of the button's width, rounded, and at least 16 pixels: a button 150 wide
// gets 90. The factor matches the margin of 0.2 on both sides in roundButton, so the two must
// change together or the icon is scaled when drawn.
int iconPixels(const UiPlace& place) { return std::max(16, static_cast<int>(place.size.x * 0.6f + 0.5f)); }

SceneObject* roundButton(SceneObject* parent, const std::string& name, Icon icon, const UiPlace& place, Color color,
                         std::function<void()> onClick) {
    SceneObject* b = makeButton(parent, name, "", place, color, std::move(onClick));
    auto* img = b->getComponent<Image>();
    // Half the width as corner radius gives a circle when the place is square; the height is not
    // looked at.
    img->cornerRadius = place.size.x / 2;
    const int px = iconPixels(place);
    SceneObject* glyph = makeImage(b, "Icon", readyIcon(icon, px), UiPlace::fill(place.size.x * 0.2f));
    auto* gi = glyph->getComponent<Image>();
    // The glyph lies over the button, so it has to let the touch through.
    gi->raycastTarget = false;
    if (!gi->sprite) {  // still being painted: nothing until it comes
        gi->color = Color::clear();
        // Asks for the same icon at the same size as above, so the picture that arrives fits the
        // space kept for it. Both values are captured by copy, as the call comes after this
        // function has returned.
        glyph->addComponent<PictureFadeIn>()->fetch = [icon, px] { return readyIcon(icon, px); };
    }
    return b;
}

// Turns a place and a grid into the description of the picture to paint. A single row is painted
// with plain bubbles of Look::Rainbow[0] and several rows in rainbow colours, so the 1 x 1 puzzle
// piece is not a rainbow. The size is the longer side cut to a whole number: 140 for a place of
// 140 x 140.
PopitPictureLook popitLook(const UiPlace& place, int rows, int cols, Color body) {
    PopitPictureLook look;
    look.rows = rows;
    look.cols = cols;
    look.body = body;
    look.rainbow = rows > 1;
    look.bubble = Look::Rainbow[0];
    look.size = static_cast<int>(std::max(place.size.x, place.size.y));
    return look;
}

SceneObject* popitPicture(SceneObject* parent, const std::string& name, const UiPlace& place, int rows, int cols, Color body) {
    PopitPictureLook look = popitLook(place, rows, cols, body);
    SceneObject* pic = makeImage(parent, name, readyPopitPicture(look), place);
    auto* img = pic->getComponent<Image>();
    // Pictures are also placed on mode cards, which are buttons; a picture that took the touch
    // would keep it from the card.
    img->raycastTarget = false;
    if (!img->sprite) {  // not painted yet: it fades in when it is (a plain panel would jump in size)
        img->color = Color::clear();
        // The look is captured by value because the local one is gone by the time this runs.
        pic->addComponent<PictureFadeIn>()->fetch = [look] { return readyPopitPicture(look); };
    }
    return pic;
}

// Builds the dialog layer for one scene. The controller and the quit and promote objects go beside
// the canvas, or to the top level when it has no parent, while overlay and toast get canvases of
// their own so that their sorting order does not depend on the scene.
void dialogs(SceneObject* canvas) {
    auto& w = World::get();
    SceneObject* root = canvas->parent() ? canvas->parent() : nullptr;
    SceneObject* dc = w.create("DialogController", root);
    auto* controllerComp = dc->addComponent<DialogController>();

    SceneObject* overlayCanvas = makeCanvas("DialogOverlay", 90);
    SceneObject* dim = makePanel(overlayCanvas, "Overlay", UiPlace::fill(), Look::Dim, 0);
    // Disabled at first, so that it neither dims the screen nor catches touches while no dialog is
    // open.
    dim->getComponent<Image>()->setEnabled(false);
    dim->addComponent<DialogOverlay>();

    // Indexed by the value of DialogType, so the size must stay above the largest value used
    // below. Four slots are filled here.
    controllerComp->baseDialogs.resize(11);
    // Each dialogTemplate call overwrites this pointer, so a dialog's buttons must be added before
    // the next template is made.
    SceneObject* panel = nullptr;
    auto* quit = dialogTemplate<QuitGameDialog>("QuitGameDialog", "Leaving?", "Do you really want to quit the game?", 700, &panel);
    // The cast is not checked at run time: these buttons may only sit on a dialog derived from
    // YesNoDialog, which QuitGameDialog has to be.
    dialogButton(panel, "No", "No", {-200, 110}, Look::Sky, [](Dialog& d) { static_cast<YesNoDialog&>(d).OnNoClick(); });
    dialogButton(panel, "Yes", "Yes", {200, 110}, Look::Coral, [](Dialog& d) { static_cast<YesNoDialog&>(d).OnYesClick(); });
    controllerComp->baseDialogs[static_cast<int>(DialogType::QuitGame)] = quit;

    auto* yesNo = dialogTemplate<YesNoDialog>("YesNoDialog", "Sure?", "", 700, &panel);
    dialogButton(panel, "No", "No", {-200, 110}, Look::Sky, [](Dialog& d) { static_cast<YesNoDialog&>(d).OnNoClick(); });
    dialogButton(panel, "Yes", "Yes", {200, 110}, Look::Coral, [](Dialog& d) { static_cast<YesNoDialog&>(d).OnYesClick(); });
    controllerComp->baseDialogs[static_cast<int>(DialogType::YesNo)] = yesNo;

    auto* ok = dialogTemplate<OkDialog>("OkDialog", "Hey!", "", 660, &panel);
    dialogButton(panel, "Ok", "OK", {0, 110}, Look::Mint, [](Dialog& d) { static_cast<OkDialog&>(d).OnOkClick(); });
    controllerComp->baseDialogs[static_cast<int>(DialogType::Ok)] = ok;

    auto* pause = dialogTemplate<PauseDialog>("PauseDialog", "Paused", "Take a breath. Your bubbles will wait.", 760, &panel);
    dialogButton(panel, "Resume", "Resume", {-200, 110}, Look::Mint, [](Dialog& d) { d.Close(); });
    // Index 1 is SceneNames::kHome; if the build list is renumbered, this number must follow. The
    // load is direct, without the screen fader.
    dialogButton(panel, "Home", "Home", {200, 110}, Look::Lavender, [](Dialog&) { Scenes::load(1); });
    controllerComp->baseDialogs[static_cast<int>(DialogType::Pause)] = pause;

    w.create("QuitGame", root)->addComponent<QuitGame>();
    w.create("PromoteController", root)->addComponent<PromoteController>();

    // The toast bubble near the bottom.
    SceneObject* toastCanvas = makeCanvas("ToastCanvas", 95);
    SceneObject* toastRoot = makeGroup(toastCanvas, "Toast", UiPlace::at({0.5f, 0}, {0, 260}, {1000, 120}));
    SceneObject* bubble = makePanel(toastRoot, "Bubble", UiPlace::center({400, 110}), Look::Ink.withAlpha(0.92f), 55);
    // The toast appears over the running scene, and its bubble must not block the buttons beneath.
    bubble->getComponent<Image>()->raycastTarget = false;
    SceneObject* msg = makeText(toastRoot, "Message", "", Look::Body, Color::white(), HAlign::Center, UiPlace::center({1000, 110}));
    auto* toast = toastRoot->addComponent<Toast>();
    // Toast receives bubble and message separately. They are siblings, so resizing the bubble from
    // its first width of 400 leaves the message's 1000 alone.
    toast->backgroundTransform = bubble;
    toast->messageTransform = msg;
    auto* ta = toastRoot->addComponent<Animator>();
    // Two resting states switched by the flag "show"; the toast stays in one until the flag
    // changes.
    ta->addState(0, "Hidden", 1.0f, true);
    ta->addState(0, "Shown", 1.0f, true);
    ta->addTransition(0, "Hidden", "Shown", AnimatorCondition::flag("show", true));
    ta->addTransition(0, "Shown", "Hidden", AnimatorCondition::flag("show", false));
}

std::function<void()> room(const std::string& sceneName, const std::string& titleText, const std::string& backTo) {
    // Nothing is built yet: the returned function builds the scene at each load. It keeps copies
    // of the strings, since the caller's arguments may be gone by then.
    return [sceneName, titleText, backTo] {
        SceneObject* canvas = screen(sceneName, Look::BackgroundAlt);
        controller(canvas, sceneName);
        title(canvas, titleText, "Opening soon", 300);
        popitPicture(canvas, "Picture", UiPlace::center({560, 560}, {0, 60}), 4, 4, Look::Panel);
        makeButton(canvas, "goBack", "Back", UiPlace::at({0.5f, 0}, {0, 320}, {600, 170}), Look::Sky,
                   [backTo] { Scenes::load(backTo); });
        roundButton(canvas, "ButtonPause", Icon::Pause, UiPlace::at({1, 1}, {-130, -130}, {150, 150}), Look::Lavender)
            ->addComponent<ButtonPause>();
        dialogs(canvas);
    };
}

}  // namespace SceneKit
