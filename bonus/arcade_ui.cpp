/*
 * Fills an arcade card when it is enabled and starts its bonus level when it is played. OnEnable
 * writes the picture and title and shows one of the two play controls; PlayButton reaches Play
 * directly or through a rewarded video. Play picks the level from the card's data, then toggles
 * the arcade window.
 */
#include "bonus/arcade_ui.h"

#include "bonus/flappy_coin_manager.h"
#include "bonus/i_bonus_promo.h"
#include "core/level_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"

std::string ArcadeData::title() const {
    return Localization::Get(title_phrase, "FALLBACK!");
}

void ArcadeUI::OnEnable() {
    if (screenshot != nullptr) {
        const SpriteAtlas* atlas = SpriteAtlas::Current();
        // Without an atlas the sprite is cleared, so no stale picture stays on the card.
        screenshot->sprite = atlas != nullptr ? atlas->Find(data.screenshot) : nullptr;
    }
    if (title != nullptr) title->text = data.title();
    bool withAd = data.rewardAdPlay;
    // Once the daily bonus has been played today, its card plays again without a video.
    if (data.game == ArcadeGame::DailyBonus) {
        IBonusPromo* promo = Hook<IBonusPromo>::Get();
        if (promo != nullptr && !promo->CheckForBonusPromo()) withAd = false;
    }
    if (playButton != nullptr) playButton->SetActive(!withAd);
    if (playWithAdButton != nullptr) playWithAdButton->SetActive(withAd);
}

void ArcadeUI::PlayButton() {
    if (!data.rewardAdPlay) {
        Play();
        return;
    }
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) {
        Log::Error("ArcadeUI: no AdsManager; the card needs a video to play");
        return;
    }
    // The callback keeps a bare pointer to this card, so the card must outlive the video.
    ads->ShowRewardVideo([this] { Play(); }, kPlacementPrefix + data.title());
}

void ArcadeUI::Play() {
    LevelManager* levels = LevelManager::Instance();
    GUIManager* gui = Singleton<GUIManager>::Get();
    switch (data.game) {
        case ArcadeGame::FlappyCoin:
            // The level is enabled before its manager starts the run.
            if (levels != nullptr) levels->EnableFlappy();
            if (FlappyCoinManager* flappy = FlappyCoinManager::Instance()) flappy->StartGame();
            break;
        case ArcadeGame::DailyBonus:
            if (gui != nullptr) gui->ShowDailyBonusWindow(true);
            break;
        case ArcadeGame::PiggyBank:
            if (levels != nullptr) levels->EnablePig();
            break;
        case ArcadeGame::FlappyDunk:
            Log::Error("ArcadeUI: there is no flappy dunk level; the card plays nothing");
            break;
    }
    // This is a toggle, so Play relies on the arcade window being open; with the window closed it
    // would open it.
    if (gui != nullptr) gui->ToggleArcadeWindow();
}
