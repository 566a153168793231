/*
 * Checks the keys of the settings table against a process-wide set of declared ones. Declarations
 * must come before warnUnknownKeys(), because a key not yet declared is reported and then
 * remembered in warned(). A key is looked up as written first, then with its numbers replaced by
 * '#'.
 */
#include "platform/services/SettingsKeys.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Settings.h"

namespace engine::Settings {
namespace {
std::set<std::string>& declared() {
    static std::set<std::string> keys;
    return keys;
}
std::set<std::string>& warned() {
    static std::set<std::string> keys;
    return keys;
}

// A key as declared: each run of digits becomes '#'.
std::string shapeOf(const std::string& key) {
    // "cp.12.name" gives "cp.#.name": the inner loop swallows the rest of a digit run.
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(key[i]))) {
            out += '#';
            while (i + 1 < key.size() && std::isdigit(static_cast<unsigned char>(key[i + 1]))) ++i;
        } else {
            out += key[i];
        }
    }
    return out;
}

size_t editDistance(const std::string& a, const std::string& b) {
    // One row of the Levenshtein table is enough: `diagonal` saves the previous row's entry before
    // it is overwritten.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}
}  // namespace

void declareKeys(std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) declared().emplace(k);
}

bool isKnown(const std::string& key) { return declared().count(key) > 0 || declared().count(shapeOf(key)) > 0; }

std::vector<std::string> declaredKeys() { return {declared().begin(), declared().end()}; }

std::string nearestKnown(const std::string& key) {
    const std::string shape = shapeOf(key);
    std::string best;
    // A 12-character key gives max(3, 4) + 1 = 5, so up to 4 edits still count.
    size_t bestDistance = std::max<size_t>(3, key.size() / 3) + 1;  // farther than this is no hint
    for (const std::string& k : declared()) {
        // "cp.12.nme" is 3 edits from "cp.#.name" as written but only 1 by shape.
        size_t d = std::min(editDistance(key, k), editDistance(shape, k));
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

int warnUnknownKeys() {
    int n = 0;
    for (const std::string& key : keys()) {
        // The insert runs only for unknown keys; it fails for one already reported.
        if (isKnown(key) || !warned().insert(key).second) continue;
        std::string near = nearestKnown(key);
        Log::warn("Settings: unknown key '" + key + "' is ignored" +
                  (near.empty() ? std::string() : " (did you mean '" + near + "'?)"));
        ++n;
    }
    return n;
}

void clearDeclaredKeys() {
    declared().clear();
    warned().clear();
}

}  // namespace engine::Settings
