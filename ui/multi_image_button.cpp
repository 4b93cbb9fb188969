/*
 * Takes the picture list from the MultiImageTargetGraphics when the button starts, then fades
 * those pictures together on state changes.
 */
#include "ui/multi_image_button.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"

#include <string>
#include <utility>

void MultiImageTargetGraphics::SetTargetImages(std::vector<Image*> images) {
    targetImages = std::move(images);
    std::string names;
    for (const Image* image : targetImages) {
        if (!names.empty()) names += ", ";
        names += image != nullptr ? image->gameObject()->name : "(none)";
    }
    Log::Info("Added images: {}", names);
}

void MultiImageButton::Start() {
    if (targetGraphics == nullptr) targetGraphics = GetComponent<MultiImageTargetGraphics>();
    // This is a copy: a SetTargetImages call made later does not reach the button.
    if (targetGraphics != nullptr) targetImages = targetGraphics->targetImages;
    // Comes after the copy because the base Start shows the first state, which would tint nothing
    // while the list is empty.
    Button::Start();
}

void MultiImageButton::DoStateTransition(SelectionState state, bool instant) {
    const glm::vec4 tint = colors.For(state);
    for (Image* image : targetImages) {
        if (image != nullptr) image->CrossFadeColor(tint, instant ? 0.0f : colors.fadeDuration);
    }
}
