// Clips what is below an element to its rectangle, for drawing and for the pointer alike: a
// scroll view's viewport, a bar whose shine slides across it.
#pragma once

#include "platform/engine/behaviour.h"

class RectMask : public Component {};
