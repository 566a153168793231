#pragma once
#include <optional>

#include "platform/core/Component.h"

// Promotions of other apps. This game has none to offer, so every question answers none.
enum class PromoteType { QuitGame = 0, Interstitial = 1 };
struct Promote {
    int id = 0;
};

class PromoteController : public engine::Component {
    ENGINE_COMPONENT(PromoteController)
public:
    static engine::Ref<PromoteController> instance;
    void onCreate() override { instance = this; }
    std::optional<Promote> GetPromote(PromoteType) const { return std::nullopt; }
};
