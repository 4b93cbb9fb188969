/*
 * Sorts the screen into tablet or phone by its aspect and keeps the first answer.
 */
#include "core/device_recognizer.h"

#include "platform/render/camera.h"
#include "platform/render/screen.h"

#include <cmath>

DeviceType DeviceRecognizer::GetDeviceType() {
    if (deviceType != DeviceType::None) return deviceType;
    const Camera* camera = Camera::Main();
    const float aspect = camera != nullptr ? camera->aspect() : Screen::aspect();
    // Aspects between about 0.699 and 0.801 count as tablet; 9:16 (0.5625) is a phone.
    deviceType =
        std::fabs(aspect - 0.75f) < _aspectCheckError ? DeviceType::Tablet : DeviceType::Phone;
    return deviceType;
}
