// A button made of several pictures (a frame, an icon, a glow) that all tint together with its
// state, where a plain button tints only its one target graphic: pressed, the whole button
// darkens; disabled, all of it greys out. The pictures are listed on a MultiImageTargetGraphics
// next to it.
#pragma once

#include "platform/ui/button.h"

#include <vector>

class Image;

/// The pictures a MultiImageButton tints.
class MultiImageTargetGraphics : public Component {
public:
    std::vector<Image*> targetImages;

    /// Replaces the list, with the log line "Added images: " and the pictures' names.
    void SetTargetImages(std::vector<Image*> images);
};

class MultiImageButton : public Button {
public:
    /// Where the pictures are listed (the one on this object when unset).
    MultiImageTargetGraphics* targetGraphics = nullptr;
    /// The pictures tinted, taken from targetGraphics on the first frame.
    std::vector<Image*> targetImages;

    /// Takes the pictures and shows the state at once (disabled, or normal).
    void Start() override;

protected:
    /// Every picture fades to the state's colour (at once when `instant`).
    void DoStateTransition(SelectionState state, bool instant) override;
};
