/*
 * Redraws the gold and key texts from PlayerCurrency's current balances whenever a change is
 * announced. The notices carry no value, so each handler reads the balance afresh. Awake also
 * projects the gold text's screen position into the world and publishes it in a static value that
 * others can read without this object.
 */
#include "core/player_balance_ui.h"

#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <string>

PlayerBalanceUI::PlayerBalanceUI(Text* goldText, Text* keyText)
    : goldText(goldText), keyText(keyText) {}

void PlayerBalanceUI::Awake() {
    if (goldText == nullptr) goldText = gameObject()->GetComponentInChildren<Text>(true);
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this, &PlayerBalanceUI::UpdateGold);
    PlayerCurrency::OnPlayerKeyBalanceChanged.Subscribe(this, &PlayerBalanceUI::UpdateKeys);
    // Drawn once by hand, since balances announced before the subscription would otherwise stay
    // unseen until the next change.
    UpdateGold();
    UpdateKeys();
    const Camera* camera = Camera::Main();
    if (goldText != nullptr && camera != nullptr) {
        const glm::vec2 screen = RectTransform::Of(goldText->gameObject())->ScreenPosition();
        // The third component is the distance from the camera, so the point lies screenToWorldPosZ
        // in front of it, not on the screen plane.
        CurrencyUI_WorldPos = camera->ScreenToWorldPoint({screen.x, screen.y, screenToWorldPosZ});
    }
}

void PlayerBalanceUI::OnDestroy() {
    // Mirrors the subscriptions in Awake; without this the events would still call a destroyed
    // display.
    PlayerCurrency::OnPlayerGoldBalanceChanged.Unsubscribe(this, &PlayerBalanceUI::UpdateGold);
    PlayerCurrency::OnPlayerKeyBalanceChanged.Unsubscribe(this, &PlayerBalanceUI::UpdateKeys);
}

std::string PlayerBalanceUI::GoldText(const BigNumber& balance) {
    // Through a double, so that the value is normalised again from magnitude 0 (0.3K shows 300).
    return "<sprite=0> " + BigNumber(balance.ToDouble()).ToString("F1");
}

void PlayerBalanceUI::UpdateGold() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    // Without a currency the text stays as it was.
    if (goldText == nullptr || currency == nullptr) return;
    goldText->text = GoldText(currency->TotalCoinRawValueBalance());
}

void PlayerBalanceUI::UpdateKeys() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    if (keyText == nullptr || currency == nullptr) return;
    keyText->text = BigNumber(currency->TotalPlayerKeys()).ToString();
}
