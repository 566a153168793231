#pragma once
#include "shell/Keys.h"
#include "shell/StoredValue.h"

// Values that live as long as the process and are not stored (the hint count is, by its key).
struct GameState {
    static inline int chosenWorld = 1;
    static inline int chosenLevel = 1;
    static inline bool canPlay = true;  // pieces may be picked up only while true
    static inline StoredValue<int> hint{Keys::hint, 5};
};
