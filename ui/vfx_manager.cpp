/*
 * Plays the coin burst and counts its coins. SpawnCoinsToBalanceFx starts one CoinToBalance
 * routine per coin, and each routine creates, moves and destroys its own coin. The routines share
 * the haptic gate in Pulse and the in-flight counter.
 */
#include "ui/vfx_manager.h"

#include "core/accessibility.h"
#include "core/more_maths.h"
#include "platform/engine/object.h"
#include "platform/engine/singleton.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"
#include "platform/services/services.h"
#include "platform/ui/rect_transform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <utility>

VFXManager* VFXManager::Instance() {
    return Singleton<VFXManager>::Get();
}

void VFXManager::Awake() {
    Singleton<VFXManager>::Register(this, SingletonPolicy::KeepFirst);
}

void VFXManager::SpawnCoinsToBalanceFx(float delay, std::function<void()> onDelayDone) {
    ++burstsPlayed;
    const bool calm = Accessibility::ReducedMotion();
    // With 25 coins a calm burst has 25 / 5 = 5. A setting of 3 divides to 0, which max lifts to
    // 1.
    const int coins =
        calm ? std::max(1, numberOfUIcoinsPerFX / kCalmCoinDivisor) : numberOfUIcoinsPerFX;
    for (int i = 0; i < coins; ++i)
        StartRoutine(CoinToBalance(calm));
    if (onDelayDone) Invoke(std::move(onDelayDone), delay);
}

void VFXManager::Pulse() {
    if (!doHaptic) return;
    // The flag is shared by the coins, so those that appear while it is down are silent.
    doHaptic = false;
    Services::Haptics().LightImpact();
    Invoke([this] { doHaptic = true; }, kHapticInterval);
}

glm::vec2 VFXManager::CanvasPoint(const Object* element) const {
    const RectFrame canvas = RectTransform::FrameOf(overlayCanvas->gameObject());
    const RectFrame frame = RectTransform::FrameOf(element);
    const auto* rect = element->GetComponent<RectTransform>();
    const glm::vec2 pivot = rect != nullptr ? rect->pivot : glm::vec2(0.5f);
    const glm::vec2 screen = frame.mapping.ToScreen(frame.rect.min + frame.rect.Size() * pivot);
    // Goes from the element's space through the screen to the canvas. Subtracting the corner turns
    // a centred coordinate into an offset: on a canvas from -540 to 540, x = 0 becomes 540.
    return canvas.mapping.ToLocal(screen) - canvas.rect.min;
}

Routine VFXManager::CoinToBalance(bool calm) {
    co_await WaitForSeconds{Random::Range(minMaxDelayPerCoin.x, minMaxDelayPerCoin.y)};
    // Tested after the wait and before counting, so a coin that never appears leaves coinsInFlight
    // untouched.
    if (!uiCoin || overlayCanvas == nullptr) co_return;
    Object* coin = uiCoin();
    if (coin == nullptr) co_return;
    coin->transform().SetParent(overlayCanvas, false);
    ++coinsInFlight;
    Pulse();

    // From here on the coin is placed from the overlay's corner, where the arc is drawn from.
    RectTransform* rect = RectTransform::Of(coin);
    const glm::vec2 offset{Random::Range(xMinMaxOffset.x, xMinMaxOffset.y),
                           Random::Range(yMinMaxOffset.x, yMinMaxOffset.y)};
    // Measured before the anchors change, because moving them would shift the coin.
    const glm::vec2 start = CanvasPoint(coin) + offset;
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->anchoredPosition = start;
    Transform& t = coin->transform();
    t.SetLocalScale(localScaleStart);

    for (float grow = 0.0f; grow <= 1.0f;) {
        grow += Time::deltaTime() * coinScaleSpeed;
        t.SetLocalScale(MoreMaths::Slerp(localScaleStart, localScaleMoveStart, grow));
        co_await NextFrame{};
    }
    const glm::vec3 from(start, 0.0f);
    for (float fly = 0.0f; fly <= 1.0f;) {
        fly += Time::deltaTime() * coinFlySpeed;
        // Read anew each frame, so the coin follows a moving display. Without one it ends where it
        // started.
        const glm::vec3 to(balanceUI != nullptr ? CanvasPoint(balanceUI->gameObject()) : start,
                           0.0f);
        // The last step can pass 1, and glm::mix would overshoot the target without the min.
        rect->anchoredPosition = glm::vec2(calm ? glm::mix(from, to, std::min(fly, 1.0f))
                                                : MoreMaths::Slerp(from, to, fly));
        t.SetLocalScale(MoreMaths::Slerp(localScaleMoveStart, localScaleMoveEnd, fly));
        co_await EndOfFrame{};
    }
    Object::Destroy(coin);
    --coinsInFlight;
    ++coinsArrived;
}
