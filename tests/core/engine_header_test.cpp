#include "platform/engine.h"

#include <gtest/gtest.h>

// The one-include header stays whole: everything it lists compiles together.
TEST(EngineHeader, CompilesAsOneInclude) { EXPECT_TRUE(engine::approx(engine::lerp(0, 2, 0.5f), 1.0f)); }
