// The camera of a bonus play area. While its area shows it stands in for the table's camera:
// the table's camera is switched off (so the table is not drawn behind the area for nothing,
// and Camera::Main, finger rays and world labels go through this one), and so are the parts of
// the main screen that belong to the table (its menu buttons), and the area's own screen shows
// instead; all come back when the area closes.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"
#include "platform/render/camera.h"

#include <vector>

class AreaCamera : public Behaviour {
public:
    /// The camera this one covers (the table's).
    Camera* coveredCamera = nullptr;
    /// Main-screen parts hidden while the area shows.
    std::vector<Object*> coveredParts;
    /// The area's own screen on the overlay, shown only while the area shows.
    Object* areaScreen = nullptr;

    void OnEnable() override {
        if (coveredCamera != nullptr) coveredCamera->enabled = false;
        if (areaScreen != nullptr) areaScreen->SetActive(true);
        hidden.clear();
        for (Object* part : coveredParts) {
            if (part == nullptr || !part->ActiveSelf()) continue;
            part->SetActive(false);
            hidden.push_back(part);
        }
    }
    void OnDisable() override {
        if (coveredCamera != nullptr) coveredCamera->enabled = true;
        if (areaScreen != nullptr) areaScreen->SetActive(false);
        for (Object* part : hidden) {
            if (!part->IsDestroyed()) part->SetActive(true);
        }
        hidden.clear();
    }

private:
    /// The parts this camera hid (those already hidden stay as they were).
    std::vector<Object*> hidden;
};
