/*
 * Fills the two texts of one exchange line from a pair of coins, skipping a null text and leaving
 * the sprite sets alone when there is no current atlas.
 */
#include "core/coin_xchange_display.h"

#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"

#include <fmt/format.h>

void CoinXChangeDisplay::InitializeUI(const CoinData& left, const CoinData& right) {
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    if (leftText != nullptr) {
        if (atlas != nullptr) leftText->spriteSet = atlas->SetFor(left.SpriteAsset);
        // Raw values 1 and 10 give a count of 10; a fractional ratio is rounded to a whole number.
        leftText->text =
            fmt::format("{:.0f} x <sprite=0> =", (right.rawValue / left.rawValue).ToDouble());
    }
    if (rightText != nullptr) {
        if (atlas != nullptr) rightText->spriteSet = atlas->SetFor(right.SpriteAsset);
        rightText->text = "1 x <sprite=0>";
    }
}
