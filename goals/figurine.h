// The look of a figurine, from its shapes in the collection data: the 3D figure that drops on
// the table, and the flat front view painted into the sprite atlas for the collection window.
#pragma once

#include <string>

class Object;
class PixelCanvas;
struct CollectibleKind;

class Figurine {
public:
    /// The atlas name of a kind's picture.
    static std::string SpriteName(int id);
    /// Builds the figure's shapes under `root`, standing on the root's origin.
    static void Build(Object* root, const CollectibleKind& kind);
    /// Paints the figure seen from the front, fitted into the canvas with an outline.
    static void Paint(PixelCanvas& canvas, const CollectibleKind& kind);
    /// Paints every kind of the game's collection into the current atlas (once).
    static void RegisterPictures();
};
