#pragma once

// The short pop vibration: one 50 ms buzz at the device's default strength.
namespace PopVibration {
void Vibrate();
}
