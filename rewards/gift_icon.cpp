/*
 * Resolves a gift to a sprite name, its own first and its kind's otherwise, and asks the current
 * atlas for the matching set.
 */
#include "rewards/gift_icon.h"

#include "goals/figurine.h"
#include "monetisation/free_gift_reward_data.h"
#include "platform/ui/sprite_atlas.h"

#include <string>

namespace {

std::string KindIcon(FreeGiftRewardKind kind) {
    switch (kind) {
        case FreeGiftRewardKind::Coin:
            return {};
        case FreeGiftRewardKind::Collectible:
            return Figurine::SpriteName(0);
        case FreeGiftRewardKind::SpecialChest:
            return "icon_special_chest";
        case FreeGiftRewardKind::Diamond:
            return "icon_diamond";
    }
    // Reached when the value matches none of the cases; the empty name then counts as no icon, as
    // for coins.
    return {};
}

}  // namespace

const SpriteSet* GiftIcon(const FreeGiftRewardData& reward) {
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    const std::string icon =
        reward.spriteAsset.empty() ? KindIcon(reward.kind) : reward.spriteAsset;
    // A coin gift without a sprite of its own ends here through its empty name.
    if (atlas == nullptr || icon.empty()) return nullptr;
    // The figurines are painted the first time something shows one.
    if (reward.kind == FreeGiftRewardKind::Collectible && atlas->Find(icon) == nullptr)
        Figurine::RegisterPictures();
    return atlas->SetFor(icon);
}
