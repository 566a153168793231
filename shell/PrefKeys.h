#pragma once

// Key names of the template's stored values.
struct PrefKeys {
    static constexpr const char* CURRENCY = "coins";
    static constexpr const char* SAVE_VERSION_CODE = "save_version_code";
    static constexpr const char* CURRENT_LEVEL = "current_level";
};
