/*
 * Reads and writes puzzle progress through CPlayerPrefs, with keys built per world and level, and
 * converts cell coordinates to and from text. Nothing is cached here, so each getter asks the
 * store again and falls back on a default, such as 5 hints or 0 moves.
 */
#include "tilepuzzle/Utils.h"

#include <charconv>
#include <cmath>

#include "shell/CPlayerPrefs.h"
#include "shell/Keys.h"

namespace {
std::string number(float v) {
    // Whole values print without a decimal part, so 4 and 2 become "4,2". The size limit keeps the
    // cast in range; 2.5 or an infinity goes to to_chars.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Parsing stops at the first non-digit, so "12x" gives 12, while " 4", "+4" and an overflowing
// number give 0.
int wholeNumber(std::string_view s) {
    int v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return res.ec == std::errc() ? v : 0;
}
}  // namespace

std::string Utils::GetLevelData(int world, int level) { return CPlayerPrefs::GetString(Keys::level_data(world, level), ""); }

void Utils::SetLevelData(int world, int level, const std::string& data) {
    CPlayerPrefs::SetString(Keys::level_data(world, level), data);
}

engine::Vec2 Utils::ConvertToVector2(const std::string& position) {
    std::string_view s = position;
    size_t comma = s.find(',');
    // Without a comma this takes the whole string, and the second part stays empty and reads as 0.
    std::string_view first = s.substr(0, comma);
    std::string_view second;
    if (comma != std::string_view::npos) {
        second = s.substr(comma + 1);
        second = second.substr(0, second.find(','));
    }
    return {static_cast<float>(wholeNumber(first)), static_cast<float>(wholeNumber(second))};
}

std::string Utils::ConvertToString(engine::Vec2 position) { return number(position.x) + "," + number(position.y); }

// An unset function means no level maker; calling it empty would throw.
bool Utils::IsMakingLevel() { return levelMakerAlive && levelMakerAlive(); }

int Utils::GetNumHint() { return CPlayerPrefs::GetInt(Keys::num_hint, 5); }
void Utils::SetNumHint(int num) { CPlayerPrefs::SetInt(Keys::num_hint, num); }

void Utils::IncreaseNumMoves(int world, int level) {
    CPlayerPrefs::SetInt(Keys::num_move(world, level), GetNumMoves(world, level) + 1);
}
int Utils::GetNumMoves(int world, int level) { return CPlayerPrefs::GetInt(Keys::num_move(world, level), 0); }

bool Utils::IsGiftReceived(int world, int level) { return CPlayerPrefs::GetBool(Keys::received_gift(world, level), false); }
void Utils::ReceiveGift(int world, int level) { CPlayerPrefs::SetBool(Keys::received_gift(world, level), true); }
