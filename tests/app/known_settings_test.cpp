/*
 * Compares two lists of setting names in both directions: the keys in the README's settings tables
 * and the keys the game declares. Documented keys are cut out of the table rows as text, then each
 * must be known to the settings, and each declared key must match a documented one in shape.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include "app/KnownSettings.h"
#include "platform/services/SettingsKeys.h"

namespace {
// A key as declared: a number (or the README's N) becomes '#'.
std::string shapeOf(const std::string& key) {
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        bool digit = std::isdigit(static_cast<unsigned char>(key[i]));
        // Both `cp.12.name` and `cp.N.name` become `cp.#.name`; a run of digits gives a single
        // mark.
        if (digit || (key[i] == 'N' && i > 0 && key[i - 1] == '.')) {
            out += '#';
            while (digit && i + 1 < key.size() && std::isdigit(static_cast<unsigned char>(key[i + 1]))) ++i;
        } else {
            out += key[i];
        }
    }
    return out;
}
}  // namespace

// The README's settings tables and the game's key table name the same keys.
TEST(KnownSettings, MatchTheReadmesSettingsTables) {
    // Starts from an empty table so that only the game's own declarations are compared.
    engine::Settings::clearDeclaredKeys();
    declareGameSettings();
    std::ifstream in(std::string(POPIT_TEST_DIR) + "/../README.md");
    std::string readme((std::istreambuf_iterator<char>(in)), {});
    size_t a = readme.find("## Settings file");
    // Without a later heading `b` is npos, and the tables run to the end of the README.
    size_t b = readme.find("\n## ", a + 1);
    ASSERT_NE(a, std::string::npos);
    std::set<std::string> documented;
    size_t pos = a;
    while ((pos = readme.find("\n| `", pos)) != std::string::npos && pos < b) {
        // The first column of a row: one or more `key`s.
        size_t end = readme.find(" | ", pos + 3);
        std::string cell = readme.substr(pos + 3, end - pos - 3);
        for (size_t q = cell.find('`'); q != std::string::npos; q = cell.find('`', q + 1)) {
            size_t close = cell.find('`', q + 1);
            std::string key = cell.substr(q + 1, close - q - 1);
            // The lookup gets a concrete number in place of the placeholder: `cp.N.name` is looked
            // up as `cp.0.name`.
            for (size_t n; (n = key.find(".N.")) != std::string::npos;) key.replace(n, 3, ".0.");  // cp.N.name
            documented.insert(key);
            q = close;
        }
        pos = end;
    }
    // With nothing documented the first loop below would pass without checking a key.
    ASSERT_FALSE(documented.empty());
    for (const auto& key : documented) EXPECT_TRUE(engine::Settings::isKnown(key)) << key << " is documented, not declared";
    for (const auto& key : engine::Settings::declaredKeys()) {
        bool shown = false;
        for (const auto& d : documented) shown = shown || shapeOf(d) == shapeOf(key);
        EXPECT_TRUE(shown) << key << " is declared, not documented";
    }
}
