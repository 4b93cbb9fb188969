// Draws the laid-out interface with Dear ImGui draw lists: panels as rounded rectangles,
// sprites from the atlas (plain, cut by a fill, or swept round), texts with the loaded DejaVu
// fonts, their inline icons, outlines, shadows and gradients. Window mode only: it needs a
// current ImGui frame.
#pragma once

#include <vector>

struct UiDrawItem;

class UiRenderer {
public:
    /// Draws the items, in order, into ImGui's background draw list (under ImGui's own windows
    /// such as dialogs, over the 3D scene). Does nothing without an ImGui frame.
    static void Draw(const std::vector<UiDrawItem>& items);
};
