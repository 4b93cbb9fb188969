/*
 * Draws a segment by weight, turns the wheel to it and pays what it holds. InitializeWheel must
 * run once PricesWithWeights is filled, since it builds the draw list and the angle step from it.
 * Spin then spends a key, fixes the number and starts SpinRoutine, which moves the wheel and
 * passes the same number to PayPrize; PrizePaid ends the round by bringing a button back.
 * _spinning bars a second spin while the wheel turns, and the key balance decides which button
 * shows.
 */
#include "rewards/spin_manager.h"

#include "core/fair_clock.h"
#include "core/player_currency.h"
#include "core/spawn_manager.h"
#include "goals/collection_manager.h"
#include "monetisation/ads_manager.h"
#include "monetisation/shop_item_ui.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "rewards/i_spin_timer.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

// Index: [Set-up] [Keys and the free key] [Spinning] [Prizes]

namespace {

/// Seconds between two pieces of a prize dropped from the pipe.
constexpr float kPrizeSpacing = 0.5f;

/// 3x² − 2x³ on x clamped to 0 … 1.
float SmoothStep(float x) {
    x = glm::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

void SetGradient(Button* button, const VertexGradient& gradient) {
    if (button != nullptr && button->targetGraphic != nullptr)
        button->targetGraphic->gradient = gradient;
}

void Show(Button* button, bool shown) {
    if (button != nullptr) button->gameObject()->SetActive(shown);
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Set-up
//-------------------------------------------------------------------------------------------------

void SpinManager::Awake() {
    // Only the instance that wins the singleton offers key drops; a duplicate also leaves Start
    // early and so never subscribes.
    if (Singleton<SpinManager>::Register(this, SingletonPolicy::KeepFirst))
        Hook<IKeyDrops>::Register(this);
}

void SpinManager::Start() {
    if (Active() != this) return;
    PlayerCurrency::OnPlayerKeyBalanceChanged.Subscribe(this, &SpinManager::OnKeysChanged);
    subscribed = true;
    // The button's own colours must be read before InitializeWheel, whose key check may paint it
    // grey; read later, that grey would become the normal look.
    if (spinButton != nullptr && spinButton->targetGraphic != nullptr)
        startColors = spinButton->targetGraphic->gradient;
    InitializeWheel();
}

void SpinManager::OnDestroy() {
    if (subscribed)
        PlayerCurrency::OnPlayerKeyBalanceChanged.Unsubscribe(this, &SpinManager::OnKeysChanged);
}

void SpinManager::OnKeysChanged() {
    // A spin shows its buttons again once its prize is paid.
    if (!_spinning) CheckAvailableKeys();
}

void SpinManager::InitializeWheel() {
    if (ISpinTimer* timer = Hook<ISpinTimer>::Get()) timer->InitializeFreeSpinTimer();
    CheckAvailableKeys();
    SpawnInRadius();
    _spinning = false;
    // Eight segments give 45 degrees each; an empty list gives a full turn instead of a division
    // by zero.
    _anglePerItem =
        PricesWithWeights.empty() ? 360.0f : 360.0f / static_cast<float>(PricesWithWeights.size());
    // Each number is repeated as often as its weight: weights 1 and 3 give {1, 2, 2, 2}, so number
    // 2 holds three of the four places. The list is a snapshot, so later changes of weight need
    // another InitializeWheel.
    _weightedList.clear();
    for (const WeightedValue& segment : PricesWithWeights) {
        for (int i = 0; i < segment.Weight; ++i)
            _weightedList.push_back(segment.Value);
    }
}

// Places everything afresh from wheelRotation, so repeated calls do not drift. Sine goes to x and
// cosine to y, which puts angle 0 at the top and runs clockwise. With eight holders, no offset and
// a rotation of 90 degrees, holder 2 stands at 90 - 90 = 0, the top. The step here comes from the
// number of holders, while the spin's comes from PricesWithWeights, so the two lists must be
// equally long and in the same order.
void SpinManager::SpawnInRadius() {
    const float count = static_cast<float>(std::max<size_t>(rewards.size(), 1));
    for (size_t i = 0; i < rewards.size(); ++i) {
        const SpinReward& segment = rewards[i];
        if (segment.holder == nullptr) continue;
        // Clockwise from the top, turned back by the wheel's own rotation.
        const float angle = static_cast<float>(i) * glm::two_pi<float>() / count + angleOffset -
                            glm::radians(wheelRotation);
        RectTransform::Of(segment.holder)->anchoredPosition = {std::sin(angle) * radius,
                                                               std::cos(angle) * radius};
        if (segment.reward != nullptr && segment.rewardIcon != nullptr) {
            RectTransform::Of(segment.rewardIcon->gameObject())->sizeDelta =
                glm::vec2(segment.reward->rescaleFactor);
        }
    }
    for (const Turning& piece : turning) {
        if (piece.object == nullptr) continue;
        const float angle = glm::radians(piece.angle - wheelRotation) + angleOffset;
        RectTransform::Of(piece.object)->anchoredPosition = {std::sin(angle) * piece.distance,
                                                             std::cos(angle) * piece.distance};
    }
}

void SpinManager::SetWheelRotation(float degrees) {
    wheelRotation = degrees;
    SpawnInRadius();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Keys and the free key
//-------------------------------------------------------------------------------------------------

void SpinManager::CheckAvailableKeys() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    const bool hasKey = currency != nullptr && currency->TotalPlayerKeys() > 0;
    Show(spinButton, hasKey);
    Show(freeSpinButton, !hasKey);
    SetGradient(spinButton, hasKey ? startColors
                                   : VertexGradient::TopBottom({0.8f, 0.8f, 0.8f, 1.0f},
                                                               {0.5f, 0.5f, 0.5f, 1.0f}));
}

// Grants the free key when its time has come, else refreshes the countdown. A wait longer than the
// whole interval cannot be right, as after a change of clock, so it is restarted: with an interval
// of 4 hours (14400 s), 5:00:00 left is 18000 s and stamps the date anew. A countdown that has
// reached zero falls through to the grant even if the clock comparison has not caught up.
void SpinManager::CheckForFreeSpin(DateTime nextSpinTime) {
    ISpinTimer* timer = Hook<ISpinTimer>::Get();
    if (timer == nullptr) return;
    if (FairClock::UtcNow() < nextSpinTime) {
        const auto seconds = [](const DateTime& t) {
            return t.hour * 3600 + t.minute * 60 + t.second;
        };
        DateTime left = timer->SpinTimerTick();
        if (seconds(left) > timer->FreeSpinEveryX_Hours() * 3600) {
            timer->UpdateLastFreeSpinDate();
            left = timer->SpinTimerTick();
        }
        if (remainingTimeTextInner != nullptr)
            remainingTimeTextInner->text = ShopItemUI::CountdownText(left);
        if (seconds(left) > 0) return;
    }
    DailySpinReady();
}

void SpinManager::DailySpinReady() {
    if (PlayerCurrency* currency = PlayerCurrency::Active()) currency->AddKeys(1);
    // The date is stamped along with the grant so that the wait starts over; otherwise the next
    // tick would grant another key.
    if (ISpinTimer* timer = Hook<ISpinTimer>::Get()) timer->UpdateLastFreeSpinDate();
    if (remainingTimeTextInner != nullptr) remainingTimeTextInner->text = "00:00:00";
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Spinning
//-------------------------------------------------------------------------------------------------

int SpinManager::GetRandomNumber() const {
    if (_weightedList.empty()) return 1;
    return _weightedList[static_cast<size_t>(
        Random::Range(0, static_cast<int>(_weightedList.size())))];
}

// The result is settled here, before the wheel moves; the turning only shows it.
void SpinManager::Spin() {
    PlayerCurrency* currency = PlayerCurrency::Active();
    if (_spinning || currency == nullptr || currency->TotalPlayerKeys() <= 0 ||
        PricesWithWeights.empty()) {
        return;
    }
    Show(spinButton, false);
    Show(freeSpinButton, false);
    // Set before the key is spent, so that the balance's notice leaves the buttons hidden.
    _spinning = true;
    currency->UseKeys(1);
    const int number = GetRandomNumber();
    const auto entry = std::find_if(PricesWithWeights.begin(), PricesWithWeights.end(),
                                    [number](const WeightedValue& v) { return v.Value == number; });
    // The position in the wheel gives the angle, while the number names the prize, so the entry is
    // looked up rather than computed.
    const float k = static_cast<float>(entry - PricesWithWeights.begin());
    // Brings the last resting angle into 0 … 360, the second pass turning a negative one positive
    // (-90 becomes 270). After a stop at 1485 the wheel starts from 45; with four turns and k = 3
    // it ends at 135 + 1440 = 1575. Without this the next spin would start near its own end and
    // hardly move.
    const float start = std::fmod(std::fmod(wheelRotation, 360.0f) + 360.0f, 360.0f);
    const float end = _anglePerItem * k + static_cast<float>(amountOfRotations) * 360.0f;
    StartRoutine(SpinRoutine(start, end, SpinDuration, number));
}

Routine SpinManager::SpinRoutine(float start, float end, float duration, int number) {
    _spinning = true;
    Show(spinButton, false);
    Show(freeSpinButton, false);
    for (float t = 0.0f; t < duration; t += Time::deltaTime()) {
        // Easing twice makes the start and the stop gentler: a quarter of the way through the
        // time, one pass gives 0.156 and the second 0.066 of the turn.
        SetWheelRotation(start + (end - start) * SmoothStep(SmoothStep(t / duration)));
        co_await EndOfFrame();
    }
    // The last frame of the loop falls short of the full duration, so the exact angle is set here.
    SetWheelRotation(end);
    _spinning = false;
    StartRoutine(PayPrize(number));
}

void SpinManager::FreeSpin() {
    if (_spinning) return;
    if (AdsManager* ads = AdsManager::Active())
        ads->ShowRewardVideo([this] { FreeSpinCallback(); }, "Free Spin");
}

// The video pays with a key that Spin spends at once, so both buttons share one path. If Spin
// refuses because another spin is running, the key stays on the balance.
void SpinManager::FreeSpinCallback() {
    if (PlayerCurrency* currency = PlayerCurrency::Active()) currency->AddKeys(1);
    Spin();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Prizes
//-------------------------------------------------------------------------------------------------

void SpinManager::PrizePaid(int number) {
    CheckAvailableKeys();
    OnSpinPaid.Raise(number);
}

Routine SpinManager::PayPrize(int number) {
    SpawnManager* spawner = SpawnManager::Active();
    UpgradeManager* upgrades = UpgradeManager::Active();
    // Even when nothing can be paid the round is closed through PrizePaid, or the buttons would
    // stay hidden.
    if (number < 1 || number > static_cast<int>(PricesWithWeights.size()) || spawner == nullptr ||
        upgrades == nullptr) {
        PrizePaid(number);
        co_return;
    }
    // A copy, since the routine sleeps between pieces and must not depend on the list staying
    // unchanged.
    const SpinRewardData reward = PricesWithWeights[static_cast<size_t>(number - 1)].reward;
    const double count = static_cast<double>(reward.amountToSpawn);
    const CollectionManager* collection = CollectionManager::Instance();
    const Transform* target = spawner->GetSpawnTarget();
    const glm::vec3 mouth = target != nullptr ? target->Position() : glm::vec3(0.0f);
    switch (reward.kind) {
        case SpinRewardKind::Coin:
            // Gold scales with progress: a push value of 20 and an amount of 50 pay 1000.
            spawner->SpawnSpecificRawAmount(upgrades->GetCurrentPushValue() * count);
            break;
        case SpinRewardKind::Collectible: {
            // A complete collection pays its pieces in gold, as the gifts do.
            if (collection != nullptr && collection->IsComplete()) {
                spawner->SpawnSpecificRawAmount(
                    upgrades->GetCurrentPushValue() *
                    (count * static_cast<double>(collection->CollectionToMoneyMultiplier())));
                break;
            }
            // Drawn once, so all pieces of one prize are the same collectible.
            const ObjectTemplate piece =
                collection != nullptr ? collection->GetRandomCollectible() : ObjectTemplate{};
            if (!piece.IsSet()) break;
            for (int i = 0; i < reward.amountToSpawn; ++i) {
                spawner->SpawnObjectFromPipe(piece, mouth, RandomRotation());
                // The wait follows the last piece too, so three pieces put off PrizePaid by 1.5 s.
                co_await WaitForSeconds(kPrizeSpacing);
            }
            break;
        }
        case SpinRewardKind::SpecialChest:
        case SpinRewardKind::Diamond:
            for (int i = 0; i < reward.amountToSpawn; ++i) {
                if (reward.kind == SpinRewardKind::SpecialChest) {
                    upgrades->SpawnSpecialChest(mouth);
                } else {
                    upgrades->SpawnDiamond(mouth);
                }
                co_await WaitForSeconds(kPrizeSpacing);
            }
            break;
    }
    PrizePaid(number);
}
