#pragma once
#include <functional>

#include "platform/core/Component.h"

// The template's hook hub: actions another part may set for the store link and the fixed banner.
// Nothing in this game sets them, so calls through the hub are skipped.
class JobWorker : public engine::Component {
    ENGINE_COMPONENT(JobWorker)
public:
    static engine::Ref<JobWorker> instance;
    std::function<void()> onLink2Store;
    std::function<void()> onShowFixedBanner;

    void onCreate() override { instance = this; }
};
