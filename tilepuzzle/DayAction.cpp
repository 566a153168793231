/*
 * Compares today's local day number with the one stored under the action's name at its last
 * firing.
 */
#include "tilepuzzle/DayAction.h"

#include "shell/CPlayerPrefs.h"
#include "shell/Keys.h"
#include "tilepuzzle/PageSnap.h"

void DayAction::onFirstFrame() {
    const std::time_t t = now ? now() : std::time(nullptr);
    const int today = PageSnap::LocalDayNumber(t);
    const std::string key = Keys::day_action(actionName);
    const int last = CPlayerPrefs::GetInt(key, -1);
    if (today - last < dayInterval) return;
    // Stored even when nobody listens.
    CPlayerPrefs::SetInt(key, today);
    if (onActionReached.hasListeners()) onActionReached.invoke();
}
