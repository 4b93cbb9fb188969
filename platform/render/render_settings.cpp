/*
 * Stores the scene's look in static variables. Their initial values and Reset use the same
 * constants, so a fresh start and a reset agree. The sky material is the exception: it starts null
 * and is created by Reset or, on demand, by Skybox.
 */
#include "platform/render/render_settings.h"

namespace {

constexpr glm::vec4 kFogColor{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kFogStartDistance = 0.0f;
constexpr float kFogEndDistance = 300.0f;
constexpr glm::vec4 kAmbientLight{0.36f, 0.36f, 0.42f, 1.0f};
constexpr glm::vec3 kLightDirection{0.3f, -1.0f, 0.45f};
constexpr glm::vec4 kLightColor{1.0f, 0.97f, 0.92f, 1.0f};
constexpr float kLightIntensity = 0.8f;

}  // namespace

std::shared_ptr<Material> RenderSettings::skybox;
bool RenderSettings::fog = false;
glm::vec4 RenderSettings::fogColor = kFogColor;
float RenderSettings::fogStartDistance = kFogStartDistance;
float RenderSettings::fogEndDistance = kFogEndDistance;
glm::vec4 RenderSettings::ambientLight = kAmbientLight;
glm::vec3 RenderSettings::lightDirection = kLightDirection;
glm::vec4 RenderSettings::lightColor = kLightColor;
float RenderSettings::lightIntensity = kLightIntensity;

void RenderSettings::Reset() {
    // Installs a new material instead of editing the old one, so anyone still holding the old
    // pointer keeps the previous sky unchanged.
    skybox = Material::Create(Shader::Sky, "Sky");
    fog = false;
    fogColor = kFogColor;
    fogStartDistance = kFogStartDistance;
    fogEndDistance = kFogEndDistance;
    ambientLight = kAmbientLight;
    lightDirection = kLightDirection;
    lightColor = kLightColor;
    lightIntensity = kLightIntensity;
}

Material& RenderSettings::Skybox() {
    if (!skybox) skybox = Material::Create(Shader::Sky, "Sky");
    return *skybox;
}
