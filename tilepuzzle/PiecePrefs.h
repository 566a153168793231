#pragma once
#include <string>

// Where one piece lies on the board: its id and the board cell under its anchor ("4,2").
struct PiecePrefs {
    int id = 0;
    std::string boardPosition;
};
