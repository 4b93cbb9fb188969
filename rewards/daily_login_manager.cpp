#include "rewards/daily_login_manager.h"

#include "core/game_events_manager.h"
#include "rewards/daily_gift_ui.h"
#include "ui/gui_manager.h"

void DailyLoginManager::Awake() {
    if (!Singleton<DailyLoginManager>::Register(this, SingletonPolicy::KeepFirst)) return;
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnDailyLoginClaimed.Subscribe(this, &DailyLoginManager::HideWindow);
}

void DailyLoginManager::Start() {
    StartRoutine(SetUpCalendar());
}

Routine DailyLoginManager::SetUpCalendar() {
    // Whether this is the very first session is known once the clock has counted this one, on
    // some manager's first frame: the calendar waits for the end of that frame.
    co_await EndOfFrame();
    if (DailyGiftUI* calendar = DailyGiftUI::Instance()) calendar->Init();
}

void DailyLoginManager::OnDestroy() {
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnDailyLoginClaimed.UnsubscribeAll(this);
}

void DailyLoginManager::HideWindow() {
    if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->HideDailyLoginWindow();
}

const FreeGiftRewardData* DailyLoginManager::GetRewardById(int rewardTier, int id) const {
    return GiftById(freeGiftRewards, rewardTier, id, "DailyLoginManager");
}

const FreeGiftRewardData* DailyLoginManager::GetNewReward(int rewardTier, int& id) const {
    return DrawGift(freeGiftRewards, rewardTier, id, "DailyLoginManager");
}

void DailyLoginManager::GiveReward(const FreeGiftRewardData& reward) {
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnDailyLoginClaimed.Raise();
    StartRoutine(PayGift(reward, SPAWN_DELAY));
}
