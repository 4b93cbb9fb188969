// Something on the table that counts taps (the tap-tap runner and its parts); the tap pickup
// finds it on the tapped object.
#pragma once

class Transform;

class ITapTap {
public:
    virtual ~ITapTap() = default;
    /// One tap on `tapped` (the part of the target the finger hit).
    virtual void TapTap(Transform* tapped) = 0;
};
