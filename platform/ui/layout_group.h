// Lines up an element's children one after another: the rows of the upgrade list, the cards of
// a shop, the entries of the map. Each child keeps its own length along the line; across it a
// child either fills the group or sits at an alignment. With fitContent the group's own length
// follows its children, which is what a scroll view's content needs.
//
// The group drives its children's anchors, pivot and anchoredPosition (and its own sizeDelta
// along the line when fitting): it rewrites them every time the layout is computed.
#pragma once

#include "platform/engine/behaviour.h"

enum class LayoutAxis { Vertical, Horizontal };

/// Space kept inside a group's edges, in canvas units.
struct UiPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    /// Vertical runs from the top down, horizontal from the left to the right.
    LayoutAxis axis = LayoutAxis::Vertical;
    /// Canvas units between neighbouring children.
    float spacing = 0.0f;
    UiPadding padding;
    /// Children fill the group across the line (their width in a vertical list).
    bool stretchAcross = true;
    /// Across the line when not stretching: 0 left (or bottom), 0.5 the middle, 1 right (or top).
    float crossAlignment = 0.5f;
    /// The group's sizeDelta along the line becomes the children's total length with spacing
    /// and padding (meant for a group whose anchors meet on that axis).
    bool fitContent = false;

    /// Places the active children (and fits the group). The layout calls this before it lays
    /// out the group; call it directly to read positions right after adding children.
    void Apply();
    /// The children's total length along the line with spacing and padding, in canvas units.
    float ContentLength() const;
};
