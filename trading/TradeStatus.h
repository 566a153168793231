#pragma once

// What the score card and the hint line say, from the state of the table.
namespace TradeStatus {
enum class Lead { NotYet, You, Them, Even };
// Before the first recount nobody is ahead yet.
Lead lead(bool counted, float yours, float theirs);

struct Table {
    bool youStarted = false;   // your first toy is down
    bool theyStarted = false;  // their first toy is on its way
    bool theyBusy = false;     // their hand is placing or coming back
    bool theyAgree = false;
    bool decided = false;
    bool walkedAway = false;
    float fill = 1;  // the bar
};
const char* hint(const Table& t);  // a literal: nothing to allocate every frame
}  // namespace TradeStatus
