// Pieces the arcade bonus levels build their play areas from: coloured parts, the area's own
// camera and overlay, and the big round button a finger or the space bar presses.
#pragma once

#include "core/material_manager.h"
#include "platform/render/material.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

class BonusButton;
class Camera;
class Canvas;
class Mesh;
class Object;
class Text;

namespace ArcadeProps {

/// A lit surface in both art styles: lit (standard) and cel-shaded (flat); `glow` is added
/// unlit in both (for faces turned away from the light).
struct StyledLook {
    std::shared_ptr<Material> standard;
    std::shared_ptr<Material> flat;

    /// The material of the style the game is dressed in now.
    const std::shared_ptr<Material>& Current() const;
};
StyledLook Look(const std::string& name, glm::vec4 color, glm::vec4 glow = glm::vec4(0.0f));
/// A drawn part in the game's art style: the material manager dresses it with the rest.
/// A drawn part under `parent` at a local place.
Object* Piece(const std::string& name, Object* parent, std::shared_ptr<Mesh> mesh,
              const StyledLook& look, glm::vec3 localPosition,
              glm::quat localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
/// A drawn part in one material (unlit parts, parts made while the game runs).
Object* Piece(const std::string& name, Object* parent, std::shared_ptr<Mesh> mesh,
              std::shared_ptr<Material> material, glm::vec3 localPosition,
              glm::quat localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
/// The camera of a play area: drawn over the main camera (it only sees what is shown).
Camera* AreaCamera(Object* area, glm::vec3 localPosition, glm::vec3 localTarget, float fieldOfView,
                   glm::vec4 background);
/// A screen overlay that comes and goes with the area, drawn under the game's windows.
Canvas* AreaOverlay(Object* area);
/// A big outlined caption on an overlay (canvas units of the 720x1280 layout, y up).
Text* Caption(Object* overlay, const std::string& name, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 position, float fontSize, glm::vec4 color);
/// The round button at a local place of `parent`: a base and a cap of `radius` with `caption`
/// on it and `keyHint` (the key that presses it too) under that. Unturned, the cap faces -z (a
/// camera looking along +z); `turn` turns the whole button. The cap is on `layer` and travels
/// in along the turned z when pressed; `behaviour` gets the cap, the camera and the layer.
void BuildButton(BonusButton* behaviour, Object* parent, glm::vec3 localPosition, glm::quat turn,
                 float radius, glm::vec4 color, const std::string& caption,
                 const std::string& keyHint, int layer, Camera* cam);

}  // namespace ArcadeProps
