/*
 * Hides the badge only on a stored 2; a missing value reads as 0.
 */
#include "shell/ModeLocked.h"

#include "platform/services/PrefStore.h"
#include "shell/Keys.h"

void ModeLocked::check() {
    if (engine::Prefs::store().getInt(Keys::lock(ID), 0) == 2 && lockBtn) lockBtn->setActive(false);
}
