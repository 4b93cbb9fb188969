// A picture in the interface's sprite atlas (a coin, a key, a star) and the numbered sets texts
// take their inline "<sprite=N>" icons from.
#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <vector>

struct Sprite {
    std::string name;
    /// The pixel rectangle in the atlas (rows from the top).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// Texture coordinates of the rectangle's top-left and bottom-right corners.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};

    /// Width / height (1 for an empty sprite).
    float Aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

/// The icons a text can show by number: "<sprite=0>" is the first.
class SpriteSet {
public:
    std::string name;
    std::vector<const Sprite*> sprites;

    int Count() const { return static_cast<int>(sprites.size()); }
    /// The sprite at `index`, or nullptr outside 0 … Count() - 1.
    const Sprite* Get(int index) const {
        return index >= 0 && index < Count() ? sprites[static_cast<size_t>(index)] : nullptr;
    }
};
