/*
 * Builds the rating sheet and reports its outcome once. open() creates a canvas that survives
 * scene loads, adds the component, builds the controls and remembers the sheet as current. The
 * buttons lead to rate() or close(), which destroy the object and report through finish().
 * onDestroy() reports too, so a sheet removed some other way still answers its caller.
 */
#include "platform/adkits/ReviewSheet.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/adkits/AdKits.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace engine {

Ref<ReviewSheet> ReviewSheet::current_;

// onClosed is still empty on return; the caller sets it on the returned sheet.
ReviewSheet* ReviewSheet::open() {
    // Over a full-screen ad too: the store's sheet is the system's, not the game's.
    SceneObject* root = makeCanvas("ReviewSheet", AdKits::kScreenSortingOrder + 1);
    World::get().keepAcrossLoads(root);
    auto* s = root->addComponent<ReviewSheet>();
    s->build();
    current_ = s;
    return s;
}

ReviewSheet* ReviewSheet::current() { return current_.get(); }

void ReviewSheet::build() {
    const Color ink = Color::rgb(0x3b2a5c);
    SceneObject* root = &object();
    // The button callbacks hold this Ref rather than a raw pointer, so a tap that arrives after
    // the sheet is gone does nothing.
    Ref<ReviewSheet> self(this);
    makePanel(root, "ReviewBackdrop", UiPlace::fill(), Color(0.08f, 0.06f, 0.12f, 0.6f), 0);
    SceneObject* panel =
        makePanel(root, "ReviewPanel", UiPlace::at({0.5f, 0}, {0, 0}, {1080, 680}, {0.5f, 0}), Color::white(), 56, true);
    makeText(panel, "ReviewTitle", "Rate this app", 64, ink, HAlign::Center, UiPlace::at({0.5f, 1}, {0, -90}, {980, 100}))
        ->getComponent<Text>()->bold = true;
    makeText(panel, "ReviewHint", "Tap a star to rate", 44, ink.withAlpha(0.6f), HAlign::Center,
             UiPlace::at({0.5f, 1}, {0, -170}, {980, 70}));
    // Stars 1 to 5 get x offsets -380, -190, 0, 190 and 380; at 160 wide they leave gaps of 30.
    for (int i = 1; i <= 5; ++i)
        makeButton(panel, "ReviewStar" + std::to_string(i), "\u2605",
                   UiPlace::at({0.5f, 1}, {(i - 3) * 190.0f, -330}, {160, 160}), Color::rgb(0xffc94d), [self, i] {
                       if (self) self->rate(i);
                   });
    makeButton(panel, "ReviewClose", "Not now", UiPlace::at({0.5f, 0}, {0, 110}, {420, 140}), Color::rgb(0xb8b0c8),
               [self] {
                   if (self) self->close();
               });
}

// An out-of-range rating leaves the sheet open, so the player can still choose.
void ReviewSheet::rate(int stars) {
    if (stars < 1 || stars > 5) {
        Log::warn("Review: a rating of " + std::to_string(stars) + " stars is out of range; ignored");
        return;
    }
    if (closed_) return;
    World::get().destroy(&object());
    // The first report wins, so the rating reaches the caller only if this runs before the
    // finish(0) in onDestroy().
    finish(stars);
}

void ReviewSheet::close() {
    if (closed_) return;
    World::get().destroy(&object());
    finish(0);
}

// Counts as closing without a rating; after rate() or close() has reported, it changes nothing.
void ReviewSheet::onDestroy() { finish(0); }

void ReviewSheet::finish(int stars) {
    if (closed_) return;
    // Set before the callback, so a handler that calls close() or rate() on this sheet cannot
    // cause a second report.
    closed_ = true;
    if (onClosed) onClosed(stars);
}

}  // namespace engine
