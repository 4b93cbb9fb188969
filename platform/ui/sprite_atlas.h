// Every icon the interface shows, painted by code at start into one RGBA texture: the default
// inline sprite set (0 the gold coin, 1 the level icon, 2 … 5 the four rating icons) and one
// sprite, with its own set, per item the game adds (each coin denomination, the key, the chest,
// the diamond, each collectible). An item's set shows the item as "<sprite=0>" and keeps the
// default icons at 1 … 5. Sprites get their place at once and are painted the first time the
// pixels are read; the pixels exist in every mode, and the texture is uploaded when drawn.
//
// One atlas per world (a World service): the game adds its items when its scenes are built;
// adding a name again repaints that sprite in place.
#pragma once

#include "platform/ui/sprite.h"
#include "platform/ui/sprite_art.h"

#include <glm/vec4.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PixelCanvas;
class Texture;

class SpriteAtlas {
public:
    SpriteAtlas();
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    /// The running world's atlas (created, with its default set, on first use), or nullptr.
    static SpriteAtlas* Current();

    /// Pixels of one painted icon (square).
    static constexpr int kSpriteSize = 128;
    /// Names of the default set's first two sprites (the others: "RatingPerfect", "RatingGreat",
    /// "RatingGood", "RatingMiss").
    static constexpr std::string_view kGoldCoin = "GoldCoin";
    static constexpr std::string_view kLevelIcon = "LevelIcon";

    using DrawFn = std::function<void(PixelCanvas& canvas)>;

    /// A shaded coin in `color` (a denomination: "Bronze", "Silver", …), round and plain unless
    /// `marks` give it an edge shape and pips.
    const Sprite* AddCoinSprite(const std::string& name, glm::vec4 color, CoinMarks marks = {});
    /// An item icon of a given shape and colours (see SpriteArt::DrawItem).
    const Sprite* AddItemSprite(const std::string& name, ItemShape shape, glm::vec4 primary,
                                glm::vec4 secondary = SpriteArt::kGold);
    /// An item icon painted by `draw` on a `width` x `height` canvas.
    const Sprite* AddItemSprite(const std::string& name, const DrawFn& draw,
                                int width = kSpriteSize, int height = kSpriteSize);

    /// The sprite of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;
    /// The set of the default icons.
    const SpriteSet* DefaultSet() const { return &defaultSet; }
    /// The set whose sprite 0 is the item; the default set, after one error line, for a name
    /// never added.
    const SpriteSet* SetFor(std::string_view itemName) const;
    int SpriteCount() const { return static_cast<int>(sprites.size()); }

    int Width() const;
    int Height() const;
    /// Straight-alpha RGBA of one atlas pixel (0 … 1; transparent outside).
    glm::vec4 Pixel(int x, int y) const;
    /// The atlas picture (its pixels; its GPU copy in window mode).
    Texture& GetTexture();
    /// The ImGui texture id of the atlas (uploaded first when needed); nullptr headless.
    void* ImGuiTextureId();

private:
    Sprite* Place(const std::string& name, int width, int height);
    /// Paints the sprites added or repainted since the pixels were last read.
    void PaintPending() const;
    void Grow(int minHeight);
    void UpdateUvs();

    std::unique_ptr<Texture> texture;
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::map<std::string, std::unique_ptr<SpriteSet>, std::less<>> itemSets;
    SpriteSet defaultSet;
    struct PendingPaint {
        const Sprite* sprite;
        DrawFn draw;
    };
    mutable std::vector<PendingPaint> pending;
    // Shelf packing: the next free spot, and the height of the current shelf.
    int cursorX = 0;
    int cursorY = 0;
    int shelfHeight = 0;
};
