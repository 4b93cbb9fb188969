// The free-gift window: the chain of three daily gifts, each taken by watching a rewarded video,
// in order. The chain starts over with new gifts at every daily reset; the main screen's gift
// button goes away once the last gift of the day is taken.
#pragma once

#include "monetisation/i_free_gift_display.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Button;
class FreeGiftUI;
class Object;
class Text;
struct FreeGiftRewardData;

/// The look of one gift button, as its template builds it (every part optional).
struct FreeGiftButtonView {
    Object* root = nullptr;
    Button* button = nullptr;
    Text* rewardText = nullptr;
    Object* locked = nullptr;
    Object* claimed = nullptr;
};

/// One gift of the chain.
class FreeGiftButton {
public:
    FreeGiftButton(FreeGiftUI& owner, FreeGiftButtonView view) : view(view), owner(owner) {}

    static std::string FREE_GIFT_REWARD_ID_KEY(int id);
    static std::string FREE_GIFT_CLAIMED_ID_KEY(int id);

    FreeGiftButtonView view;
    int buttonId = 0;
    const FreeGiftRewardData* reward = nullptr;
    /// What the button shows (kept for the views and the checks).
    bool interactable = false;
    bool lockedShown = true;
    bool claimedShown = false;

    /// The gift from its tier of the ad series: the stored one, or a new draw (stored).
    void Init(int id);
    void UpdateUI();
    /// Asks for a rewarded video; the gift is paid when it has been watched.
    void ShowAd();
    void ReceiveReward();
    bool GetClaimStatus() const;
    /// A new day: forgets the gift and draws another.
    void OnDailyReset();

private:
    FreeGiftUI& owner;
};

class FreeGiftUI : public Behaviour, public IFreeGiftDisplay {
public:
    static FreeGiftUI* Instance() { return Singleton<FreeGiftUI>::Get(); }

    /// Builds the look of gift `id` under `panel`, and the arrow between two gifts.
    std::function<FreeGiftButtonView(Object* panel, int id)> buttonPrefab;
    std::function<void(Object* panel, int position)> arrowPrefab;
    Object* panel = nullptr;
    std::vector<std::unique_ptr<FreeGiftButton>> buttons;

    void Awake() override;
    void OnDestroy() override;

    /// Lays out one gift button per ad of the series, with arrows between them; once.
    void Init(int numberOfAdsToWatch) override;
    bool GetPreviousClaimStatus(int id) const;
    /// Gifts taken today.
    int GiftsTaken() const;

private:
    void UpdateAll();
    void OnDailyReset();
};
