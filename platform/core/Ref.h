#pragma once
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace engine {

class SceneObject;
class Component;

// Shared liveness flag of an object or component; a Ref holds it weakly.
struct Life {
    bool alive = true;
};

// Base of scene objects and components: owns the liveness flag. A copy gets a flag of its own.
class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) : life_(std::make_shared<Life>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }
    bool alive() const { return life_->alive; }
    const std::shared_ptr<Life>& life() const { return life_; }

protected:
    friend class World;
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

// While a template is copied, every Ref copied along registers here so that references into the
// copied subtree can be pointed at the copies afterwards.
struct CloneSession {
    using Remap = void (*)(void* ref, CloneSession&);
    std::unordered_map<const Life*, SceneObject*> objects;    // original → copy
    std::unordered_map<const Life*, Component*> components;  // original → copy
    std::unordered_map<void*, Remap> refs;                   // live Refs made during the copy
    static CloneSession*& current() {
        static CloneSession* s = nullptr;
        return s;
    }
};

// A weak reference to a scene object or component: empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->life();
    }
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { track(); }
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        track();
        return *this;
    }
    ~Ref() {
        if (auto* s = CloneSession::current()) s->refs.erase(this);
    }
    T* get() const {
        auto l = life_.lock();
        return (l && l->alive) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    void track() {
        if (auto* s = CloneSession::current()) s->refs[this] = &Ref::remap;
    }
    static void remap(void* self, CloneSession& s) {
        auto* r = static_cast<Ref*>(self);
        auto l = r->life_.lock();
        if (!l) return;
        if constexpr (std::is_base_of_v<Component, T>) {
            auto it = s.components.find(l.get());
            if (it != s.components.end()) *r = Ref(dynamic_cast<T*>(it->second));
        } else {
            auto it = s.objects.find(l.get());
            if (it != s.objects.end()) *r = Ref(static_cast<T*>(it->second));
        }
    }

    T* ptr_ = nullptr;
    std::weak_ptr<Life> life_;
};

}  // namespace engine
