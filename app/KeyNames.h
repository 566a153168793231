#pragma once
#include <optional>
#include <string>

#include "platform/input/Key.h"

// Key names as scripts and SDL spell them: "Escape" (or "Back"), "Space", "A", "F1", "0"...
std::optional<engine::Key> keyFromName(const std::string& name);
