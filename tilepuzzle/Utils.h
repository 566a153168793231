#pragma once
#include <functional>
#include <string>

#include "platform/math/Vector.h"

// Stored progress of the tile puzzle and the text form of a cell coordinate ("4,2").
struct Utils {
    static std::string GetLevelData(int world, int level);
    static void SetLevelData(int world, int level, const std::string& data);
    // Reads "c,r": the first two parts as whole numbers, the rest ignored; an unreadable part is 0.
    static engine::Vec2 ConvertToVector2(const std::string& position);
    static std::string ConvertToString(engine::Vec2 position);
    static bool IsMakingLevel();
    static int GetNumHint();
    static void SetNumHint(int num);
    static void IncreaseNumMoves(int world, int level);
    static int GetNumMoves(int world, int level);
    static bool IsGiftReceived(int world, int level);
    static void ReceiveGift(int world, int level);

    // Set by the level maker's controller while it lives; IsMakingLevel asks it.
    static inline std::function<bool()> levelMakerAlive;
};
