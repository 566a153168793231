/*
 * Polls fetch each frame until a texture arrives, then raises the alpha from 0 to color.a and
 * disables itself.
 */
#include "shell/PictureFadeIn.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

using namespace engine;

void PictureFadeIn::onFrame() {
    auto* img = object().getComponent<Image>();
    if (!img) return;
    if (shown_ < 0) {
        auto tex = fetch ? fetch() : nullptr;
        if (!tex) return;
        img->sprite = std::move(tex);
        img->type = ImageType::Simple;
        img->cornerRadius = 0;
        shown_ = 0;
    } else {
        shown_ += Time::unscaledDeltaTime();
    }
    // With 0.15 seconds, 0.075 elapsed gives k 0.5; a duration of 0 shows the picture at once.
    float k = seconds > 0 ? std::clamp(shown_ / seconds, 0.0f, 1.0f) : 1.0f;
    img->color = color.withAlpha(color.a * k);
    if (k >= 1) setEnabled(false);
}
