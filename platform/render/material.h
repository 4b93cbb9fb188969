// How a surface looks: a shader and its named properties. The game has two art styles: Standard
// (lit: ambient, one directional light and a specular highlight) and Flatkit (cel-shaded: hard
// light bands and a rim light). Renderers share materials (one colour change recolours every
// renderer holding it) or own a copy (MeshRenderer::material()).
//
// Properties by shader (defaults in brackets; any other name may be set and read back):
//   every shader  "_Color" (white): the base colour, alpha included
//   Standard      "_Glossiness" (0.4): highlight strength, 0 … 1
//                 "_Shininess" (32): highlight tightness (Phong exponent)
//                 "_EmissionColor" (black): added unlit
//   Flatkit       "_ColorDim" (0.78, 0.76, 0.86): tint of the middle band, multiplied into _Color
//                 "_ColorDark" (0.5, 0.48, 0.62): tint of the shadow band, multiplied into _Color
//                 "_Bands" (3): 1 (flat, unlit), 2 or 3 light bands
//                 "_RimColor" (white, alpha 0.35 = strength), "_RimSize" (0.3): the rim light
//                 "_EmissionColor" (black)
//   Unlit         "_Color" only (also what trails and particles use)
//   Sky           "_SkyColor1" (top), "_SkyColor2" (horizon), "_SkyColor3" (bottom), and
//                 "_Exponent1" (1.5) / "_Exponent2" (1.2): how fast the top and the bottom colour
//                 take over from the horizon
// Colours are RGBA in 0 … 1.
#pragma once

#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

enum class Shader {
    Standard,
    Flatkit,
    Unlit,
    Sky,
};

class Material {
public:
    std::string name;
    /// Drawn after the opaque surfaces, blended by alpha, without writing depth.
    bool transparent = false;

    explicit Material(Shader shader = Shader::Standard, std::string name = {});
    static std::shared_ptr<Material> Create(Shader shader, std::string name = {});
    /// A new material of one colour (its "_Color").
    static std::shared_ptr<Material> Create(Shader shader, std::string name, glm::vec4 color);
    /// A copy with the same shader and properties, named name + " (Instance)".
    std::shared_ptr<Material> Clone() const;

    Shader shader() const { return shader_; }
    /// Switches shader; the properties set so far stay, the new shader's defaults fill the rest.
    void SetShader(Shader shader);

    /// Sets a colour property. A non-finite component is refused with an error line.
    void SetColor(std::string_view property, glm::vec4 color);
    /// The colour property, or black after an error line when the material has none.
    glm::vec4 GetColor(std::string_view property) const;
    /// Sets a number property. A non-finite value is refused with an error line.
    void SetFloat(std::string_view property, float value);
    /// The number property, or 0 after an error line when the material has none.
    float GetFloat(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    bool HasFloat(std::string_view property) const;

    /// "_Color".
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(glm::vec4 color) { SetColor("_Color", color); }

    const std::map<std::string, glm::vec4, std::less<>>& Colors() const { return colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats; }

private:
    void AddDefaults();

    Shader shader_;
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
};
