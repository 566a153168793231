#include "popit/PopitScenes.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "popit/BoardData.h"
#include "popit/Boards.h"
#include "popit/LoadingOverlay.h"
#include "popit/MainMenu.h"
#include "shell/Look.h"
#include "shell/ModeLocked.h"
#include "shell/SceneKit.h"
#include "shell/SceneNames.h"

using namespace engine;

namespace PopitScenes {

namespace {
constexpr int kColumns = 3;
constexpr float kCardW = 310, kCardH = 350, kPitchX = 340, kPitchY = 380, kTopPad = 40;

void setScene(const char* name, Scenes::Assemble fn) {
    int i = Scenes::indexOf(name);
    if (i >= 0) Scenes::set(i, name, std::move(fn));
    else Scenes::add(name, std::move(fn));
}

void boardCard(SceneObject* content, int id, Ref<MainMenu> menu, const std::shared_ptr<Texture>& lockIcon) {
    const int row = id / kColumns, col = id % kColumns;
    Vec2 pos{(static_cast<float>(col) - 1) * kPitchX, -kTopPad - static_cast<float>(row) * kPitchY};
    SceneObject* card = makeButton(content, "Fidget " + std::to_string(id), "",
                                   UiPlace::at({0.5f, 1}, pos, {kCardW, kCardH}, {0.5f, 1}), Look::Panel,
                                   [menu, id] { if (menu) menu->selectFidget(id); });
    card->getComponent<Image>()->cornerRadius = 48;
    SceneObject* pic = makeImage(card, "Picture", Boards::picture(id), UiPlace::at({0.5f, 1}, {0, -12}, {270, 270}, {0.5f, 1}));
    pic->getComponent<Image>()->raycastTarget = false;
    const popit::BoardDef* def = Boards::get(id);
    makeText(card, "Name", def ? def->name : "Board " + std::to_string(id), 34, Look::Ink, HAlign::Center,
             UiPlace::at({0.5f, 0}, {0, 36}, {kCardW - 20, 56}));
    if (MainMenu::isFree(id)) return;
    SceneObject* badge = makePanel(card, "Lock " + std::to_string(id), UiPlace::at({1, 1}, {-36, -36}, {96, 96}), Look::Coral, 48, true);
    badge->getComponent<Image>()->raycastTarget = false;
    makeImage(badge, "Icon", lockIcon, UiPlace::fill(20))->getComponent<Image>()->raycastTarget = false;
    auto* lock = badge->addComponent<ModeLocked>();
    lock->ID = id;
    lock->lockBtn = badge;
}
}  // namespace

void Register() {
    setScene(SceneNames::MainMenu, BuildMainMenu);
    setScene(SceneNames::Board, BuildBoard);
}

void BuildMainMenu() {
    auto& w = World::get();
    SceneObject* canvas = SceneKit::screen(SceneNames::MainMenu, Look::Background);
    SceneKit::controller(canvas, SceneNames::MainMenu);
    SceneKit::title(canvas, "Pop It", "Choose your fidget", 110);

    SceneObject* click = w.create("ButtonSound");
    auto* btnSound = click->addComponent<AudioSource>();
    btnSound->setClip(Audio::clip("click"));
    SceneObject* loading = LoadingOverlay::make("Loading", SceneNames::Board, nullptr);
    auto* menu = SceneKit::component<MainMenu>("MainMenu", nullptr, [&](MainMenu& m) {
        m.loading = loading;
        m.btnSound = btnSound;
    });
    Ref<MainMenu> ref = menu;

    const int rows = (popit::kBoardCount + kColumns - 1) / kColumns;
    SceneObject* view = makeScrollView(canvas, "Boards", UiPlace::rect({0, 0, 1080, 1560}),
                                       kTopPad * 2 + static_cast<float>(rows) * kPitchY);
    SceneObject* content = view->findChild("Content");
    const auto lockIcon = iconTexture(Icon::Lock, 128);
    for (int id = 0; id < popit::kBoardCount; ++id) boardCard(content, id, ref, lockIcon);

    SceneKit::roundButton(canvas, "goHome", Icon::Home, UiPlace::at({0, 1}, {120, -120}, {150, 150}), Look::Sky,
                          [ref] { if (ref) ref->goHome(); });
    SceneKit::dialogs(canvas);
}

}  // namespace PopitScenes
