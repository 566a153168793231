#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

// An action that fires at most once every `dayInterval` calendar days (local time), at the start
// of the first scene visit of such a day, and at once on a new device.
class DayAction : public engine::Component {
    ENGINE_COMPONENT(DayAction)
public:
    int dayInterval = 1;
    std::string actionName;
    engine::Signal<> onActionReached;

    // The clock it reads; tests set another one.
    static inline std::function<std::time_t()> now;

    void onFirstFrame() override;
};
