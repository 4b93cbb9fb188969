// The look of the scene around the objects: the sky behind everything, the linear fog, the
// ambient light and the one directional light. Each scene sets them when it is built (a world's
// skin sets the sky colours and the fog colour); Reset returns to the defaults.
#pragma once

#include "platform/render/material.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

class RenderSettings {
public:
    /// The sky drawn behind cameras that clear to the sky: a Sky material ("_SkyColor1" top,
    /// "_SkyColor2" horizon, "_SkyColor3" bottom). Never null after Reset.
    static std::shared_ptr<Material> skybox;

    /// Linear fog on lit and unlit surfaces (not on the sky): none before `fogStartDistance`,
    /// full `fogColor` from `fogEndDistance` on (world units from the camera, along its view).
    /// Defaults: off, mid grey, 0 to 300.
    static bool fog;
    static glm::vec4 fogColor;
    static float fogStartDistance;
    static float fogEndDistance;

    /// Light every Standard surface gets from all around (RGB).
    static glm::vec4 ambientLight;
    /// The direction the light travels (from above, slightly from behind the table's front),
    /// world space; need not be unit length.
    static glm::vec3 lightDirection;
    /// Colour and strength of the light on Standard surfaces (Flatkit bands only follow its
    /// direction).
    static glm::vec4 lightColor;
    static float lightIntensity;

    /// Every setting back to its default, with a new default sky material.
    static void Reset();
    /// The sky material, made on first use when Reset was never called.
    static Material& Skybox();
};
