// Small builders for the plain panels of the map and the companions window: an element at a
// fixed place, a coloured panel, a label and a labelled button, all from the interface widgets.
#pragma once

#include "platform/ui/text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

class Button;
class Image;
class Object;

struct PanelColors {
    static constexpr glm::vec4 kWindow{0.12f, 0.14f, 0.22f, 0.96f};
    static constexpr glm::vec4 kRow{0.2f, 0.23f, 0.34f, 1.0f};
    static constexpr glm::vec4 kBuy{0.25f, 0.7f, 0.3f, 1.0f};
    static constexpr glm::vec4 kFree{0.95f, 0.65f, 0.15f, 1.0f};
    static constexpr glm::vec4 kClose{0.75f, 0.25f, 0.25f, 1.0f};
    static constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
};

/// An element of `size` (canvas units) at `position` from the `anchor` point of its parent
/// (pivot at the anchor).
Object* PanelElement(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position = glm::vec2(0.0f));
/// A rounded panel of one colour on `object`.
Image* AddPanel(Object* object, glm::vec4 color, float cornerRadius = 16.0f);
/// A label that does not catch the pointer.
Text* AddLabel(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
               glm::vec2 position, float fontSize, TextAlignment alignment = TextAlignment::Center);
/// A coloured button with a centred label (returned through `label` when asked).
Button* AddButton(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                  glm::vec2 position, glm::vec4 color, const std::string& text,
                  Text** label = nullptr);
