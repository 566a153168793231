#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;
struct PointerEvent;

// Which pointer events a component takes; a pointer event goes to the nearest object, from the hit
// one up through its parents, that has a component taking that kind.
enum PointerKind : unsigned {
    kPointerEnter = 1, kPointerExit = 2, kPointerDown = 4, kPointerUp = 8, kPointerClick = 16,
    kPointerDrag = 32,  // begin drag, drag and end drag
    kPointerAll = 63,
};

// Base of everything that lives on a scene object. Every hook is empty by default.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Life cycle.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onDestroy() {}
    virtual void onPause(bool /*paused*/) {}
    // Pointer events (see pointerEvents()).
    virtual unsigned pointerEvents() const { return 0; }
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    // Trigger contacts.
    virtual void onTriggerBegin(Collider&) {}
    virtual void onTriggerEnd(Collider&) {}

    // Routines owned by this component; they end when its object is deactivated or destroyed.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // One-shot delayed call in scaled game time, owned like a routine.
    RoutineId invokeAfter(float seconds, std::function<void()> fn);

    // Copying from a template: each component type copies its own fields.
    virtual std::unique_ptr<Component> clone() const = 0;

    // Engine side.
    bool created() const { return created_; }
    bool started() const { return started_; }
    // In the world and not being destroyed; then its place in creation order.
    bool live() const { return listIndex_ != kNoIndex && !marked_; }
    size_t creationIndex() const { return listIndex_; }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledHookRan_ = false;  // onEnable has run without a matching onDisable
    bool marked_ = false;          // destroy requested
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
    size_t listIndex_ = kNoIndex;  // place in the world's creation-order list; none on templates
};

}  // namespace engine

// Put in every concrete component class: gives it its template copy.
#define ENGINE_COMPONENT(Type)                                                   \
public:                                                                          \
    std::unique_ptr<::engine::Component> clone() const override {                \
        return std::make_unique<Type>(*this);                                    \
    }
