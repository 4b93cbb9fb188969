/*
 * Checks the names given to layers and the bit masks built from them. The names are shared state,
 * so the fixture resets them when each test ends, even one that failed.
 */
#include "platform/physics/layer_mask.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace {

class LayerMaskTest : public ::testing::Test {
protected:
    ~LayerMaskTest() override { LayerMask::ResetNames(); }
};

TEST_F(LayerMaskTest, NamesMapToLayersAndMasks) {
    LayerMask::SetLayerName(8, "Coin");
    LayerMask::SetLayerName(31, "Looted");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Coin"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "Coin");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // Past the last layer, 31, the answer is an empty name and not an error.
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    // Unknown names add nothing; the top layer is the sign bit.
    EXPECT_EQ(LayerMask::GetMask("Coin", "Nothing"), 1 << 8);
    // Layer 0 sets bit 0 and layer 31 sets bit 31, giving 0x80000001, which is negative as an int.
    EXPECT_EQ(LayerMask::GetMask("Default", "Looted"), static_cast<int>(0x80000001u));
    const LayerMask mask = LayerMask::GetMask("Coin", "Looted");
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_FALSE(mask.Contains(0));
    // NameToLayer gives -1 for an unknown name, so that value can be passed on here and is simply
    // in no mask.
    EXPECT_FALSE(mask.Contains(-1));
}

TEST_F(LayerMaskTest, ABadNameOrIndexIsRefusedWithOneLine) {
    Log::SetMuted(true);
    LogCapture log;
    LayerMask::SetLayerName(8, "Coin");
    LayerMask::SetLayerName(9, "Coin");
    LayerMask::SetLayerName(32, "Far");
    // One for the name already held by layer 8 and one for index 32.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Coin"), 8);
    EXPECT_EQ(LayerMask::LayerToName(9), "");
    EXPECT_EQ(LayerMask::NameToLayer("Far"), -1);
    // Renaming a layer frees its old name.
    LayerMask::SetLayerName(8, "Gem");
    EXPECT_EQ(LayerMask::NameToLayer("Coin"), -1);
    Log::SetMuted(false);
}

}  // namespace
