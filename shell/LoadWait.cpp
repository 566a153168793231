/*
 * Counts the frames one scene's load has waited, asking for its pictures in each until all are
 * ready or the limit is passed.
 */
#include "shell/LoadWait.h"

#include <chrono>

#include "platform/render/GraphicsContext.h"

bool LoadWait::ready(const std::string& scene, const std::vector<PictureBaker::Picture>& pictures) {
    if (pictures.empty() || !engine::Graphics::device()) return true;
    if (scene_ != scene) {
        scene_ = scene;
        frames_ = 0;
        PictureBaker::hurry(pictures);
    }
    const auto start = std::chrono::steady_clock::now();
    auto spentMs = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    bool all = true;
    // Asking uploads a painted picture: as many as the frame's share allows.
    for (const auto& p : pictures)
        if (spentMs() >= shareMs_ || !PictureBaker::ready(p.key, p.paint)) all = false;
    // With most_ at 12, twelve calls can return false and the thirteenth lets the load go ahead
    // regardless.
    if (!all && ++frames_ <= most_) return false;
    reset();
    return true;
}
