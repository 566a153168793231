#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "tilepuzzle/LevelPrefs.h"
#include "tilepuzzle/Pooler.h"
#include "tilepuzzle/Tile.h"


// What the board and its pieces need from the level scene's controller: its placement record,
// its highlight pool, the pointing hand, the pop count, and the completion flow.
class LevelHost : public engine::Component {
public:
    static inline engine::Ref<LevelHost> instance;

    std::shared_ptr<LevelPrefs> levelPrefs = std::make_shared<LevelPrefs>();  // shared with the board
    engine::Ref<Pooler> pooler;
    engine::Ref<engine::SceneObject> hand;
    int totalPops = 0;
    bool increamentDone = false;

    void onCreate() override { instance = this; }
    virtual void OnComplete(int numTile) = 0;
    // Arms one cell of a finished board as a bubble (its pop component).
    virtual void ArmTile(Tile& tile) { (void)tile; }
};
