/*
 * Checks that total memory is parsed from meminfo text into whole megabytes, and that Settings
 * values replace what the system reports.
 */
#include "platform/services/DeviceInfo.h"

#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

using namespace engine;

TEST(DeviceInfo, MemTotalIsReadFromMeminfoText) {
    // 16318472 kB is 15936 MB with 8 kB over, which is dropped.
    EXPECT_EQ(DeviceInfo::memTotalMB("MemTotal:       16318472 kB\nMemFree:  100 kB\n"), 15936);
    EXPECT_EQ(DeviceInfo::memTotalMB("MemFree:  100 kB\nMemTotal: 2048 kB\n"), 2);
    // No MemTotal line, or one without a number, gives 0.
    EXPECT_EQ(DeviceInfo::memTotalMB("MemFree:  100 kB\n"), 0);
    EXPECT_EQ(DeviceInfo::memTotalMB("MemTotal: lots\n"), 0);
    EXPECT_EQ(DeviceInfo::memTotalMB(""), 0);
}

TEST(DeviceInfo, FactsComeFromTheSystemUnlessSettingsOverride) {
    // Settings outlive a test, so they are cleared before and after.
    Settings::clear();
    EXPECT_GT(DeviceInfo::systemMemoryMB(), 64);
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(DeviceInfo::operatingSystem(), std::string(u.sysname) + " " + u.release + " " + u.machine);

    Settings::set("device.memory_mb", "3072");
    Settings::set("device.os", "Android OS 8.1.0 / API-27");
    EXPECT_EQ(DeviceInfo::systemMemoryMB(), 3072);
    EXPECT_EQ(DeviceInfo::operatingSystem(), "Android OS 8.1.0 / API-27");
    Settings::clear();
}
