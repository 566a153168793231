#pragma once
#include <functional>

#include "platform/core/Component.h"

// The shell timer: runs a task once after a delay of scaled game time, as a routine of the given
// component. The task dies with the component's object; there is no other way to cancel it.
class Timer {
public:
    using Task = std::function<void()>;
    static engine::Ref<engine::Component> behaviour;  // the component of the latest schedule
    static void Schedule(engine::Component* behaviour, float delay, Task task);
};
