// Phone or tablet, told by the shape of the screen: the table walls are laid out for each.
#pragma once
#include "platform/engine/world_value.h"

enum class DeviceType { Phone, Tablet, None };

class DeviceRecognizer {
public:
    /// None until first asked; then the answer for the rest of the run.
    static inline WorldValue<DeviceType> deviceType{DeviceType::None};
    /// How far from 3:4 (width / height) a screen may be and still count as a tablet.
    static constexpr float _aspectCheckError = 0.051f;

    /// Tablet when the main camera's aspect is within _aspectCheckError of 0.75, else Phone;
    /// worked out on the first call only.
    static DeviceType GetDeviceType();
};
