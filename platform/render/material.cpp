/*
 * Stores a surface's look as a shader plus two maps from property name to value, one for colours
 * and one for numbers. Construction and SetShader both go through AddDefaults, which fills in the
 * shader's missing properties from the tables below and leaves present ones alone. The setters
 * refuse non-finite values, so bad numbers do not reach the maps through them, and the getters log
 * an error and fall back when a name is unknown.
 */
#include "platform/render/material.h"

#include "platform/log/log.h"

#include <cmath>

namespace {

struct ColorDefault {
    const char* name;
    glm::vec4 value;
};
struct FloatDefault {
    const char* name;
    float value;
};

constexpr glm::vec4 kWhite{1.0f};
// Black but opaque: alpha stays 1, also when GetColor returns this for an unknown property.
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// A property listed here exists from construction on, so reading it logs no error.
constexpr ColorDefault kStandardColors[] = {{"_Color", kWhite}, {"_EmissionColor", kBlack}};
constexpr FloatDefault kStandardFloats[] = {{"_Glossiness", 0.4f}, {"_Shininess", 32.0f}};
constexpr ColorDefault kFlatkitColors[] = {{"_Color", kWhite},
                                           {"_ColorDim", {0.78f, 0.76f, 0.86f, 1.0f}},
                                           {"_ColorDark", {0.5f, 0.48f, 0.62f, 1.0f}},
                                           {"_RimColor", {1.0f, 1.0f, 1.0f, 0.35f}},
                                           {"_EmissionColor", kBlack}};
constexpr FloatDefault kFlatkitFloats[] = {{"_Bands", 3.0f}, {"_RimSize", 0.3f}};
constexpr ColorDefault kUnlitColors[] = {{"_Color", kWhite}};
constexpr ColorDefault kSkyColors[] = {{"_Color", kWhite},
                                       {"_SkyColor1", {0.36f, 0.62f, 0.95f, 1.0f}},
                                       {"_SkyColor2", {0.82f, 0.9f, 0.98f, 1.0f}},
                                       {"_SkyColor3", {0.62f, 0.66f, 0.72f, 1.0f}}};
constexpr FloatDefault kSkyFloats[] = {{"_Exponent1", 1.5f}, {"_Exponent2", 1.2f}};

bool Finite(glm::vec4 c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

Material::Material(Shader shader, std::string materialName)
    : name(std::move(materialName)), shader_(shader) {
    AddDefaults();
}

std::shared_ptr<Material> Material::Create(Shader shader, std::string name) {
    return std::make_shared<Material>(shader, std::move(name));
}

std::shared_ptr<Material> Material::Create(Shader shader, std::string name, glm::vec4 color) {
    std::shared_ptr<Material> material = Create(shader, std::move(name));
    // Runs after the defaults are in, so it replaces the white "_Color"; a non-finite colour is
    // refused and leaves white.
    material->SetColor(color);
    return material;
}

std::shared_ptr<Material> Material::Clone() const {
    // Copies both maps and the transparent flag too, so later changes to the copy do not touch the
    // shared original. Cloning a clone adds the suffix a second time.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

void Material::SetShader(Shader shader) {
    shader_ = shader;
    // Nothing is removed. Going from Standard to Flatkit keeps "_Glossiness" and the current
    // "_Color", and adds "_Bands" at 3 and the other missing Flatkit entries.
    AddDefaults();
}

void Material::AddDefaults() {
    // Generic lambdas, because the tables are arrays of different lengths and so of different
    // types. try_emplace does nothing when the key exists, which is what protects values already
    // set.
    auto addColors = [this](const auto& list) {
        for (const ColorDefault& d : list)
            colors.try_emplace(d.name, d.value);
    };
    auto addFloats = [this](const auto& list) {
        for (const FloatDefault& d : list)
            floats.try_emplace(d.name, d.value);
    };
    switch (shader_) {
        case Shader::Standard:
            addColors(kStandardColors);
            addFloats(kStandardFloats);
            break;
        case Shader::Flatkit:
            addColors(kFlatkitColors);
            addFloats(kFlatkitFloats);
            break;
        case Shader::Unlit:
            addColors(kUnlitColors);
            break;
        case Shader::Sky:
            addColors(kSkyColors);
            addFloats(kSkyFloats);
            break;
    }
}

void Material::SetColor(std::string_view property, glm::vec4 color) {
    // Refusing leaves the previous value in place, or the property absent if it was never set.
    if (!Finite(color)) {
        Log::Error("Material {}: colour {} refused (not a number)", name, property);
        return;
    }
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string; only a new property pays for one.
    auto found = colors.find(property);
    if (found != colors.end()) {
        found->second = color;
    } else {
        colors.emplace(std::string(property), color);
    }
}

glm::vec4 Material::GetColor(std::string_view property) const {
    auto found = colors.find(property);
    if (found != colors.end()) return found->second;
    // A failed read does not add the property, so the error line repeats on each call until it is
    // set.
    Log::Error("Material {} has no colour {}", name, property);
    return kBlack;
}

void Material::SetFloat(std::string_view property, float value) {
    // Catches infinities as well as NaN, despite the wording of the message.
    if (!std::isfinite(value)) {
        Log::Error("Material {}: number {} refused (not a number)", name, property);
        return;
    }
    auto found = floats.find(property);
    if (found != floats.end()) {
        found->second = value;
    } else {
        floats.emplace(std::string(property), value);
    }
}

float Material::GetFloat(std::string_view property) const {
    auto found = floats.find(property);
    if (found != floats.end()) return found->second;
    Log::Error("Material {} has no number {}", name, property);
    return 0.0f;
}

bool Material::HasColor(std::string_view property) const {
    // Colours and numbers are separate maps, so one name can exist in both, and this looks at
    // colours alone. It logs nothing, which makes it the way to probe for an optional property.
    return colors.find(property) != colors.end();
}

bool Material::HasFloat(std::string_view property) const {
    return floats.find(property) != floats.end();
}
