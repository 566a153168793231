#pragma once
#include "platform/core/Component.h"

// The persistent holder: the first copy is kept across scene loads, later copies remove themselves.
class DonotDestroyOnLoad : public engine::Component {
    ENGINE_COMPONENT(DonotDestroyOnLoad)
public:
    static engine::Ref<DonotDestroyOnLoad> instance;
    void onCreate() override;
};
