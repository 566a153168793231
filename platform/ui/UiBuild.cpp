/*
 * Assembles the usual widgets out of scene objects and components. Apart from the canvas, each
 * widget starts from makeGroup, which creates the object under its parent and places it, and then
 * gets its components; the button, the progress bar and the scroll view also get a child.
 * Placement has to come first because the button and the bar read the resulting size to derive
 * corner radius and text size. Those values are computed once, so resizing the object later does
 * not change them.
 */
#include "platform/ui/UiBuild.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace engine {

SceneObject* makeCanvas(const std::string& name, int sortingOrder) {
    UiSystem::init();
    SceneObject* o = World::get().create(name);
    auto* c = o->addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->apply();
    return o;
}

SceneObject* makeGroup(SceneObject* parent, const std::string& name, const UiPlace& place) {
    SceneObject* o = World::get().create(name, parent);
    place.applyTo(*o);
    return o;
}

SceneObject* makePanel(SceneObject* parent, const std::string& name, const UiPlace& place, Color color,
                       float cornerRadius, bool shadow) {
    SceneObject* o = makeGroup(parent, name, place);
    auto* img = o->addComponent<Image>();
    img->color = color;
    img->type = ImageType::Sliced;
    img->cornerRadius = cornerRadius;
    img->shadow = shadow;
    return o;
}

SceneObject* makeImage(SceneObject* parent, const std::string& name, std::shared_ptr<Texture> sprite,
                       const UiPlace& place, Color color, bool preserveAspect) {
    SceneObject* o = makeGroup(parent, name, place);
    auto* img = o->addComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->preserveAspect = preserveAspect;
    return o;
}

SceneObject* makeText(SceneObject* parent, const std::string& name, const std::string& text, int size,
                      Color color, HAlign align, const UiPlace& place) {
    SceneObject* o = makeGroup(parent, name, place);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->hAlign = align;
    t->raycastTarget = false;
    return o;
}

SceneObject* makeButton(SceneObject* parent, const std::string& name, const std::string& label,
                        const UiPlace& place, Color color, std::function<void()> onClick, Color labelColor) {
    SceneObject* o = makeGroup(parent, name, place);
    Vec2 size = o->rectSize();
    auto* img = o->addComponent<Image>();
    img->color = color;
    img->type = ImageType::Sliced;
    // Half the height gives fully round ends up to a height of 96: a button 80 high gets 40, one
    // 140 high stays at 48.
    img->cornerRadius = std::min(size.y * 0.5f, 48.0f);
    img->shadow = true;
    auto* b = o->addComponent<Button>();
    b->targetGraphic = img;
    // Calling an empty std::function throws, so a button without an action adds nothing to the
    // signal.
    if (onClick) b->onClick.add(std::move(onClick));
    // 40% of the height within limits: a height of 140 gives 56, while 80 would give 32 and is
    // raised to 40.
    int textSize = static_cast<int>(std::clamp(size.y * 0.4f, 40.0f, 72.0f));
    SceneObject* l = makeText(o, "Label", label, textSize, labelColor, HAlign::Center, UiPlace::fill({16, 0}));
    l->getComponent<Text>()->bold = true;
    return o;
}

SceneObject* makeProgressBar(SceneObject* parent, const std::string& name, const UiPlace& place, Color track,
                             Color fill, float amount) {
    SceneObject* o = makeGroup(parent, name, place);
    Vec2 size = o->rectSize();
    // Half the shorter side makes the track a pill, and the fill shares the radius so that its
    // ends match.
    float radius = std::min(size.x, size.y) * 0.5f;
    auto* bg = o->addComponent<Image>();
    bg->color = track;
    bg->type = ImageType::Sliced;
    bg->cornerRadius = radius;
    // The child covers the whole track and fillAmount decides how much of it is drawn, so progress
    // is changed by setting fillAmount on "Fill", not by resizing it.
    SceneObject* f = makeGroup(o, "Fill", UiPlace::fill());
    auto* img = f->addComponent<Image>();
    img->color = fill;
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = kFillLeft;
    img->fillAmount = amount;
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return o;
}

SceneObject* makeScrollView(SceneObject* parent, const std::string& name, const UiPlace& place,
                            float contentLength, bool vertical) {
    SceneObject* o = makeGroup(parent, name, place);
    // Invisible, but it takes the drags that start between the items.
    auto* hitArea = o->addComponent<Image>();
    hitArea->color = Color::clear();
    auto* sv = o->addComponent<ScrollView>();
    sv->vertical = vertical;
    sv->horizontal = !vertical;
    // Created without makeGroup because its anchors depend on the scrolling axis.
    SceneObject* c = World::get().create("Content", o);
    UiRect& r = c->ui();
    if (vertical) {
        // Anchors and pivot all sit on the top edge, so content 2000 long in a view 800 high
        // reaches 1200 below the view. The pivot also decides where content shorter than the view
        // rests, here at the top.
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        r.sizeDelta = {0, contentLength};
    } else {
        // The same turned sideways: the pivot on the left edge lets short content rest at the left
        // end, and the height follows the view.
        r.anchorMin = {0, 0};
        r.anchorMax = {0, 1};
        r.pivot = {0, 0.5f};
        r.sizeDelta = {contentLength, 0};
    }
    c->setAnchoredPosition({0, 0});
    sv->content = c;
    return o;
}

}  // namespace engine
