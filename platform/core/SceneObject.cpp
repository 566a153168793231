/*
 * Keeps the scene tree and resolves UI rectangles in it. A parent owns its children and they point
 * back to it; roots are owned by the world, so moves between lists go through it. setActive() and
 * setParent() compare the effective active state before and after, and tell the world when it
 * differs. UI sizes are worked out from the parent's size at each call, while the position lives
 * in the transform and the anchored position is derived from it.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() {
    // Children go first, while this object's components still exist; the default member order
    // would destroy the components before them.
    children_.clear();
    components_.clear();
}

// One inactive or marked ancestor is enough to make the whole subtree inactive.
bool SceneObject::activeInHierarchy() const {
    const SceneObject* o = this;
    for (; o; o = o->parent_)
        if (!o->activeSelf_ || o->marked_) return false;
    return true;
}

// The root's flag decides for the whole tree; a flag on a child has no effect while it has a
// parent.
bool SceneObject::persistent() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on || marked_) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    bool now = activeInHierarchy();
    // Under an inactive parent the flag changes but the effective state does not, so the world is
    // not told.
    if (was != now) World::get().activate(this, now);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and storage are set before the world hears of the component.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    World::get().registerComponent(raw);
}

int SceneObject::siblingIndex() const {
    const auto& sibs = World::get().siblingsOf(const_cast<SceneObject*>(this));
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::setSiblingIndex(int i) {
    auto& sibs = World::get().siblingsOf(this);
    int cur = siblingIndex();
    i = std::clamp(i, 0, static_cast<int>(sibs.size()) - 1);
    if (cur == i) return;
    auto me = std::move(sibs[cur]);
    sibs.erase(sibs.begin() + cur);
    // i is the place in the final order: moving A to 2 in A, B, C leaves B, C after the erase,
    // then gives B, C, A.
    sibs.insert(sibs.begin() + i, std::move(me));
}

void SceneObject::setParent(SceneObject* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    for (SceneObject* a = p; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // The world pose is read under the old parent, before the move, so that it can be restored
    // under the new one.
    Vec3 pos = transform.position();
    Quat rot = transform.rotation();
    Vec3 scale = transform.lossyScale();
    bool was = activeInHierarchy();
    // me owns the object between the two lists.
    auto me = World::get().detach(this);
    parent_ = p;
    if (p) p->children_.push_back(std::move(me));
    else World::get().roots_.push_back(std::move(me));
    if (worldPositionStays) {
        transform.setPosition(pos);
        transform.setRotation(rot);
        Vec3 ps = p ? p->transform.lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        // World scale 2 under a parent of scale 4 gives local scale 0.5. On an axis where the
        // parent's scale is 0 the world value is kept, which avoids dividing by zero.
        transform.localScale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    bool now = activeInHierarchy();
    if (was != now) World::get().activate(this, now);
}

SceneObject* SceneObject::findChild(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    // For "a/b" the first unmarked child named a is searched for b; a later sibling also named a
    // is not tried.
    for (auto& c : children_)
        if (!c->marked_ && c->name == head)
            return slash == std::string::npos ? c.get() : c->findChild(path.substr(slash + 1));
    return nullptr;
}

SceneObject* SceneObject::findDescendant(const std::string& n) const {
    // Direct children are checked before going deeper, so a near match wins over a deeper one
    // under an earlier child.
    for (auto& c : children_)
        if (!c->marked_ && c->name == n) return c.get();
    for (auto& c : children_)
        if (auto* f = c->findDescendant(n)) return f;
    return nullptr;
}

// --- UI placement -------------------------------------------------------------------------------

UiRect& SceneObject::ui() {
    if (!ui_) ui_.emplace();
    return *ui_;
}

Vec2 SceneObject::rectSize() const {
    if (!ui_) return {0, 0};
    if (!parent_ || !parent_->ui_) return ui_->sizeDelta;  // a canvas root
    // The anchors take a share of the parent and sizeDelta is added: in a parent 1000 wide,
    // anchors 0 to 1 with sizeDelta -40 give 960. Equal anchors give sizeDelta itself.
    Vec2 ps = parent_->rectSize();
    return {ps.x * (ui_->anchorMax.x - ui_->anchorMin.x) + ui_->sizeDelta.x,
            ps.y * (ui_->anchorMax.y - ui_->anchorMin.y) + ui_->sizeDelta.y};
}

// Where, in the parent's local units (origin at the parent's pivot), this object's pivot sits
// when its anchored position is zero.
Vec2 SceneObject::parentLocalAnchorPoint() const {
    if (!parent_ || !parent_->ui_) return {0, 0};
    Vec2 ps = parent_->rectSize();
    // The parent's lower-left corner seen from its pivot: width 1000 and pivot 0.5 give -500, so
    // an anchor at 1 lands on +500, the right edge.
    Vec2 pmin{-ps.x * parent_->ui_->pivot.x, -ps.y * parent_->ui_->pivot.y};
    // Callers make sure that ui_ exists.
    const UiRect& r = *ui_;
    return {pmin.x + ps.x * (r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x),
            pmin.y + ps.y * (r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y)};
}

Vec2 SceneObject::anchoredPosition() const {
    if (!ui_) return transform.localPosition.xy();
    return transform.localPosition.xy() - parentLocalAnchorPoint();
}

void SceneObject::setAnchoredPosition(Vec2 p) {
    // Called for its effect: the anchor point below needs a rect on this object.
    ui();
    Vec2 a = parentLocalAnchorPoint();
    transform.localPosition.x = a.x + p.x;
    transform.localPosition.y = a.y + p.y;
}

void SceneObject::setSize(Vec2 size) {
    UiRect& r = ui();
    Vec2 ps = (parent_ && parent_->ui_) ? parent_->rectSize() : Vec2{0, 0};
    // The inverse of rectSize(): a size of 900 across anchors 0 to 1 in a parent 1000 wide needs
    // -100. No position changes, so the rect grows or shrinks about its pivot.
    r.sizeDelta = {size.x - ps.x * (r.anchorMax.x - r.anchorMin.x), size.y - ps.y * (r.anchorMax.y - r.anchorMin.y)};
}

void SceneObject::place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
    UiRect& r = ui();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.sizeDelta = size;
    // Last, because the anchors and pivot set above decide where the position counts from.
    setAnchoredPosition(pos);
}

void SceneObject::stretch(Vec2 inset) {
    UiRect& r = ui();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 0.5f};
    // An inset applies on both sides: 20 takes 40 off the width.
    r.sizeDelta = {-2 * inset.x, -2 * inset.y};
    setAnchoredPosition({0, 0});
}

// Local units of this object to canvas units (origin at the canvas's lower-left corner).
Mat4 SceneObject::toCanvasMatrix() const {
    Mat4 m;
    const SceneObject* o = this;
    // Each ancestor's matrix goes on the left, so the innermost applies first. The root's own
    // transform is left out.
    for (; o->parent_ && o->parent_->ui_; o = o->parent_) m = o->transform.localMatrix() * m;
    // o is the canvas root: its pivot sits at pivot * size on the canvas.
    Vec2 size = o->ui_ ? o->ui_->sizeDelta : Vec2{kCanvasWidth, kCanvasHeight};
    Vec2 piv = o->ui_ ? o->ui_->pivot : Vec2{0.5f, 0.5f};
    // Moves the origin from pivot to corner: a 1080 x 1920 root with pivot 0.5 shifts by 540 and
    // 960.
    return Mat4::translate({size.x * piv.x, size.y * piv.y, 0}) * m;
}

Rect SceneObject::canvasRect() const {
    if (!ui_) return {};
    Vec2 s = rectSize();
    Vec2 lo{-s.x * ui_->pivot.x, -s.y * ui_->pivot.y};
    Mat4 m = toCanvasMatrix();
    // Rotation or a negative scale can swap corners, so all four are transformed and their bounds
    // taken: a 200 x 100 rect turned by 90 degrees gives 100 x 200.
    Vec3 c[4] = {m.transformPoint({lo.x, lo.y, 0}), m.transformPoint({lo.x + s.x, lo.y, 0}),
                 m.transformPoint({lo.x, lo.y + s.y, 0}), m.transformPoint({lo.x + s.x, lo.y + s.y, 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
