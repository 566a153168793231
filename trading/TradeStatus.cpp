/*
 * Pure functions that turn the table's state into a leader and a hint line.
 */
#include "trading/TradeStatus.h"

namespace TradeStatus {

Lead lead(bool counted, float yours, float theirs) {
    if (!counted) return Lead::NotYet;
    if (yours > theirs) return Lead::You;
    if (theirs > yours) return Lead::Them;
    return Lead::Even;
}

const char* hint(const Table& t) {
    // The first match wins, so a decided trade hides the other hints and their agreement outranks
    // the fill test.
    if (t.decided) return t.walkedAway ? "You walked away" : "Deal!";
    if (!t.youStarted) return "Pick a toy to offer";
    if (!t.theyStarted || t.theyBusy) return "Their turn...";
    if (t.theyAgree) return "They like it! Tap DEAL";
    if (t.fill >= 0.9f) return "They want more: offer a toy";
    return "Tap DEAL to trade";
}

}  // namespace TradeStatus
