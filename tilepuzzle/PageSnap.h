#pragma once
#include <ctime>
#include <string>
#include <vector>

// Plain computations of the world and level selection: page positions and the page a swipe
// settles on, the page that holds a level, a level button's face and the daily counter.
namespace PageSnap {

// Normalized scroll position of each page: {0} for one page, else i / (screens - 1).
std::vector<float> InitPoints(int screens);

// The page whose point is nearest to f; the first one on a tie.
int FindNearest_SlowSwipe(float f, const std::vector<float>& points);

// After a quick swipe from page `index` in `direction` (+1 on, -1 back): walk from `index` the way
// of the swipe; a page within two steps whose point lies inside a fifth of a page of f is taken,
// else the first page past f. Off the end: the last page going on, the first going back.
// Needs two points or more; with fewer it keeps `index`.
int FindNearest_FastSwipe(float f, const std::vector<float>& points, int index, int direction);

// The page of 20 that holds a world's current level, clamped to the pages there are.
int PageOfUnlockLevel(int unlockLevel, int screens);

enum class Face { Pass, Current, Locked };
Face LevelFace(int level, int unlockLevel);

// "12/60": levels finished in a world whose unlock level is given.
std::string ProgressText(int unlockLevel);

// Whole days from 1 January 1970 to the given moment, counted on the local calendar.
int LocalDayNumber(std::time_t now);
// Days from 1 January 1970 to a calendar date (proleptic Gregorian).
int DaysFromCivil(int year, int month, int day);

}  // namespace PageSnap
