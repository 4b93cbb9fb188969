/*
 * Builds interface elements in layers: labels and buttons both start from PanelElement, which
 * creates and places the object, and then get their widgets added. A button is a coloured panel
 * with a label as its child.
 */
#include "progression/panel_widgets.h"

#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

Object* PanelElement(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position) {
    Object* object = Object::Create(name, parent);
    RectTransform::Of(object)->SetFixed(anchor, size, position);
    return object;
}

Image* AddPanel(Object* object, glm::vec4 color, float cornerRadius) {
    Image* image = object->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Text* AddLabel(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
               glm::vec2 position, float fontSize, TextAlignment alignment) {
    Object* object = PanelElement(name, parent, anchor, size, position);
    Text* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->autoSize = true;
    text->color = PanelColors::kText;
    // Without this a label on a button would take the pointer itself instead of leaving it to the
    // button beneath.
    text->raycastTarget = false;
    return text;
}

Button* AddButton(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                  glm::vec2 position, glm::vec4 color, const std::string& text, Text** label) {
    Object* object = PanelElement(name, parent, anchor, size, position);
    AddPanel(object, color, 14.0f);
    Button* button = object->AddComponent<Button>();
    // The caption is centred and 12 units smaller than the button, leaving 6 on each side, with a
    // font size from its height: 100 high gives 45.
    Text* caption = AddLabel(object, name + " Label", {0.5f, 0.5f}, size - glm::vec2(12.0f),
                             glm::vec2(0.0f), size.y * 0.45f);
    caption->text = text;
    if (label != nullptr) *label = caption;
    return button;
}
