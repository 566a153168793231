#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "tilepuzzle/LevelHost.h"
#include "tilepuzzle/TileRegion.h"


// The level scene's controller until the full level flow arrives: loads the chosen level onto the
// board (back to the level list when its file is missing or broken) and shows the finished board.
class PlainLevel : public LevelHost {
    ENGINE_COMPONENT(PlainLevel)
public:
    engine::Ref<TileRegion> tileRegion;
    engine::Ref<engine::SceneObject> completeBanner;  // shown when the board is full

    void onFirstFrame() override;
    void OnComplete(int numTile) override;
};
