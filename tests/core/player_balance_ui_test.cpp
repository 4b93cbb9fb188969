/*
 * Checks what the player sees of the economy: labels that follow the gold and key balances, a
 * world point kept behind the gold text, and a line that compares two coins. The fixture builds a
 * tagged main camera and a canvas with two labels. Each test then attaches the component it needs
 * to the gold label's object and reads the resulting text, sprite set or point.
 */
#include "economy_scene.h"

#include "core/coin_xchange_display.h"
#include "core/player_balance_ui.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

class BalanceDisplay : public EconomyScene {
protected:
    BalanceDisplay() {
        Object* eye = Object::Create("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
        gold = Label(canvas, "Gold", {0.5f, 1.0f});
        keys = Label(canvas, "Keys", {0.2f, 1.0f});
    }

    static Text* Label(Object* canvas, const char* name, glm::vec2 anchor) {
        Object* label = Object::Create(name, canvas);
        RectTransform::Of(label)->SetFixed(anchor, {300.0f, 80.0f}, {0.0f, -100.0f});
        return label->AddComponent<Text>();
    }

    Camera* camera;
    Text* gold;
    Text* keys;
};

TEST_F(BalanceDisplay, ShowsTheBalanceRenormalisedWithTheCoinSprite) {
    gold->gameObject()->AddComponent<PlayerBalanceUI>(gold, keys);
    Step();
    // (0.3, 1) means 0.3 thousand, so the label reads 300 without a suffix; 1.2 thousand more
    // makes 1.5 thousand, shown as 1.50K. No frame runs between the add and the check, so the text
    // has to change within the call.
    currency->AddMoney(BigNumber(0.3, 1), false);
    EXPECT_EQ(gold->text, "<sprite=0> 300");
    currency->AddMoney(BigNumber(1.2, 1), false);
    EXPECT_EQ(gold->text, "<sprite=0> 1.50K");
    currency->AddKeys(12);
    EXPECT_EQ(keys->text, "12");
}

TEST_F(BalanceDisplay, TheBalancePointLiesBehindTheGoldText) {
    // Created without labels, so the component must find the Text on its own object.
    auto* display = gold->gameObject()->AddComponent<PlayerBalanceUI>();
    EXPECT_EQ(display->goldText, gold);
    const glm::vec2 screen = RectTransform::Of(gold->gameObject())->ScreenPosition();
    // The third value is the depth at which the screen position is turned into a world point. No
    // Step runs in this test, so the point must be set by the time AddComponent returns.
    const glm::vec3 expected = camera->ScreenToWorldPoint({screen.x, screen.y, 5.0f});
    EXPECT_LT(glm::distance(PlayerBalanceUI::CurrencyUI_WorldPos.Get(), expected), 1e-4f);
    EXPECT_GT(PlayerBalanceUI::CurrencyUI_WorldPos.Get().y, 0.0f);  // the text is near the top
}

TEST_F(BalanceDisplay, TheExchangeLineShowsTheRatioOfNeighbouringCoins) {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    ASSERT_NE(atlas, nullptr);
    for (const CoinData& coin : ladder) {
        atlas->AddCoinSprite(coin.SpriteAsset, glm::vec4(coin.color, 1.0f));
    }
    auto* line = gold->gameObject()->AddComponent<CoinXChangeDisplay>(gold, keys);
    line->InitializeUI(*Coin(1), *Coin(2));
    EXPECT_EQ(gold->text, "10 x <sprite=0> =");
    EXPECT_EQ(keys->text, "1 x <sprite=0>");
    // Both labels print sprite 0 of their own set, so the sprite set is what tells the two coins
    // apart.
    EXPECT_EQ(gold->spriteSet, atlas->SetFor(Coin(1)->SpriteAsset));
    EXPECT_EQ(keys->spriteSet, atlas->SetFor(Coin(2)->SpriteAsset));
    EXPECT_NE(gold->spriteSet, keys->spriteSet);
}

}  // namespace
