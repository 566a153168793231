#pragma once
#include <functional>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiPlace.h"
#include "shell/Icons.h"
#include "shell/Pictures.h"

// Pieces every scene of the game is assembled from.
namespace SceneKit {
// An object with one component whose fields are set before its creation hook runs (objects made
// active run that hook inside addComponent).
template <class T, class Setup>
T* component(const std::string& name, engine::SceneObject* parent, Setup setup) {
    engine::SceneObject* o = engine::World::get().create(name, parent);
    o->setActive(false);
    T* c = o->addComponent<T>();
    setup(*c);
    o->setActive(true);
    return c;
}

// A camera, a canvas and a soft pastel backdrop with a few floating bubbles; returns the canvas.
engine::SceneObject* screen(const std::string& sceneName, engine::Color background);
// The main camera of a screen: orthographic, showing the 1080 x 1920 canvas one to one.
engine::Camera* mainCamera(engine::Color background);
// The template of the persistent holder (screen fader, music, sounds), made on first use.
engine::SceneObject* holder();
// The controller that keeps the persistent holder alive and counts visits (every scene has one).
void controller(engine::SceneObject* canvas, const std::string& sceneName);
// A big title with an optional smaller line under it, hanging from the top.
engine::SceneObject* title(engine::SceneObject* canvas, const std::string& text, const std::string& sub, float fromTop = 160);
// A round icon button; its icon is painted at the size it is drawn (iconPixels), and fades in
// when it was not painted ahead.
int iconPixels(const engine::UiPlace& place);
engine::SceneObject* roundButton(engine::SceneObject* parent, const std::string& name, Icon icon,
                                 const engine::UiPlace& place, engine::Color color, std::function<void()> onClick = {});
// A rounded square pop-it picture: rows x cols bubbles in rainbow rows, painted at the size it is
// drawn (popitLook). One not painted yet fades in when it is.
PopitPictureLook popitLook(const engine::UiPlace& place, int rows, int cols, engine::Color body);
engine::SceneObject* popitPicture(engine::SceneObject* parent, const std::string& name, const engine::UiPlace& place,
                                  int rows, int cols, engine::Color body);
// The dialog layer: a controller with every template, the overlay, the quit path and a toast.
void dialogs(engine::SceneObject* canvas);
// A room for a mode that is still to come: its title and a way back.
std::function<void()> room(const std::string& sceneName, const std::string& titleText, const std::string& backTo);
}  // namespace SceneKit
