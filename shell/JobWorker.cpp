/*
 * Defines the shared pointer to the hub, set when one is created.
 */
#include "shell/JobWorker.h"

engine::Ref<JobWorker> JobWorker::instance;
