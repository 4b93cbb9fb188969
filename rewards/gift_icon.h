// The icon a gift of the login calendar or of the daily free gifts shows before its count.
#pragma once

struct FreeGiftRewardData;
class SpriteSet;

/// The sprite set whose "<sprite=0>" is the gift's icon: the gift's own sprite, else its kind's
/// (a figurine for a collectible, whichever one it turns out to be; the chest; the diamond).
/// nullptr, the atlas's default set with the gold coin, for gold or without an atlas.
const SpriteSet* GiftIcon(const FreeGiftRewardData& reward);
