/*
 * Keeps a label equal to the stored hint count by holding the value's change listener while the
 * label lives.
 */
#include "tilepuzzle/HintText.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "tilepuzzle/GameState.h"

namespace {
engine::Ref<HintText> listening;  // the stored value has one listener slot: the live label
}

void HintText::onCreate() {
    listening = this;
    GameState::hint.onValueChanged = [] {
        if (listening) listening->show();
    };
    show();
}

void HintText::onDestroy() {
    // A newer label may have taken the slot; the old one must then leave it alone.
    if (listening.get() != this) return;
    listening = nullptr;
    GameState::hint.onValueChanged = nullptr;
}

void HintText::show() {
    if (auto* t = object().getComponent<engine::Text>()) t->text = std::to_string(GameState::hint.GetValue());
}
