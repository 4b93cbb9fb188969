/*
 * Checks the pictures in the shared sprite atlas by reading their pixels back, and the distance
 * functions in Sdf by points with known distances. Measure and Difference reduce sprites to
 * numbers, so the tests can ask for a plausible, distinct picture without storing reference
 * images. The tests also rely on sprite pointers staying valid while sprites are added, repainted
 * or moved into a taller atlas.
 */
#include "platform/ui/sprite_atlas.h"
#include "platform/log/log.h"
#include "platform/ui/pixel_canvas.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using SpriteAtlasTest = WorldFixture;

// How many pixels of a sprite are opaque, and the average colour of those pixels alone.
struct Coverage {
    int opaque = 0;
    glm::vec3 meanColor{0.0f};
};

Coverage Measure(const SpriteAtlas& atlas, const Sprite& sprite) {
    Coverage c;
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            // Sprite coordinates are relative, so the sprite's own corner is added to reach atlas
            // pixels.
            const glm::vec4 p = atlas.Pixel(sprite.x + x, sprite.y + y);
            // Pixels at half alpha or less are left out, so faint edges do not tint the mean.
            if (p.a > 0.5f) {
                ++c.opaque;
                c.meanColor += glm::vec3(p);
            }
        }
    }
    // An empty sprite keeps a black mean instead of dividing by zero.
    if (c.opaque > 0) c.meanColor /= static_cast<float>(c.opaque);
    return c;
}

/// Sum of absolute differences of two sprites' pixels, per pixel.
float Difference(const SpriteAtlas& atlas, const Sprite& a, const Sprite& b) {
    float sum = 0.0f;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Both sprites are walked over a's size, so b must be at least as large. Alpha counts
            // too, so two shapes of one colour still differ.
            const glm::vec4 d = atlas.Pixel(a.x + x, a.y + y) - atlas.Pixel(b.x + x, b.y + y);
            sum += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) + std::abs(d.a);
        }
    }
    return sum / static_cast<float>(a.width * a.height);
}

TEST_F(SpriteAtlasTest, EveryIconIsDrawnDistinctAndApart) {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    ASSERT_NE(atlas, nullptr);
    const SpriteSet* defaults = atlas->DefaultSet();
    ASSERT_EQ(defaults->Count(), 6);
    EXPECT_EQ(defaults->Get(0), atlas->Find(SpriteAtlas::kGoldCoin));
    EXPECT_EQ(defaults->Get(1), atlas->Find(SpriteAtlas::kLevelIcon));
    // Six sprites have indexes 0 to 5; one past the end gives null.
    EXPECT_EQ(defaults->Get(6), nullptr);

    std::vector<const Sprite*> all(defaults->sprites.begin(), defaults->sprites.end());
    all.push_back(atlas->AddCoinSprite("Bronze", {0.8f, 0.5f, 0.25f, 1.0f}));
    all.push_back(atlas->AddCoinSprite("Silver", SpriteArt::kSilver));
    for (ItemShape shape : {ItemShape::Key, ItemShape::Chest, ItemShape::Diamond, ItemShape::Star,
                            ItemShape::Arrow, ItemShape::Heart, ItemShape::Crown, ItemShape::Orb}) {
        // The number keeps the names unique. A repeated name would repaint the earlier sprite, and
        // the list would then hold the same one twice.
        all.push_back(atlas->AddItemSprite("item" + std::to_string(static_cast<int>(shape)), shape,
                                           {0.9f, 0.3f, 0.4f, 1.0f}));
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const Sprite& s = *all[i];
        const Coverage c = Measure(*atlas, s);
        // A real picture: a good part of the square, not all of it (the corners stay clear).
        EXPECT_GT(c.opaque, s.width * s.height / 6) << s.name;
        EXPECT_LT(c.opaque, s.width * s.height * 9 / 10) << s.name;
        EXPECT_EQ(atlas->Pixel(s.x, s.y).a, 0.0f) << s.name;
        EXPECT_GT(s.uvMax.x, s.uvMin.x);
        // Compares with earlier sprites only, so each pair is checked once: 16 sprites make 120
        // pairs.
        for (size_t j = 0; j < i; ++j) {
            const Sprite& o = *all[j];
            // Two rectangles are apart if one ends before the other begins on either axis. Sharing
            // a border is allowed.
            const bool apart = s.x >= o.x + o.width || o.x >= s.x + s.width ||
                               s.y >= o.y + o.height || o.y >= s.y + s.height;
            EXPECT_TRUE(apart) << s.name << " overlaps " << o.name;
            EXPECT_GT(Difference(*atlas, s, o), 0.02f) << s.name << " looks like " << o.name;
        }
    }
    // Coins take their denomination's colour.
    const Coverage bronze = Measure(*atlas, *atlas->Find("Bronze"));
    const Coverage silver = Measure(*atlas, *atlas->Find("Silver"));
    // Only the balance of red and blue is tested, with wide margins, since the drawing need not
    // keep the exact input colour.
    EXPECT_GT(bronze.meanColor.r - bronze.meanColor.b, 0.2f);
    EXPECT_LT(std::abs(silver.meanColor.r - silver.meanColor.b), 0.15f);
}

TEST_F(SpriteAtlasTest, EachItemHasASetWithItselfFirst) {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    const Sprite* key = atlas->AddItemSprite("Key", ItemShape::Key, SpriteArt::kGold);
    const SpriteSet* set = atlas->SetFor("Key");
    ASSERT_EQ(set->Count(), atlas->DefaultSet()->Count());
    // The item takes slot 0, so `<sprite=0>` in a text using this set shows the item; the slot
    // checked next still holds the default icon.
    EXPECT_EQ(set->Get(0), key);
    EXPECT_EQ(set->Get(2), atlas->DefaultSet()->Get(2));

    // Muting keeps the expected error out of the output, while LogCapture still sees it. The
    // switch is static, so it is turned back before the test ends.
    Log::SetMuted(true);
    LogCapture log;
    EXPECT_EQ(atlas->SetFor("Nothing"), atlas->DefaultSet());
    EXPECT_TRUE(log.HasError("No sprite set for item Nothing"));
    Log::SetMuted(false);
}

TEST_F(SpriteAtlasTest, AddingANameAgainRepaintsItInPlace) {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    const Sprite* first = atlas->AddCoinSprite("Gold", SpriteArt::kGold);
    // Counted after the first add, so a second slot for the same name would show.
    const int count = atlas->SpriteCount();
    const Sprite* again = atlas->AddCoinSprite("Gold", {0.2f, 0.4f, 1.0f, 1.0f});
    EXPECT_EQ(again, first);
    EXPECT_EQ(atlas->SpriteCount(), count);
    const Coverage blue = Measure(*atlas, *again);
    EXPECT_GT(blue.meanColor.b, blue.meanColor.r);
}

TEST_F(SpriteAtlasTest, AFullAtlasGrowsAndKeepsItsPictures) {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    const int height = atlas->Height();
    const Sprite* coin = atlas->Find(SpriteAtlas::kGoldCoin);
    const glm::vec4 middle = atlas->Pixel(coin->x + 64, coin->y + 64);
    // Forty new names need forty slots, enough to outgrow the starting height.
    for (int i = 0; i < 40; ++i)
        atlas->AddItemSprite("filler" + std::to_string(i), ItemShape::Orb, SpriteArt::kDiamond);
    EXPECT_GT(atlas->Height(), height);
    // Exact equality: growing must carry the old pixels over unchanged.
    EXPECT_EQ(atlas->Pixel(coin->x + 64, coin->y + 64), middle);
    // Growing changes what a texture coordinate means, so the coin's must be worked out again from
    // the new height. It is read through the pointer taken before the growth.
    EXPECT_FLOAT_EQ(coin->uvMax.y, static_cast<float>(coin->y + coin->height) /
                                       static_cast<float>(atlas->Height()));
}

TEST(SdfTest, ShapesAreNegativeInsideAndZeroOnTheEdge) {
    EXPECT_FLOAT_EQ(Sdf::Circle({0.5f, 0.0f}, {0.0f, 0.0f}, 0.5f), 0.0f);
    EXPECT_LT(Sdf::Box({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.2f}, 0.05f), 0.0f);
    // 0.7 is 0.2 beyond the half width of 0.5.
    EXPECT_NEAR(Sdf::Box({0.7f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.2f}), 0.2f, 1e-6f);
    const glm::vec2 triangle[] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}};
    EXPECT_LT(Sdf::Polygon({0.0f, 0.0f}, triangle), 0.0f);
    // The point is 0.5 below the bottom edge at y = -1.
    EXPECT_NEAR(Sdf::Polygon({0.0f, -1.5f}, triangle), 0.5f, 1e-6f);
    EXPECT_LT(Sdf::Star({0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f, 0.4f), 0.0f);
    // 0.9 from the centre is within the outer radius of 1 yet outside the star: the point lies in
    // a notch between two tips.
    EXPECT_GT(Sdf::Star({0.0f, -0.9f}, {0.0f, 0.0f}, 1.0f, 0.4f), 0.0f);
}

}  // namespace
