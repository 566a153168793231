/*
 * Checks that vibration requests are recorded in call order, zero and repeated lengths included,
 * while a negative one is only logged.
 */
#include "platform/services/Vibration.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Vibration, RecordsRequestsAndRefusesNegativeLengths) {
    Log::setQuiet(true);
    Vibration::clearRequests();
    Vibration::vibrate(50);
    Vibration::vibrate(0);
    Vibration::vibrate(-5);
    Vibration::vibrate(50);
    EXPECT_EQ(Vibration::requests(), (std::vector<int64_t>{50, 0, 50}));
    EXPECT_TRUE(Log::contains("-5"));
    Vibration::clearRequests();
}
