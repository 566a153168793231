/*
 * Passes a fixed duration of 50 to the platform's vibration service.
 */
#include "shell/PopVibration.h"

#include "platform/services/Vibration.h"

namespace PopVibration {
void Vibrate() { engine::Vibration::vibrate(50); }
}  // namespace PopVibration
