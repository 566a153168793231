#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "trading/TradeStatus.h"
#include "trading/handctr.h"

// The score card and the hint line: both piles' values, the leader's side lit in its colour with
// an "AHEAD" badge, and what to do next. It only reads the table.
class ScoreBoard : public engine::Component {
    ENGINE_COMPONENT(ScoreBoard)
public:
    engine::Ref<engine::Text> yourScore, theirScore, hint;
    engine::Ref<engine::Image> yourSide, theirSide;
    engine::Ref<engine::Text> yourLabel, theirLabel;
    engine::Ref<engine::SceneObject> yourBadge, theirBadge;

    void onFrame() override;

private:
    engine::Ref<handctr> mine_, theirs_;
    TradeStatus::Lead shown_ = TradeStatus::Lead::Even;  // differs from the first state
    bool first_ = true;
};
