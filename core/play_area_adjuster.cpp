/*
 * Switches between the two wall sets once, on waking, by whether the device is a tablet; any other
 * type gets the phone set.
 */
#include "core/play_area_adjuster.h"

#include "core/device_recognizer.h"
#include "platform/engine/object.h"

void PlayAreaAdjuster::Awake() {
    const bool tablet = DeviceRecognizer::GetDeviceType() == DeviceType::Tablet;
    if (phoneColliders != nullptr) phoneColliders->SetActive(!tablet);
    if (tabletColliders != nullptr) tabletColliders->SetActive(tablet);
}
