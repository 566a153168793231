#pragma once

// Stored level progress of the template's level screens.
struct LevelController {
    static int GetUnlockLevel(int world);
    static void SetUnlockLevel(int world, int level);
    static int GetCurrentLevel();
    static void SetCurrentLevel(int level);
    static int GetMovedLevel();
    static void SetMovedLevel(int value);
    static int GetNumStar(int level, int defaultStar);
    static void SetNumStar(int level, int value);  // never lowers the stored stars
};
