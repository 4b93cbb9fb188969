/*
 * Runs a chain of gifts in which each one opens when the one before it has been claimed. The
 * lasting state sits in Prefs under two keys per gift id, the drawn reward's index and the claimed
 * flag; the buttons rebuild their look from it. A watched video leads to ReceiveReward, whose
 * event comes back through UpdateAll and opens the next gift. Buttons have to be set up and
 * refreshed in id order, because each reads the interactable state of its predecessor.
 */
#include "rewards/free_gift_ui.h"

#include "core/game_events_manager.h"
#include "monetisation/ads_manager.h"
#include "monetisation/repeat_ads.h"
#include "platform/engine/object.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "rewards/gift_icon.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>

namespace {

void SetShown(Object* part, bool shown) {
    if (part != nullptr) part->SetActive(shown);
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// One gift
//-------------------------------------------------------------------------------------------------

std::string FreeGiftButton::FREE_GIFT_REWARD_ID_KEY(int id) {
    return fmt::format("{0}{1}", "FREE_GIFT_REWARD_ID_", id);
}

std::string FreeGiftButton::FREE_GIFT_CLAIMED_ID_KEY(int id) {
    return fmt::format("{0}{1}", "FREE_GIFT_CLAIMED_ID_", id);
}

void FreeGiftButton::Init(int id) {
    buttonId = id;
    const RepeatAds* series = RepeatAds::Instance();
    reward = nullptr;
    // HasKey tells a stored index of 0 from no stored gift at all, which GetInt with its default
    // of 0 could not.
    if (series != nullptr && Prefs::HasKey(FREE_GIFT_REWARD_ID_KEY(id)))
        reward = series->GetRewardById(id, Prefs::GetInt(FREE_GIFT_REWARD_ID_KEY(id), 0));
    // A stored gift the data no longer holds is drawn again.
    if (series != nullptr && reward == nullptr) {
        // The gift's id doubles as its tier, so gift 2 is drawn from tier 2. Storing the drawn
        // index keeps the same gift on the button after a restart.
        int drawn = -1;
        reward = series->GetNewReward(id, drawn);
        if (reward != nullptr) Prefs::SetInt(FREE_GIFT_REWARD_ID_KEY(id), drawn);
    }
    UpdateUI();
    if (reward != nullptr && view.rewardText != nullptr) {
        view.rewardText->text = fmt::format("<sprite=0> x {0}", reward->amountToSpawn.ToString());
        view.rewardText->spriteSet = GiftIcon(*reward);
    }
}

void FreeGiftButton::UpdateUI() {
    // The predecessor counts as taken once it is claimed and its own button has been refreshed
    // since. On a new day gift 0 is open while 1 and 2 are locked; after gift 0 is claimed, 0
    // shows as claimed, 1 opens, and 2 stays locked because 1 is interactable.
    const bool previousTaken =
        buttonId == 0 || (!owner.buttons[static_cast<size_t>(buttonId - 1)]->interactable &&
                          owner.GetPreviousClaimStatus(buttonId - 1));
    const bool taken = GetClaimStatus();
    interactable = previousTaken && !taken;
    lockedShown = !previousTaken;
    claimedShown = previousTaken && !interactable;
    if (view.button != nullptr) view.button->interactable = interactable;
    SetShown(view.locked, lockedShown);
    SetShown(view.claimed, claimedShown);
    // This also runs from Init, so the main screen's button goes away at start when the last gift
    // was claimed in an earlier session.
    if (claimedShown && buttonId == FreeGiftData::kFreeGifts - 1) {
        if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->HideRepeatAdsButton();
    }
}

bool FreeGiftButton::GetClaimStatus() const {
    return Prefs::GetFlag(FREE_GIFT_CLAIMED_ID_KEY(buttonId));
}

void FreeGiftButton::ShowAd() {
    if (!interactable) return;
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) return;
    ads->ShowRewardVideo(
        [this] {
            // The video may end after the gift was taken another way.
            if (!GetClaimStatus()) ReceiveReward();
        },
        "Free Gift");
}

void FreeGiftButton::ReceiveReward() {
    // The flag has to be set before the event is raised: UpdateAll reads it to mark this gift
    // claimed and open the next. The claim and the ad count stand even when there is no reward to
    // pay.
    Prefs::SetInt(FREE_GIFT_CLAIMED_ID_KEY(buttonId), 1);
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnFreeGiftReceived.Raise();
    if (RepeatAds* series = RepeatAds::Instance()) {
        if (reward != nullptr) series->GiveReward(*reward);
        series->AdWatched();
    }
    // UpdateUI does the same in answer to the event; this call covers a run without the events
    // hub.
    if (buttonId == FreeGiftData::kFreeGifts - 1) {
        if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->HideRepeatAdsButton();
    }
}

void FreeGiftButton::OnDailyReset() {
    // Both keys go before Init, which would otherwise load the old gift and show it as claimed.
    Prefs::DeleteKey(FREE_GIFT_REWARD_ID_KEY(buttonId));
    Prefs::DeleteKey(FREE_GIFT_CLAIMED_ID_KEY(buttonId));
    Init(buttonId);
}

//-------------------------------------------------------------------------------------------------
// The window
//-------------------------------------------------------------------------------------------------

void FreeGiftUI::Awake() {
    // A second window that loses the slot stops here, so it neither takes over the display hook
    // nor hears the events.
    if (!Singleton<FreeGiftUI>::Register(this, SingletonPolicy::KeepFirst)) return;
    Hook<IFreeGiftDisplay>::Register(this);
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnDailyReset.Subscribe(this, &FreeGiftUI::OnDailyReset);
        hub->OnFreeGiftReceived.Subscribe(this, &FreeGiftUI::UpdateAll);
    }
}

void FreeGiftUI::OnDestroy() {
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnDailyReset.UnsubscribeAll(this);
        hub->OnFreeGiftReceived.UnsubscribeAll(this);
    }
}

void FreeGiftUI::Init(int numberOfAdsToWatch) {
    // Laying out again would double the chain, so a filled list ends the call.
    if (!buttons.empty()) return;
    // Gifts take the even positions and arrows the odd ones. Three ads give positions 0 to 4:
    // gifts 0, 1 and 2 at 0, 2 and 4, arrows at 1 and 3. A count of 0 builds nothing.
    for (int position = 0; position < 2 * numberOfAdsToWatch - 1; ++position) {
        if (position % 2 == 1) {
            if (arrowPrefab && panel != nullptr) arrowPrefab(panel, position);
            continue;
        }
        const int id = position / 2;
        FreeGiftButtonView view;
        if (buttonPrefab && panel != nullptr) view = buttonPrefab(panel, id);
        buttons.push_back(std::make_unique<FreeGiftButton>(*this, view));
        // The list holds pointers, so this address stays valid for the click handler when the
        // vector grows. A gift without a template still gets its button object, with an empty
        // view, and keeps its state.
        FreeGiftButton* button = buttons.back().get();
        if (view.button != nullptr)
            view.button->onClick.Subscribe(this, [button] { button->ShowAd(); });
        button->Init(id);
    }
}

bool FreeGiftUI::GetPreviousClaimStatus(int id) const {
    return Prefs::GetFlag(FreeGiftButton::FREE_GIFT_CLAIMED_ID_KEY(id));
}

int FreeGiftUI::GiftsTaken() const {
    int taken = 0;
    for (const std::unique_ptr<FreeGiftButton>& button : buttons)
        taken += button->GetClaimStatus() ? 1 : 0;
    return taken;
}

void FreeGiftUI::UpdateAll() {
    // List order is id order, which UpdateUI relies on: refreshed before its predecessor, a gift
    // would still see that one as interactable and stay locked.
    for (const std::unique_ptr<FreeGiftButton>& button : buttons)
        button->UpdateUI();
}

void FreeGiftUI::OnDailyReset() {
    for (const std::unique_ptr<FreeGiftButton>& button : buttons)
        button->OnDailyReset();
    // Taking the last gift had hidden the main screen's button; the new chain needs it back.
    if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->ShowRepeatAdsButton();
}
