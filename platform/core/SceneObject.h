#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/UiRect.h"

namespace engine {

// A node of the scene: name, tag, layer, own active flag, pose, children and components.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool destroyed() const { return marked_; }
    bool persistent() const;

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int i);
    SceneObject* findChild(const std::string& name) const;         // direct child, or a path "a/b"
    SceneObject* findDescendant(const std::string& name) const;    // any depth, first in order
    SceneObject* root();

    template <class T, class... A>
    T* addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->marked_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->marked_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>(); t && (includeInactive || activeInHierarchy())) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // UI placement (optional).
    bool hasUi() const { return ui_.has_value(); }
    UiRect& ui();                       // adds a default rect when there is none
    const UiRect* uiRect() const { return ui_ ? &*ui_ : nullptr; }
    Vec2 rectSize() const;              // resolved width and height in canvas units
    Rect canvasRect() const;            // resolved rectangle on the 1080 x 1920 canvas (y up)
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    void setSize(Vec2 size);            // sets sizeDelta so that the resolved size is `size`
    // Shorthand for the common placements: fixed size at an anchor point.
    void place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    void stretch(Vec2 inset = {0, 0});  // fill the parent, inset on every side

    // Building a copy before it joins the scene: no hooks run.
    void setActiveSilently(bool on) { activeSelf_ = on; }
    void adoptComponentSilently(std::unique_ptr<Component> c) {
        c->owner_ = this;
        components_.push_back(std::move(c));
    }
    void adoptChildSilently(std::unique_ptr<SceneObject> o) {
        o->parent_ = this;
        children_.push_back(std::move(o));
    }

private:
    friend class World;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    Vec2 parentLocalAnchorPoint() const;
    Mat4 toCanvasMatrix() const;

    bool activeSelf_ = true;
    bool marked_ = false;
    bool persistent_ = false;
    bool wasActiveWhenMarked_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::optional<UiRect> ui_;
};

}  // namespace engine
