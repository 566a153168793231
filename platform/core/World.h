#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"

namespace engine {

// Owns every scene object, runs the frame in its fixed order and loads scenes.
//  1 clocks · 2 input · 3 trigger contacts · 4 first-frame hooks · 5 frame hooks · 6 routines ·
//  7 tweens, animators, particles · 8 deferred destroys · 9 a requested scene load · (10 render)
class World {
public:
    static World& get();
    // Throws away every object, routine and template and resets the clocks (tests, restarts).
    static void reset();

    SceneObject* create(const std::string& name, SceneObject* parent = nullptr);
    // A template: kept to be copied, never active in the scene. Ends with the scene unless kept.
    SceneObject* createTemplate(const std::string& name);
    // Deep copy of an object with its components and children; references into the copied
    // subtree point to the copies.
    SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    void destroy(SceneObject* o);
    void destroy(Component* c);
    void keepAcrossLoads(SceneObject* o);

    SceneObject* find(const std::string& name) const;  // an active object of that name
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->marked_ && (includeInactive || c->object().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->marked_ && (includeInactive || c->object().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // The same walk without a list: for paths that run every frame.
    template <class T, class F>
    void forEachObjectOfType(F&& f, bool includeInactive = false) const {
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i]; c && !c->marked_ && (includeInactive || c->object().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) f(t);
    }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    RoutineScheduler& routines() { return routines_; }
    size_t componentCount() const;

    // Engine systems hook into the frame here; they stay across reset().
    enum class Phase { Input, Contacts, Late, Count };
    void addPhase(Phase p, std::function<void()> fn) { phases_[static_cast<int>(p)].push_back(std::move(fn)); }
    Signal<> onReset;  // systems clear their state (stays across reset())

    void frame(int64_t dtMicros);
    void setPaused(bool paused);  // application pause: onPause hooks

    // Scene loading (see Scenes.h for the build list).
    void requestLoad(int index);
    // The scene loaded this frame is drawn first in the next one (the frame that built it does not
    // draw it too): it is announced as shown a frame later, once that first draw is done.
    void holdShown() { shownHeld_ = shownPending_ >= 0; }
    bool loadPending() const { return pendingLoad_ >= 0; }
    // Asked at the end of each frame with a load pending: false keeps it pending for another frame
    // (the next screen's first frame still needs something made). The gate bounds its own wait;
    // it stays across reset(). Null lets every load through.
    void setLoadGate(std::function<bool(int index)> gate) { loadGate_ = std::move(gate); }

private:
    friend class SceneObject;
    friend class Component;
    World() = default;
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void activate(SceneObject* o, bool on);
    void createComponent(Component* c);  // creation and enable hooks for an active object
    void adopt(std::unique_ptr<SceneObject> o, SceneObject* parent);
    void registerTree(SceneObject* o);
    void markTree(SceneObject* o);
    void flushDestroys();
    void destroyNow(SceneObject* o);
    void hooksOnDestroy(SceneObject* o, bool active);
    void startPending();
    void runFrameHooks();
    void loadNow(int index);
    void runPhase(Phase p);
    std::unique_ptr<SceneObject> detach(SceneObject* o);
    std::vector<std::unique_ptr<SceneObject>>& siblingsOf(SceneObject* o);

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<Component*> components_;  // creation order; holes are compacted at the end of the frame
    size_t holes_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startList_, startKeep_;  // startPending's buffers, kept so it allocates nothing
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    // A deque: a system may add a phase while the phases run, and running ones must not move.
    std::deque<std::function<void()>> phases_[static_cast<int>(Phase::Count)];
    RoutineScheduler routines_;
    int pendingLoad_ = -1;
    std::function<bool(int)> loadGate_;
    int shownPending_ = -1;  // the scene loaded last frame, not yet announced as shown
    bool shownHeld_ = false;  // its first draw waits a frame, and so does the announcement
};

}  // namespace engine
