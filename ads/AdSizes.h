#pragma once

// Banner sizes the ad manager asks for: the Orla kit's standard banner and its full-width one.
enum class AdSizes : int { Banner = 0, SmartBanner = 1 };
