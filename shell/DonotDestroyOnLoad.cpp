/*
 * Offers itself to claimPersistentInstance as the shared instance when it is created.
 */
#include "shell/DonotDestroyOnLoad.h"

#include "shell/PersistentSingleton.h"


engine::Ref<DonotDestroyOnLoad> DonotDestroyOnLoad::instance;

void DonotDestroyOnLoad::onCreate() {
    if (!claimPersistentInstance(instance, this)) return;
}
