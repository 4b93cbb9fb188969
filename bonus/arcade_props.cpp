/*
 * Makes the drawn parts, camera, overlay, captions and round button of an arcade area. A look
 * holds one material per art style; a piece made from a look is drawn in the current style and
 * registered with the material manager, while a piece made from a bare material is not registered.
 * BuildButton joins pieces, a collider and labels, then fills in the BonusButton that moves the
 * cap.
 */
#include "bonus/arcade_props.h"

#include "bonus/bonus_button.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/window_builder.h"

#include <glm/gtc/constants.hpp>

namespace ArcadeProps {

StyledLook Look(const std::string& name, glm::vec4 color, glm::vec4 glow) {
    StyledLook look{Material::Create(Shader::Standard, name, color),
                    Material::Create(Shader::Flatkit, name + " Flat", color)};
    look.standard->SetColor("_EmissionColor", glow);
    look.flat->SetColor("_EmissionColor", glow);
    return look;
}

// Falls back to the standard material when there is no material manager. The choice is made per
// call, so a renderer given the result does not follow a later style change by itself.
const std::shared_ptr<Material>& StyledLook::Current() const {
    const MaterialManager* materials = MaterialManager::Instance();
    return materials != nullptr && materials->ActiveStyle == MaterialStyle::Flatkit ? flat
                                                                                    : standard;
}

Object* Piece(const std::string& name, Object* parent, std::shared_ptr<Mesh> mesh,
              const StyledLook& look, glm::vec3 localPosition, glm::quat localRotation) {
    Object* piece =
        Piece(name, parent, std::move(mesh), look.Current(), localPosition, localRotation);
    if (MaterialManager* materials = MaterialManager::Instance()) {
        // Pairs the renderer with both materials so that it can be redressed. Each call adds an
        // entry and none is taken out here, so parts built again and again, such as pipes and
        // puffs, go through the overload with a bare material.
        materials->materialTestObjects.push_back(
            {{piece->GetComponent<MeshRenderer>()}, {look.standard}, {look.flat}});
    }
    return piece;
}

Object* Piece(const std::string& name, Object* parent, std::shared_ptr<Mesh> mesh,
              std::shared_ptr<Material> material, glm::vec3 localPosition,
              glm::quat localRotation) {
    Object* piece = Object::Create(name, parent);
    piece->transform().SetLocalPosition(localPosition);
    piece->transform().SetLocalRotation(localRotation);
    piece->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return piece;
}

Camera* AreaCamera(Object* area, glm::vec3 localPosition, glm::vec3 localTarget, float fieldOfView,
                   glm::vec4 background) {
    Object* object = Object::Create(area->name + " Camera", area);
    object->transform().SetLocalPosition(localPosition);
    // The position is set first because the view direction depends on it. Only the area's position
    // is added to localTarget; its turn and scale are not applied.
    object->transform().LookAt(area->transform().Position() + localTarget);
    Camera* camera = object->AddComponent<Camera>();
    camera->fieldOfView = fieldOfView;
    camera->farClipPlane = 200.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    camera->depth = 1.0f;
    return camera;
}

Canvas* AreaOverlay(Object* area) {
    Object* object = Object::Create(area->name + " Overlay", area);
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = -1;
    return canvas;
}

Text* Caption(Object* overlay, const std::string& name, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 position, float fontSize, glm::vec4 color) {
    Text* text = WindowBuilder::Label(overlay, name, anchor, size, position, "", fontSize, color,
                                      TextAlignment::Center, true);
    text->outlineWidth = 4.0f;
    text->outlineColor = {0.1f, 0.07f, 0.2f, 1.0f};
    return text;
}

namespace {

/// A text on a world-space canvas seen through `cam`, at a local place of `parent`.
Text* WorldLabel(const std::string& name, Object* parent, glm::vec3 localPosition, float scale,
                 const std::string& caption, float fontSize, Camera* cam) {
    Object* label = Object::Create(name, parent);
    label->transform().SetLocalPosition(localPosition);
    label->transform().SetLocalScale(glm::vec3(scale));
    Canvas* canvas = label->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->worldCamera = cam;
    // At BuildButton's scale of 0.01 * radius, 200 units come to 2 * radius, the width of the cap.
    RectTransform::Of(label)->sizeDelta = glm::vec2(200.0f, 70.0f);
    Text* text = label->AddComponent<Text>();
    text->text = caption;
    text->fontSize = fontSize;
    text->bold = true;
    text->outlineWidth = 3.0f;
    text->outlineColor = {0.3f, 0.05f, 0.05f, 1.0f};
    // Keeps the label from catching the finger itself: HitsButton rejects fingers that started
    // over the interface.
    text->raycastTarget = false;
    return text;
}

}  // namespace

// Depths run along the root's z, with -z toward the viewer. The base spans 0.1 to 0.9. The cap is
// 0.6 thick: released at -0.45 it spans -0.75 to -0.15, clear of the base; pressed at 0.05 it
// spans -0.25 to 0.35, its face still 0.35 in front of the base.
void BuildButton(BonusButton* behaviour, Object* parent, glm::vec3 localPosition, glm::quat turn,
                 float radius, glm::vec4 color, const std::string& caption,
                 const std::string& keyHint, int layer, Camera* cam) {
    // The root's local z points away from the camera: the cap travels in along it, and sinks
    // into the base only halfway so that it still shows when pressed.
    behaviour->pressed_localY = 0.05f;
    Object* root = Object::Create("Button", parent);
    root->transform().SetLocalPosition(localPosition);
    root->transform().SetLocalRotation(turn);
    // Turns a cylinder's axis from y to -z. In the cap's own space +y then points at the viewer
    // and +z points up, so the labels are moved out by y (0.35 is just beyond the half height of
    // 0.3) and up or down by z.
    const glm::quat facing = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(1, 0, 0));
    Piece("Button Base", root, Mesh::Cylinder(radius * 1.25f, 0.8f),
          Look("Button Base", {0.2f, 0.2f, 0.26f, 1.0f}), {0, 0, 0.5f}, facing);

    // Its face turns to the camera, away from the light: it glows a little to stay bright.
    Object* cap = Piece("Button Cap", root, Mesh::Cylinder(radius, 0.6f),
                        Look("Button Cap", color, color * 0.35f),
                        {0.0f, 0.0f, behaviour->normal_localZ}, facing);
    cap->layer = layer;
    CylinderCollider* collider = cap->AddComponent<CylinderCollider>();
    collider->SetRadius(radius);
    collider->SetHeight(0.6f);

    // The caption on the cap's face, and the key that does the same under it.
    const float scale = 0.01f * radius;
    WorldLabel("Button Label", cap, {0.0f, 0.35f, 0.12f * radius}, scale, caption, 58.0f, cam);
    WorldLabel("Button Key", cap, {0.0f, 0.35f, -0.45f * radius}, scale, keyHint, 26.0f, cam);

    behaviour->button = &cap->transform();
    behaviour->cam = cam;
    // A layer index goes in and a bit mask comes out: layer 8 becomes 256.
    behaviour->buttonLayer = 1 << layer;
    behaviour->targetLocalZ = behaviour->normal_localZ;
}

}  // namespace ArcadeProps
