/*
 * Starts a routine on the given component that waits and then calls the task; a null component
 * starts nothing.
 */
#include "shell/Timer.h"

engine::Ref<engine::Component> Timer::behaviour;

namespace {
engine::Routine runAfter(float delay, Timer::Task task) {
    co_await engine::seconds(delay);
    if (task) task();
}
}  // namespace

void Timer::Schedule(engine::Component* b, float delay, Task task) {
    behaviour = b;
    if (b) b->startRoutine(runAfter(delay, std::move(task)));
}
