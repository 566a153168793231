#include "platform/physics/TriggerContacts.h"

#include <algorithm>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace engine {

namespace {

bool exactOverlap(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) return overlaps(a.sphere, b.sphere);
    if (a.kind == K::Sphere) return overlaps(a.sphere, b.box);
    if (b.kind == K::Sphere) return overlaps(b.sphere, a.box);
    return overlaps(a.box, b.box);
}

// Every active, enabled component of the object; nothing for a destroyed or inactive object.
void send(Collider& side, Collider& other, bool begin) {
    SceneObject& o = side.object();
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (o.destroyed() || !o.activeInHierarchy()) return;
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (begin) c->onTriggerBegin(other);
        else c->onTriggerEnd(other);
    }
}

}  // namespace

TriggerContacts& TriggerContacts::instance() {
    static auto* t = new TriggerContacts();  // outlives every collider
    return *t;
}

void TriggerContacts::test(const Entry& e, const Entry& f) {
    if (e.object == f.object || !e.bounds.intersects(f.bounds) || !exactOverlap(*e.shape, *f.shape))
        return;
    bool first = e.c->serial() < f.c->serial();
    Collider* a = first ? e.c : f.c;
    Collider* b = first ? f.c : e.c;
    found_.push_back({a->serial(), b->serial(), a, b});
}

void TriggerContacts::findOverlaps() {
    found_.clear();
    const auto& all = Physics::colliders();
    bool anyTrigger = std::any_of(all.begin(), all.end(), [](const Collider* c) { return c->isTrigger && c->alive(); });
    if (!anyTrigger) {
        entries_.clear();
        return;
    }
    // The list of colliders is left in last step's x order (see below): mostly sorted already.
    entries_.clear();
    for (Collider* c : all) {
        if (!c->alive()) continue;
        const WorldShape& s = c->worldShape();
        entries_.push_back({s.bounds.center.x - s.bounds.extents.x, s.bounds.center.x + s.bounds.extents.x, s.bounds,
                            c->isTrigger, &c->object(), c, &s});
    }
    auto byMinX = [](const Entry& a, const Entry& b) { return a.minX < b.minX; };
    size_t budget = 8 * entries_.size();
    for (size_t i = 1; i < entries_.size() && budget > 0; ++i) {
        Entry e = entries_[i];
        size_t j = i;
        for (; j > 0 && entries_[j - 1].minX > e.minX && budget > 0; --j, --budget) entries_[j] = entries_[j - 1];
        entries_[j] = e;
    }
    if (budget == 0) std::sort(entries_.begin(), entries_.end(), byMinX);
    Physics::orderLike(entries_, [](const Entry& e) { return e.c; });
    // Sweep along x. A pair needs a trigger: a trigger meets every open entry, anything else
    // only the open triggers. Closed entries leave the open lists as they are met.
    open_.clear();
    openTriggers_.clear();
    auto sweep = [this](std::vector<size_t>& open, const Entry& e) {
        size_t k = 0;
        for (size_t idx : open) {
            const Entry& f = entries_[idx];
            if (f.maxX < e.minX) continue;
            open[k++] = idx;
            test(f, e);
        }
        open.resize(k);
    };
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.trigger) {
            sweep(open_, e);  // holds the open triggers too
        } else {
            sweep(openTriggers_, e);
        }
        open_.push_back(i);
        if (e.trigger) openTriggers_.push_back(i);
    }
    std::sort(found_.begin(), found_.end());
}

void TriggerContacts::step() {
    findOverlaps();
    ended_.clear();
    begun_.clear();
    std::set_difference(pairs_.begin(), pairs_.end(), found_.begin(), found_.end(), std::back_inserter(ended_));
    std::set_difference(found_.begin(), found_.end(), pairs_.begin(), pairs_.end(), std::back_inserter(begun_));
    pairs_.swap(found_);
    // The pairs are settled before any handler runs: what handlers change shows at the next step.
    for (const Pair& p : ended_) {
        if (p.a->participating()) send(*p.a, *p.b, false);
        if (p.b->participating()) send(*p.b, *p.a, false);
    }
    // Each side checks again: a handler may have taken a collider out meanwhile.
    for (const Pair& p : begun_) {
        if (p.a->participating()) send(*p.a, *p.b, true);
        if (p.b->participating()) send(*p.b, *p.a, true);
    }
}

void TriggerContacts::colliderDestroyed(Collider& c) {
    uint64_t s = c.serial();
    std::vector<Pair> gone;  // not a member: a handler's changes must not reach this list
    for (const Pair& p : pairs_)
        if (p.sa == s || p.sb == s) gone.push_back(p);
    if (gone.empty()) return;
    forget(c);
    for (const Pair& p : gone) {
        Collider& partner = p.sa == s ? *p.b : *p.a;
        if (partner.participating()) send(partner, c, false);
    }
}

void TriggerContacts::forget(const Collider& c) {
    uint64_t s = c.serial();
    std::erase_if(pairs_, [s](const Pair& p) { return p.sa == s || p.sb == s; });
}

void TriggerContacts::clear() {
    pairs_.clear();
    found_.clear();
    ended_.clear();
    begun_.clear();
    entries_.clear();
}

}  // namespace engine
