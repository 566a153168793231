/*
 * Turns scroll positions, level numbers and dates into plain values, keeping no state between
 * calls. InitPoints makes the evenly spaced points that both swipe searches expect, and
 * LocalDayNumber passes the local date to DaysFromCivil.
 */
#include "tilepuzzle/PageSnap.h"

#include <algorithm>
#include <cmath>

#include "tilepuzzle/Const.h"

namespace PageSnap {

std::vector<float> InitPoints(int screens) {
    std::vector<float> points;
    if (screens <= 0) return points;
    if (screens == 1) return {0.0f};
    // One screen has returned already, as it would divide by zero here. Five screens give 0, 0.25,
    // 0.5, 0.75 and 1.
    const float stepSize = 1.0f / static_cast<float>(screens - 1);
    for (int i = 0; i < screens; ++i) points.push_back(stepSize * static_cast<float>(i));
    return points;
}

int FindNearest_SlowSwipe(float f, const std::vector<float>& points) {
    int best = 0;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < points.size(); ++i) {
        float d = std::fabs(points[i] - f);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int FindNearest_FastSwipe(float f, const std::vector<float>& points, int index, int direction) {
    const int n = static_cast<int>(points.size());
    if (n < 2 || direction == 0) return index;
    const float zone = (points[1] - points[0]) * 0.2f;
    const int fallback = direction == 1 ? n - 1 : 0;
    // With five pages, index 1 and direction 1, the zone is 0.05: f = 0.27 stays on page 1, while
    // f = 0.32 goes on to page 2, the first point beyond it.
    for (int i = index; i >= 0 && i < n; i += direction) {
        if (std::abs(i - index) < 2 && std::fabs(points[i] - f) < zone) return i;
        if (direction == 1 && points[i] > f) return i;
        if (direction == -1 && points[i] < f) return i;
    }
    return fallback;
}

int PageOfUnlockLevel(int unlockLevel, int screens) {
    int page = (unlockLevel - 1) / Const::LEVELS_PER_PAGE;
    // The inner max keeps the upper bound from falling below 0 when there are no screens, which
    // std::clamp does not allow.
    return std::clamp(page, 0, std::max(0, screens - 1));
}

Face LevelFace(int level, int unlockLevel) {
    if (level < unlockLevel) return Face::Pass;
    if (level == unlockLevel) return Face::Current;
    return Face::Locked;
}

std::string ProgressText(int unlockLevel) { return std::to_string(unlockLevel - 1) + "/" + std::to_string(Const::MAX_LEVEL); }

int DaysFromCivil(int y, int m, int d) {
    // Counted in 400-year eras from 1 March, so leap days fall at the end of a year.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970 the year counts as 1969: era 4, yoe 369, doy 306 and doe 135080, so
    // 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

int LocalDayNumber(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace PageSnap
