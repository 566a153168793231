#include "popit/PictureWait.h"

#include "platform/core/Time.h"
#include "platform/render/SceneRenderer.h"

using namespace engine;

void PictureWait::onCreate() { SceneRenderer::setWorldHidden(true); }

void PictureWait::onFrame() {
    waited_ += Time::unscaledDeltaTime();
    // The board is switched on in the scene's first frame and asks for its pictures when drawn.
    if (++frames_ < 2) return;
    if (!card || !SceneRenderer::picturesWanted() || waited_ >= timeout) done();
}

void PictureWait::onDestroy() { SceneRenderer::setWorldHidden(false); }

void PictureWait::done() {
    SceneRenderer::setWorldHidden(false);
    if (card) card->setActive(false);
    setEnabled(false);
}
