/*
 * Keeps the count of watched free-gift ads in memory, in the stored preferences and in the
 * progress text. Start restores the count and subscribes to the daily reset, which sets it back to
 * zero. Gifts are looked up or drawn from freeGiftRewards by shared helpers, and paying one runs
 * as a routine on this object.
 */
#include "monetisation/repeat_ads.h"

#include "core/fair_clock.h"
#include "core/game_events_manager.h"
#include "core/ppfs.h"
#include "core/sessions.h"
#include "monetisation/i_free_gift_display.h"
#include "platform/engine/hook.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"

#include <fmt/format.h>

void RepeatAds::Awake() {
    Singleton<RepeatAds>::Register(this, SingletonPolicy::KeepFirst);
}

void RepeatAds::Start() {
    InitializeCounter();
    // The counter is restored first, so AdsLeft is already right when the gift display is set up.
    if (IFreeGiftDisplay* gifts = Hook<IFreeGiftDisplay>::Get()) gifts->Init(adsToWatch);
    RefreshProgress();
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnDailyReset.Subscribe(this, &RepeatAds::OnDailyReset);
    }
}

void RepeatAds::OnDestroy() {
    // The hub is fetched again and checked, since it may not exist any more at this point.
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnDailyReset.UnsubscribeAll(this);
}

// -----------------------------------------------------------------------------------------------
// Today's counter
// -----------------------------------------------------------------------------------------------

void RepeatAds::InitializeCounter() {
    // The stored last logout is what the time manager loads on its first frame, so the order of
    // the two first frames does not matter.
    const DateTime lastLogout = PPFS::GetDateTime(Sessions::LAST_LOGIN_DATE);
    if (lastLogout.day == FairClock::UtcNow().day) {
        adsWatched = Prefs::GetCount(REPEAT_ADS_COUNTER);
    } else {
        // Zero is stored at once, so the stored count agrees with memory even if no ad is watched
        // in this run.
        adsWatched = 0;
        StoreCounter();
    }
}

void RepeatAds::OnDailyReset() {
    adsWatched = 0;
    StoreCounter();
    RefreshProgress();
}

void RepeatAds::StoreCounter() {
    Prefs::SetInt(REPEAT_ADS_COUNTER, adsWatched);
}

void RepeatAds::AdWatched() {
    ++adsWatched;
    StoreCounter();
    RefreshProgress();
}

void RepeatAds::RefreshProgress() {
    if (progressDisplay != nullptr) {
        // With one ad watched and three tiers this reads "1/3".
        progressDisplay->text = fmt::format("{}/{}", adsWatched, freeGiftRewards.size());
    }
}

// -----------------------------------------------------------------------------------------------
// Gifts
// -----------------------------------------------------------------------------------------------

const FreeGiftRewardData* RepeatAds::GetRewardById(int rewardTier, int id) const {
    return GiftById(freeGiftRewards, rewardTier, id, "RepeatAds");
}

// The index left in `id` can be handed to GetRewardById later to find the same gift again.
const FreeGiftRewardData* RepeatAds::GetNewReward(int rewardTier, int& id) const {
    return DrawGift(freeGiftRewards, rewardTier, id, "RepeatAds");
}

void RepeatAds::GiveReward(const FreeGiftRewardData& reward) {
    StartRoutine(PayGift(reward, kSpawnDelay));
}
