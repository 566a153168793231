/*
 * Makes a scroll view rest on whole pages. Each page change goes through choosePage, which sets
 * the index and the target position; SetPage then jumps there, while MoveToPage sets lerp and
 * leaves the glide to onFrame. Dragging cancels a glide, and the end of the drag starts a new one,
 * to a page chosen by how long the drag took and where it stopped. InitPoints has to come first,
 * or the target stays 0.
 */
#include "tilepuzzle/SnapScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Motion.h"
#include "platform/core/Time.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "tilepuzzle/PageSnap.h"

using namespace engine;

void SnapScrollRect::onCreate() {
    scroll = object().getComponent<ScrollView>();
    if (screens != 0) InitPoints(screens);
}

void SnapScrollRect::InitPoints(int _screens) {
    screens = _screens;
    points = PageSnap::InitPoints(_screens);
    // The gap between neighbouring pages on the 0 to 1 scroll range: three pages give 0.5. A
    // single page would divide by zero, so it gets 0.
    stepSize = _screens > 1 ? 1.0f / static_cast<float>(_screens - 1) : 0.0f;
}

float SnapScrollRect::position() const {
    if (!scroll) return 0;
    Vec2 n = scroll->normalizedPosition();
    if (scroll->horizontal) return n.x;
    if (scroll->vertical) return n.y;
    return 0;
}

void SnapScrollRect::setPosition(float p) {
    if (!scroll) return;
    Vec2 n = scroll->normalizedPosition();
    if (scroll->horizontal) n.x = p;
    else n.y = p;
    scroll->setNormalizedPosition(n);
}

int SnapScrollRect::choosePage(int pageIndex) {
    // Stops NextPage at the last page and PreviousPage at the first. The inner max keeps the range
    // valid when there are no screens.
    index = std::clamp(pageIndex, 0, std::max(0, screens - 1));
    target = points.empty() ? 0.0f : points[static_cast<size_t>(index)];
    return index;
}

void SnapScrollRect::SetPage(int pageIndex) {
    choosePage(pageIndex);
    lerp = false;
    setPosition(target);
    UpdateIndicator();
    if (onPageChanged.hasListeners()) onPageChanged.invoke(index);
    if (scaleItem.enabled) ScaleEffect(index, true);
}

void SnapScrollRect::MoveToPage(int pageIndex) {
    choosePage(pageIndex);
    lerp = true;
    UpdateIndicator();
    if (onPageChanged.hasListeners()) onPageChanged.invoke(index);
    if (scaleItem.enabled) ScaleEffect(index, false);
}

void SnapScrollRect::NextPage() {
    MoveToPage(index + 1);
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

void SnapScrollRect::PreviousPage() {
    MoveToPage(index - 1);
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

void SnapScrollRect::onFrame() {
    if (!lerp || !scroll) return;
    // With elasticity 0.1, speed 60 and a frame of 1/60 s the factor is 0.1, so each step covers a
    // tenth of what remains. The cap at 1 keeps a long frame from overshooting.
    const float factor = std::min(1.0f, scroll->elasticity * static_cast<float>(speed) * Time::deltaTime());
    const float now = position();
    const float next = now + (target - now) * factor;
    // The float tolerance of a comparison, not of the eye: close enough counts as there.
    if (std::fabs(next - target) < 1e-4f) {
        lerp = false;
        setPosition(target);
        return;
    }
    setPosition(next);
}

void SnapScrollRect::onBeginDrag(const PointerEvent&) { beginDragTimer = Time::realtimeSinceStartup(); }

void SnapScrollRect::onDrag(const PointerEvent&) { lerp = false; }

void SnapScrollRect::onEndDrag(const PointerEvent&) {
    if (!scroll) return;
    if (Time::realtimeSinceStartup() - beginDragTimer <= 0.15f && points.size() >= 2) {
        direction = scroll->velocity.x > 0 ? -1 : 1;
        Ref<SnapScrollRect> self = this;
        // The page is chosen 0.1 s after the release, from the position the view has reached by
        // then, and not at all if the list is gone.
        Timer::Schedule(this, 0.1f, [self] {
            if (self) self->MoveToPage(self->FindNearest_FastSwipe(self->position(), self->points));
        });
        return;
    }
    if (scroll->horizontal || scroll->vertical) MoveToPage(FindNearest_SlowSwipe(position(), points));
    else MoveToPage(index);
}

int SnapScrollRect::FindNearest_SlowSwipe(float f, const std::vector<float>& array) const {
    return PageSnap::FindNearest_SlowSwipe(f, array);
}

int SnapScrollRect::FindNearest_FastSwipe(float f, const std::vector<float>& array) const {
    return PageSnap::FindNearest_FastSwipe(f, array, index, direction);
}

void SnapScrollRect::UpdateIndicator() {
    for (size_t i = 0; i < indicators.size(); ++i)
        if (indicators[i]) indicators[i]->setActive(static_cast<int>(i) == index);
    if (tabName) tabName->text = tabNamePrefix + std::to_string(index + 1);
}

void SnapScrollRect::ScaleEffect(int current, bool immediate) {
    if (!scroll || !scroll->content) return;
    // Takes child i of the content as page i, so the content may hold nothing but the pages, in
    // order.
    const auto& pages = scroll->content->children();
    for (size_t i = 0; i < pages.size(); ++i) {
        SceneObject& page = *pages[i];
        const float s = static_cast<int>(i) == current ? scaleItem.scaleTo : scaleItem.scaleNormal;
        if (immediate) {
            page.transform.localScale = {s, s, 1};
        } else {
            MotionArgs args;
            args.time = scaleItem.time;
            Motion::scaleTo(page, s, args);
        }
    }
}
