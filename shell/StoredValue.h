/*
 * Wraps one stored preference as a typed value. The object keeps no copy: GetValue asks the store
 * on each call, so two objects with the same key and type share the value. SetValue writes without
 * notifying, while ChangeValue adds a delta and then notifies.
 */
#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "shell/CPlayerPrefs.h"

// A value mirrored to one key of the secure store, with a change listener.
template <class T>
class StoredValue {
public:
    std::function<void()> onValueChanged;
    std::string key;
    T defaultValue;

    StoredValue(std::string k, T def) : key(std::move(k)), defaultValue(def) {}

    T GetValue() const {
        if constexpr (std::is_same_v<T, int>) return CPlayerPrefs::GetInt(key, defaultValue);
        else if constexpr (std::is_same_v<T, float>) return CPlayerPrefs::GetFloat(key, defaultValue);
        else return static_cast<T>(CPlayerPrefs::GetDouble(key, static_cast<double>(defaultValue)));
    }
    void SetValue(T v) {
        if constexpr (std::is_same_v<T, int>) CPlayerPrefs::SetInt(key, v);
        else if constexpr (std::is_same_v<T, float>) CPlayerPrefs::SetFloat(key, v);
        else if constexpr (std::is_same_v<T, double>) CPlayerPrefs::SetDouble(key, v);
    }
    void ChangeValue(T delta) {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>)
            SetValue(GetValue() + delta);
        // Called after the write, so a listener that calls GetValue sees the new sum: 10 changed
        // by -3 reads as 7.
        if (onValueChanged) onValueChanged();
    }
};
