/*
 * Owns the object trees and a flat list of their components, and drives both through the frame.
 * Objects enter through adopt, which registers components and runs creation hooks, and leave in
 * two steps: destroy marks them at once, and flushDestroys runs their last hooks and frees them.
 * Hooks may create or destroy while the lists are being walked, so loops over live lists that call
 * hooks go by index, and components_ gets null holes instead of shrinking under a walk.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"

namespace engine {

World& World::get() {
    static World* w = new World();  // lives for the process; reset() empties it
    return *w;
}

void World::reset() {
    World& w = get();
    w.routines_.clear();
    // Silent teardown: no hooks run while everything goes.
    for (auto& r : w.roots_) w.markTree(r.get());
    // Both lists are marked in full before either is freed, so nothing still counts as alive while
    // its neighbours are being torn down.
    for (auto& r : w.templates_) w.markTree(r.get());
    w.roots_.clear();
    w.templates_.clear();
    w.components_.clear();
    w.holes_ = 0;
    w.pendingStart_.clear();
    w.destroyObjects_.clear();
    w.destroyComponents_.clear();
    w.pendingLoad_ = -1;
    w.shownPending_ = -1;
    Time::reset();
    // Comes last, so listeners meet an empty world and zeroed clocks.
    w.onReset.invoke();
}

SceneObject* World::create(const std::string& name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(name);
    SceneObject* raw = o.get();
    adopt(std::move(o), parent);
    return raw;
}

SceneObject* World::createTemplate(const std::string& name) {
    templates_.push_back(std::make_unique<SceneObject>(name));
    return templates_.back().get();
}

static bool isTemplateRoot(const std::vector<std::unique_ptr<SceneObject>>& t, const SceneObject* root) {
    for (auto& o : t)
        if (o.get() == root) return true;
    return false;
}

void World::registerComponent(Component* c) {
    // Returning before listIndex_ is set matters: activate and hooksOnDestroy pass over components
    // that hold kNoIndex, so they run no hooks for them.
    if (isTemplateRoot(templates_, c->owner_->root())) return;  // templates stay inert
    c->listIndex_ = components_.size();
    components_.push_back(c);
    if (c->owner_->activeInHierarchy()) createComponent(c);
}

void World::unregisterComponent(Component* c) {
    // The slot must still hold this component, so a second call, or one for a component that was
    // never listed, leaves the list and the hole count alone.
    if (c->listIndex_ < components_.size() && components_[c->listIndex_] == c) {
        components_[c->listIndex_] = nullptr;
        ++holes_;
    }
    std::erase(pendingStart_, c);
}

void World::createComponent(Component* c) {
    if (!c->created_) {
        // Set before the hook, so that onCreate changing the active state cannot lead to a second
        // creation. Queuing before the hook also puts this component ahead of those its onCreate
        // makes.
        c->created_ = true;
        pendingStart_.push_back(c);
        c->onCreate();
    }
    // Checked after onCreate, which may have disabled, destroyed or deactivated the component.
    // enabledHookRan_ pairs each onEnable with at most one onDisable.
    if (c->enabled_ && !c->enabledHookRan_ && !c->marked_ && c->owner_->activeInHierarchy()) {
        c->enabledHookRan_ = true;
        c->onEnable();
    }
}

void World::activate(SceneObject* o, bool on) {
    if (o->marked_) return;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        if (o->activeInHierarchy() != on) return;  // a hook changed it again
        Component* c = o->components_[i].get();
        if (c->marked_ || c->listIndex_ == Component::kNoIndex) continue;
        if (on) {
            createComponent(c);
        } else {
            if (c->enabledHookRan_) {
                c->enabledHookRan_ = false;
                c->onDisable();
            }
            // Routines stop even where the enable hook never ran.
            routines_.stopAll(c);
        }
    }
    for (size_t i = 0; i < o->children_.size(); ++i) {
        SceneObject* ch = o->children_[i].get();
        // A child switched off by itself was inactive before and stays so, hence its subtree sees
        // no change.
        if (ch->activeSelf_ && !ch->marked_) activate(ch, on);
    }
}

void World::adopt(std::unique_ptr<SceneObject> o, SceneObject* parent) {
    SceneObject* raw = o.get();
    raw->parent_ = parent;
    if (parent) parent->children_.push_back(std::move(o));
    else roots_.push_back(std::move(o));
    // Registration needs the parent link in place, because it looks up the root and the active
    // state through it.
    registerTree(raw);
}

// Registers components depth-first; creation hooks run as each object's turn comes.
void World::registerTree(SceneObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        c->owner_ = o;
        registerComponent(c);
    }
    for (size_t i = 0; i < o->children_.size(); ++i) registerTree(o->children_[i].get());
}

namespace {
// Builds the copy without registering anything, so no hooks run yet. The session maps each source
// object and component to its copy, for the references that are remapped afterwards.
std::unique_ptr<SceneObject> cloneTree(const SceneObject& src, CloneSession& s) {
    auto o = std::make_unique<SceneObject>(src.name);
    s.objects[src.life().get()] = o.get();
    o->tag = src.tag;
    o->layer = src.layer;
    o->transform.copyPose(src.transform);
    if (src.uiRect()) o->ui() = *src.uiRect();
    if (!src.activeSelf()) o->setActiveSilently(false);
    for (auto& c : src.components()) {
        if (!c->alive()) continue;
        auto copy = c->clone();
        s.components[c->life().get()] = copy.get();
        o->adoptComponentSilently(std::move(copy));
    }
    for (auto& ch : src.children()) {
        if (!ch->alive()) continue;
        auto cc = cloneTree(*ch, s);
        o->adoptChildSilently(std::move(cc));
    }
    return o;
}
}  // namespace

SceneObject* World::instantiate(const SceneObject& original, SceneObject* parent) {
    CloneSession session;
    // The outer session is put back afterwards, so an instantiate made while another is cloning
    // does not disturb it.
    CloneSession* prev = CloneSession::current();
    CloneSession::current() = &session;
    auto copy = cloneTree(original, session);
    CloneSession::current() = prev;
    auto refs = std::move(session.refs);
    // Remapping waits for the whole tree, since a reference may point to a part copied later. It
    // comes before adopt, so onCreate already sees the copies' own references.
    for (auto& [addr, remap] : refs) remap(addr, session);
    SceneObject* raw = copy.get();
    adopt(std::move(copy), parent);
    return raw;
}

// Marks the whole subtree dead at once and stops its routines, but runs no hooks and frees
// nothing; pointers to it stay usable until the flush.
void World::markTree(SceneObject* o) {
    o->marked_ = true;
    o->markDead();
    for (auto& c : o->components_) {
        if (!c->marked_) routines_.stopAll(c.get());
        c->marked_ = true;
        c->markDead();
    }
    for (auto& ch : o->children_) markTree(ch.get());
}

void World::destroy(SceneObject* o) {
    if (!o || o->marked_) return;
    bool wasActive = o->activeInHierarchy();
    // Kept from the time of the call: hooksOnDestroy uses it to decide whether onDisable is due.
    o->wasActiveWhenMarked_ = wasActive;
    markTree(o);
    destroyObjects_.push_back(o);
}

void World::destroy(Component* c) {
    if (!c || c->marked_) return;
    routines_.stopAll(c);
    c->marked_ = true;
    c->markDead();
    destroyComponents_.push_back(c);
}

void World::keepAcrossLoads(SceneObject* o) {
    if (!o) return;
    // The flag goes on the root because loadNow looks only at roots.
    o->root()->persistent_ = true;
}

std::vector<std::unique_ptr<SceneObject>>& World::siblingsOf(SceneObject* o) {
    if (o->parent_) return o->parent_->children_;
    // A template root has no parent either, so it must be looked for before falling back to
    // roots_.
    for (auto& r : templates_)
        if (r.get() == o) return templates_;
    return roots_;
}

std::unique_ptr<SceneObject> World::detach(SceneObject* o) {
    auto& sibs = siblingsOf(o);
    for (auto it = sibs.begin(); it != sibs.end(); ++it)
        if (it->get() == o) {
            // Moved out first, so erasing drops an empty pointer and the object lives on with the
            // caller.
            auto me = std::move(*it);
            sibs.erase(it);
            return me;
        }
    return nullptr;
}

// Hooks may add components or children to the dying object, or create siblings anywhere: walk
// by index over the live lists, and take whatever joined the dying object down with it.
void World::hooksOnDestroy(SceneObject* o, bool active) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->marked_) {
            routines_.stopAll(c);
            c->marked_ = true;
            c->markDead();
        }
        if (c->listIndex_ == Component::kNoIndex) continue;
        if (active && c->enabledHookRan_) {
            c->enabledHookRan_ = false;
            c->onDisable();
        }
        // A component that was never created gets no onDestroy. Unregistering follows the hooks
        // and clears the pointers in the lists before the memory goes.
        if (c->created_) c->onDestroy();
        unregisterComponent(c);
    }
    for (size_t i = 0; i < o->children_.size(); ++i) {
        SceneObject* ch = o->children_[i].get();
        if (!ch->marked_) markTree(ch);
        // A child under an active object but switched off itself passes false down, so its subtree
        // gets onDestroy without onDisable.
        hooksOnDestroy(ch, active && ch->activeSelf_);
    }
}

void World::destroyNow(SceneObject* o) {
    // Hooks run while the object is still attached, so they can reach its parent and children;
    // only then is it detached and freed.
    hooksOnDestroy(o, o->wasActiveWhenMarked_);
    detach(o).reset();
}

void World::flushDestroys() {
    // Hooks may destroy more: go until nothing is left.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Taken into a local list, so destroys queued by the hooks below land in the emptied
        // member and are handled by the next pass.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : comps) {
            SceneObject* o = c->owner_;
            if (o->marked_) continue;  // goes with its object
            if (c->listIndex_ != Component::kNoIndex) {
                if (c->enabledHookRan_) {
                    c->enabledHookRan_ = false;
                    c->onDisable();
                }
                if (c->created_) c->onDestroy();
                unregisterComponent(c);
            }
            std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (SceneObject* o : objs) {
            // Skip one whose ancestor goes too: the ancestor takes it along.
            bool ancestorQueued = false;
            for (SceneObject* a = o->parent_; a && !ancestorQueued; a = a->parent_)
                ancestorQueued = std::find(objs.begin(), objs.end(), a) != objs.end();
            if (!ancestorQueued) destroyNow(o);
        }
    }
    if (holes_ > 0) {
        // Closes the holes in creation order and renumbers: A, null, B becomes A, B, with B's
        // index going from 2 to 1. It waits until the hooks are done, so no destroy hook runs
        // while positions move.
        size_t j = 0;
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]) {
                components_[i]->listIndex_ = j;
                components_[j++] = components_[i];
            }
        components_.resize(j);
        holes_ = 0;
    }
}

void World::startPending() {
    // Components waiting on inactive objects stay listed every frame: the lists swap buffers.
    startList_.swap(pendingStart_);
    pendingStart_.clear();
    startKeep_.clear();
    for (size_t i = 0; i < startList_.size(); ++i) {
        Component* c = startList_[i];
        // Marked components drop out of the queue here; they are still in memory, because freeing
        // waits for flushDestroys.
        if (c->marked_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            startKeep_.push_back(c);
            continue;
        }
        // Set before the hook; runFrameHooks needs it, so onFirstFrame comes before a component's
        // first onFrame.
        c->started_ = true;
        c->onFirstFrame();
    }
    // Created during this step: their turn is the next frame.
    startKeep_.insert(startKeep_.end(), pendingStart_.begin(), pendingStart_.end());
    // Components still waiting stay ahead of the newcomers, which keeps the queue in order.
    pendingStart_.swap(startKeep_);
    startList_.clear();
}

void World::runFrameHooks() {
    // The count is fixed up front, so components added by an onFrame are left for a later frame.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->onFrame();
    }
}

size_t World::componentCount() const { return components_.size() - holes_; }

// There is one slot: a later request replaces an earlier one that has not been loaded yet.
void World::requestLoad(int index) { pendingLoad_ = index; }

void World::loadNow(int index) {
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_)
        if (!r->persistent_) doomed.push_back(r.get());
    for (SceneObject* o : doomed) destroy(o);
    std::vector<std::unique_ptr<SceneObject>> keptTemplates;
    for (auto& t : templates_)
        if (t->persistent_) keptTemplates.push_back(std::move(t));
    // Templates that are not kept are freed directly, without destroy, as their components were
    // never registered and have no hooks due.
    templates_ = std::move(keptTemplates);
    // The old scene runs its last hooks and is freed before assembly, so the new scene's lookups
    // meet only new and kept objects.
    flushDestroys();
    Scenes::runAssembly(index);
    shownPending_ = index;
    Scenes::loaded().invoke(Scenes::activeName(), index);
}

void World::runPhase(Phase p) {
    auto& list = phases_[static_cast<int>(p)];
    // The size is read again each turn, so a function added to this phase while it runs is called
    // in the same pass.
    for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void World::frame(int64_t dtMicros) {
    // A scene loaded at the end of frame N is announced at the start of N+1. If it was held, that
    // frame only clears the hold and the announcement comes at N+2.
    if (shownPending_ >= 0 && !std::exchange(shownHeld_, false)) {
        const int index = std::exchange(shownPending_, -1);
        Scenes::shown().invoke(Scenes::activeName(), index);
    }
    // The clocks move before any phase or hook, so all of this frame's work reads the new time.
    Time::advance(dtMicros);
    runPhase(Phase::Input);
    runPhase(Phase::Contacts);
    startPending();
    runFrameHooks();
    routines_.step();
    runPhase(Phase::Late);
    flushDestroys();
    if (pendingLoad_ >= 0 && (!loadGate_ || loadGate_(pendingLoad_))) {
        int index = pendingLoad_;
        // Cleared before loading, so a request made by the assembly or by a loaded listener
        // survives for the next frame.
        pendingLoad_ = -1;
        loadNow(index);
    }
}

void World::setPaused(bool paused) {
    // Does not look at started_, so onPause may reach a component before its onFirstFrame.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->onPause(paused);
}

}  // namespace engine

namespace engine {
namespace {
// Depth first, in list order, testing a parent before its children. An inactive or destroyed
// object hides its whole subtree.
template <class Pred>
SceneObject* findIn(const std::vector<std::unique_ptr<SceneObject>>& list, Pred pred) {
    for (auto& o : list) {
        if (!o->activeSelf() || o->destroyed()) continue;
        if (pred(*o)) return o.get();
        if (auto* f = findIn(o->children(), pred)) return f;
    }
    return nullptr;
}
template <class Pred>
void findAllIn(const std::vector<std::unique_ptr<SceneObject>>& list, Pred pred, std::vector<SceneObject*>& out) {
    for (auto& o : list) {
        if (!o->activeSelf() || o->destroyed()) continue;
        // The walk goes on below a match, so matches nested inside one another are all listed,
        // parents first.
        if (pred(*o)) out.push_back(o.get());
        findAllIn(o->children(), pred, out);
    }
}
}  // namespace

SceneObject* World::find(const std::string& name) const {
    // Only roots_ is searched, so templates are not found.
    return findIn(roots_, [&](const SceneObject& o) { return o.name == name; });
}
SceneObject* World::findWithTag(const std::string& tag) const {
    return findIn(roots_, [&](const SceneObject& o) { return o.tag == tag; });
}
std::vector<SceneObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    findAllIn(roots_, [&](const SceneObject& o) { return o.tag == tag; }, out);
    return out;
}
}  // namespace engine
