/*
 * Packs icon rectangles into one texture shelf by shelf and puts off painting them. Adding a
 * sprite finds it a rectangle at once, queues its draw function and creates or updates the set of
 * that name. The accessors that hand out pixels, the texture or its ImGui id run the queue first.
 * The texture may be replaced by a taller one while sprites are added, so texture coordinates are
 * recomputed after each placement. Sprite and set objects keep their address for the atlas's life,
 * so pointers to them can be held.
 */
#include "platform/ui/sprite_atlas.h"

#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/render/texture.h"
#include "platform/ui/pixel_canvas.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
/// Empty pixels around each sprite, so filtering never reaches a neighbour.
constexpr int kPadding = 2;
// Caps the height Grow may reach, three doublings from the start height. One sprite may take at
// most half of it.
constexpr int kMaxSide = 4096;

}  // namespace

// The texture has to exist before the first add, because Place asks it for its height. The order
// of the adds below fixes the icon indices that markup refers to.
SpriteAtlas::SpriteAtlas() : texture(std::make_unique<Texture>(kAtlasWidth, kAtlasStartHeight)) {
    defaultSet.name = "Default";
    defaultSet.sprites.push_back(
        AddItemSprite(std::string(kGoldCoin), ItemShape::Coin, SpriteArt::kGold));
    defaultSet.sprites.push_back(AddItemSprite(std::string(kLevelIcon), ItemShape::Arrow,
                                               SpriteArt::kLevelGreen, SpriteArt::kWhite));
    static constexpr const char* kRatings[] = {"RatingPerfect", "RatingGreat", "RatingGood",
                                               "RatingMiss"};
    for (int rank = 0; rank < 4; ++rank) {
        // The rank is captured by value because the painting runs long after this loop has ended.
        defaultSet.sprites.push_back(AddItemSprite(
            kRatings[rank], [rank](PixelCanvas& canvas) { SpriteArt::DrawRating(canvas, rank); }));
    }
    // The default icons are items too: each one's set is the default set with it at 0.
    for (auto& [name, set] : itemSets) {
        // These sets were copied while the default set was still filling, so they are too short:
        // the level icon's holds one sprite, the first rating's two. The front entry is the item
        // itself and must be saved before the full list overwrites it.
        const Sprite* own = set->sprites.front();
        set->sprites = defaultSet.sprites;
        set->sprites[0] = own;
    }
}

// Defined here because the header only forward-declares Texture, and destroying its unique_ptr
// needs the complete type.
SpriteAtlas::~SpriteAtlas() = default;

SpriteAtlas* SpriteAtlas::Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<SpriteAtlas>() : nullptr;
}

const Sprite* SpriteAtlas::AddCoinSprite(const std::string& name, glm::vec4 color,
                                         CoinMarks marks) {
    return AddItemSprite(name,
                         [=](PixelCanvas& canvas) { SpriteArt::DrawCoin(canvas, color, marks); });
}

const Sprite* SpriteAtlas::AddItemSprite(const std::string& name, ItemShape shape,
                                         glm::vec4 primary, glm::vec4 secondary) {
    return AddItemSprite(
        name, [=](PixelCanvas& canvas) { SpriteArt::DrawItem(canvas, shape, primary, secondary); });
}

const Sprite* SpriteAtlas::AddItemSprite(const std::string& name, const DrawFn& draw, int width,
                                         int height) {
    // With padding of 2 on either side the widest sprite is 1024 - 4 = 1020 pixels, since a sprite
    // cannot span shelves.
    if (width < 1 || height < 1 || width > kAtlasWidth - 2 * kPadding || height > kMaxSide / 2) {
        Log::Error("Sprite {} size {}x{} refused; using {}x{}", name, width, height, kSpriteSize,
                   kSpriteSize);
        width = kSpriteSize;
        height = kSpriteSize;
    }
    Sprite* sprite = nullptr;
    // Only the same name at the same size reuses a rectangle. Another size gets a new one, and the
    // older sprite stays in the list for those who still point to it.
    for (auto& existing : sprites) {
        if (existing->name == name && existing->width == width && existing->height == height) {
            sprite = existing.get();
        }
    }
    if (sprite == nullptr) sprite = Place(name, width, height);
    // A repaint replaces a paint still waiting for this sprite, so each sprite is queued at most
    // once.
    std::erase_if(pending, [sprite](const PendingPaint& p) { return p.sprite == sprite; });
    pending.push_back({sprite, draw});

    auto& set = itemSets[name];
    if (!set) set = std::make_unique<SpriteSet>();
    set->name = name;
    // Entry 0 becomes the item and the rest stay the default icons. The default set is empty only
    // for the very first add, made by the constructor.
    set->sprites = defaultSet.sprites;
    if (set->sprites.empty()) {
        set->sprites.push_back(sprite);
    } else {
        set->sprites[0] = sprite;
    }
    return sprite;
}

Sprite* SpriteAtlas::Place(const std::string& name, int width, int height) {
    const int paddedWidth = width + 2 * kPadding;
    const int paddedHeight = height + 2 * kPadding;
    // A 128 pixel sprite takes 132 with padding, so seven fill a shelf (924) and the eighth starts
    // the next one, below the tallest sprite of this shelf.
    if (cursorX + paddedWidth > kAtlasWidth) {
        cursorX = 0;
        cursorY += shelfHeight;
        shelfHeight = 0;
    }
    // Must come before the cursor is read for the sprite's position, as Grow moves the cursor back
    // to the origin when the atlas is full.
    if (cursorY + paddedHeight > Height()) Grow(cursorY + paddedHeight);

    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    sprite->x = cursorX + kPadding;
    sprite->y = cursorY + kPadding;
    sprite->width = width;
    sprite->height = height;
    cursorX += paddedWidth;
    shelfHeight = std::max(shelfHeight, paddedHeight);
    sprites.push_back(std::move(sprite));
    // Redone for all sprites, since a taller texture changes the v of those placed earlier: y 134
    // is 0.262 of 512 but 0.131 of 1024.
    UpdateUvs();
    return sprites.back().get();
}

// Const so that reading accessors can call it; the queue is mutable for this. An empty queue
// returns early and leaves the texture unmarked.
void SpriteAtlas::PaintPending() const {
    if (pending.empty()) return;
    for (const PendingPaint& paint : pending) {
        const Sprite& sprite = *paint.sprite;
        PixelCanvas canvas(sprite.width, sprite.height);
        paint.draw(canvas);
        for (int y = 0; y < sprite.height; ++y) {
            for (int x = 0; x < sprite.width; ++x) {
                texture->SetPixel(sprite.x + x, sprite.y + y, canvas.Get(x, y));
            }
        }
    }
    pending.clear();
    texture->MarkModified();
}

void SpriteAtlas::Grow(int minHeight) {
    int height = Height();
    // A fourth shelf of 132 pixel rows needs 528, so 512 doubles to 1024.
    while (height < minHeight && height < kMaxSide)
        height *= 2;
    if (height < minHeight) {
        Log::Error("Sprite atlas full at {}x{}; later sprites overlap", kAtlasWidth, Height());
        cursorX = 0;
        cursorY = 0;
        shelfHeight = 0;
        return;
    }
    auto grown = std::make_unique<Texture>(kAtlasWidth, height);
    // One block copy is enough because both textures have the same width, which keeps the rows
    // aligned. Sprites painted before the growth keep their pixels this way.
    std::memcpy(grown->Pixels().data(), texture->Pixels().data(), texture->Pixels().size());
    texture = std::move(grown);
}

void SpriteAtlas::UpdateUvs() {
    const glm::vec2 size(static_cast<float>(Width()), static_cast<float>(Height()));
    for (auto& sprite : sprites) {
        sprite->uvMin =
            glm::vec2(static_cast<float>(sprite->x), static_cast<float>(sprite->y)) / size;
        sprite->uvMax = glm::vec2(static_cast<float>(sprite->x + sprite->width),
                                  static_cast<float>(sprite->y + sprite->height)) /
                        size;
    }
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    // The last one added under the name (a repaint at a new size places a new one).
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        if ((*it)->name == name) return it->get();
    }
    return nullptr;
}

const SpriteSet* SpriteAtlas::SetFor(std::string_view itemName) const {
    // The map's transparent std::less<> lets a string_view be looked up without building a string.
    if (auto it = itemSets.find(itemName); it != itemSets.end()) return it->second.get();
    Log::Error("No sprite set for item {}; using the default set", itemName);
    return &defaultSet;
}

int SpriteAtlas::Width() const {
    return texture->width();
}

int SpriteAtlas::Height() const {
    return texture->height();
}

glm::vec4 SpriteAtlas::Pixel(int x, int y) const {
    PaintPending();
    return texture->GetPixel(x, y);
}

// Grow replaces the Texture object, so fetch this reference again after adding sprites instead of
// keeping it.
Texture& SpriteAtlas::GetTexture() {
    PaintPending();
    return *texture;
}

void* SpriteAtlas::ImGuiTextureId() {
    PaintPending();
    return texture->ImGuiTextureId();
}
