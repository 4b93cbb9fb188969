/*
 * Builds the companions window and runs its rows, from the widgets to the purchase of a level.
 * BuildWindow makes one row per companion through BuildRow, which creates the widgets, hands over
 * the record and binds both buttons. Start then loads the record for the current world and
 * subscribes UpdateUI to the gold balance. Both buttons end in BuyUpgrade, which takes the price
 * unless the companion is on offer, raises and saves the level, announces it and redraws. The
 * offer is not stored in the row but asked of CompanionManager each time, so drawing and buying
 * follow the same source.
 */
#include "progression/companion_ui.h"

#include "core/game_events_manager.h"
#include "core/i_ads.h"
#include "core/player_currency.h"
#include "core/sfx_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "progression/companion_data.h"
#include "progression/companion_manager.h"
#include "progression/world_manager.h"
#include "ui/window_builder.h"

namespace {

constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kRow{1.0f, 0.99f, 0.95f, 1.0f};

// Without an active currency the balance counts as zero, so UpdateUI disables the buy button for
// any price above zero.
BigNumber GoldBalance() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    return currency != nullptr ? currency->TotalCoinRawValueBalance() : BigNumber::Zero();
}

// Gives nullptr both without a manager and without an offer. Callers rule out a null companion
// before they compare, so "no offer" cannot match a row that has no companion.
CompanionData* OfferedCompanion() {
    const CompanionManager* companions = CompanionManager::Instance();
    return companions != nullptr ? companions->FreeBuyCompanion() : nullptr;
}

/// The row icon: the atlas's sprite of that name, painted on first use.
const Sprite* IconSprite(const CompanionData& companion) {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas == nullptr || companion.icon.empty()) return nullptr;
    // The lookup comes first so that a sprite added earlier under this name is reused instead of
    // being painted again.
    if (const Sprite* sprite = atlas->Find(companion.icon)) return sprite;
    return companion.Type == CompanionType::ButtonPusher
               ? atlas->AddItemSprite(companion.icon, ItemShape::Arrow, SpriteArt::kLevelGreen,
                                      SpriteArt::kWhite)
               : atlas->AddItemSprite(companion.icon, ItemShape::Coin, SpriteArt::kGold);
}

void SetShown(Button* button, bool shown) {
    if (button != nullptr) button->gameObject()->SetActive(shown);
}

}  // namespace

void CompanionUI::Start() {
    if (companionToDisplay == nullptr) return;
    // The record has to be loaded before the title and UpdateUI read from it, or the row would
    // draw the state from before the load.
    companionToDisplay->Load(CurrentWorldId());
    if (icon != nullptr) icon->sprite = IconSprite(*companionToDisplay);
    if (showTitle && title != nullptr) title->text = companionToDisplay->title();
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this, &CompanionUI::UpdateUI);
    // Set only after the subscription; a row that left Start early for want of a companion has
    // nothing for OnDestroy to undo.
    subscribed = true;
    UpdateUI();
}

void CompanionUI::OnEnable() {
    UpdateUI();
}

void CompanionUI::OnDestroy() {
    if (subscribed)
        PlayerCurrency::OnPlayerGoldBalanceChanged.Unsubscribe(this, &CompanionUI::UpdateUI);
}

void CompanionUI::BuyUpgrade() {
    CompanionData* companion = companionToDisplay;
    // Both guards come before the offer and the price, so at the maximum neither a free nor a paid
    // press changes anything.
    if (companion == nullptr || companion->IsMax()) return;
    if (OfferedCompanion() != companion) {
        PlayerCurrency* currency = PlayerCurrency::Active();
        // The price is taken while the level is still the old one, since it is the cost of the
        // step to the next level. The balance is checked again here, whatever state the button was
        // last drawn in.
        const BigNumber price = companion->GetCostWithButtonValue();
        if (currency == nullptr || currency->TotalCoinRawValueBalance() < price) {
            Log::Error("Companion upgrade pressed with not enough money!");
            return;
        }
        currency->UseMoney(price);
    }
    Services::Haptics().LightImpact();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->UIInteractionFX();
    companion->level += 1;
    // The new level is stored before the event goes out, so listeners meet a record that is
    // already raised and saved.
    companion->Save(CurrentWorldId());
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnCompanionLevelUp.Raise(companion);
    // A free level does not touch the balance, so no balance change would redraw the row. It also
    // comes after the event, whose listeners may have changed the offer that decides on the free
    // button.
    UpdateUI();
}

void CompanionUI::FreeBuy() {
    IAds* ads = Hook<IAds>::Get();
    if (ads == nullptr) {
        Log::Error("No AdsManager: the free companion level is not offered");
        return;
    }
    // Nothing is granted at the time of the press: the level is raised when the ads run this
    // callback. BuyUpgrade then takes no gold as long as the companion is still the one on offer.
    ads->ShowRewardVideo([this] { BuyUpgrade(); }, kFreeCompanionPlacement);
}

void CompanionUI::UpdateUI() {
    CompanionData* companion = companionToDisplay;
    if (companion == nullptr) return;
    if (level != nullptr) level->text = levelPrefix + std::to_string(companion->level);
    if (infoDescription != nullptr) infoDescription->text = companion->GetDescription();
    // Placed before the early return for the maximum, so the free button is brought up to date in
    // that case too.
    SetShown(freeBuyButton, OfferedCompanion() == companion);
    if (companion->IsMax()) {
        if (valueDisplay != nullptr) valueDisplay->text = "MAX";
        if (buyUpgradeButton != nullptr) buyUpgradeButton->interactable = false;
        return;
    }
    const BigNumber price = companion->GetCostWithButtonValue();
    if (valueDisplay != nullptr) valueDisplay->text = "<sprite=0> " + price.ToString();
    // This mirrors the check in BuyUpgrade, which refuses a balance below the price: with 100 gold
    // and a price of 100 the button is enabled and the purchase goes through.
    if (buyUpgradeButton != nullptr) buyUpgradeButton->interactable = GoldBalance() >= price;
}

CompanionUI* CompanionUI::BuildRow(Object* parent, CompanionData* companion) {
    Image* panel = WindowBuilder::Panel(parent, "Companion Row", {0.5f, 1.0f}, {600.0f, 220.0f},
                                        {0.0f, 0.0f}, kRow, 24.0f);
    panel->raycastTarget = false;
    Object* row = panel->gameObject();
    CompanionUI* ui = row->AddComponent<CompanionUI>();
    ui->companionToDisplay = companion;
    // The number follows the prefix directly, so the space belongs here: "Level " and 3 give
    // "Level 3".
    ui->levelPrefix = "Level ";

    ui->icon = WindowBuilder::Panel(row, "Icon", {0.0f, 0.5f}, {130.0f, 130.0f}, {20.0f, 0.0f},
                                    glm::vec4(1.0f), 0.0f);
    ui->icon->preserveAspect = true;
    ui->icon->raycastTarget = false;
    ui->title = WindowBuilder::Label(row, "Title", {0.0f, 1.0f}, {250.0f, 50.0f}, {165.0f, -14.0f},
                                     "", 40.0f, kInk, TextAlignment::Left, true);
    ui->level = WindowBuilder::Label(row, "Level", {0.0f, 1.0f}, {250.0f, 40.0f}, {165.0f, -64.0f},
                                     "", 30.0f, kInk, TextAlignment::Left);
    ui->infoDescription =
        WindowBuilder::Label(row, "Description", {0.0f, 0.0f}, {235.0f, 96.0f}, {165.0f, 12.0f}, "",
                             22.0f, kInk, TextAlignment::TopLeft);
    ui->infoDescription->autoSize = true;
    ui->buyUpgradeButton =
        WindowBuilder::LookButton(row, "Buy", {1.0f, 0.0f}, {170.0f, 84.0f}, {-16.0f, 18.0f},
                                  ButtonLook::Green, "", 30.0f, &ui->valueDisplay);
    ui->buyUpgradeButton->onClick.Subscribe(ui, &CompanionUI::BuyUpgrade);
    ui->freeBuyButton = WindowBuilder::LookButton(row, "Free", {1.0f, 1.0f}, {170.0f, 70.0f},
                                                  {-16.0f, -16.0f}, ButtonLook::Purple,
                                                  Localization::Get("general_free", "Free"), 30.0f);
    ui->freeBuyButton->onClick.Subscribe(ui, &CompanionUI::FreeBuy);
    SetShown(ui->freeBuyButton, false);
    return ui;
}

Object* CompanionUI::BuildWindow(Object* canvas, const std::vector<CompanionData*>& companions,
                                 GUIManager* gui) {
    const WindowFrame frame = WindowBuilder::Frame(canvas, GuiWindow::Companions,
                                                   "companions_title", {640.0f, 600.0f}, true, gui);
    float y = -80.0f;
    for (CompanionData* companion : companions) {
        CompanionUI* row = BuildRow(frame.panel, companion);
        RectTransform::Of(row->gameObject())->anchoredPosition = {0.0f, y};
        // Rows are 220 high and 240 apart, which leaves a gap of 20: the first is placed at -80,
        // the second at -320. Two rows take 480 of the window's 600; three would need 720 and so a
        // taller frame.
        y -= 240.0f;
    }
    return frame.root;
}
