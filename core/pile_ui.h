// One pile of the coin-pile display: a stack of one denomination's coins whose height (its fill,
// 0 to 1 of a full pile) grows and shrinks smoothly toward the wallet's count. Every frame of a
// change plays a coin effect at the pile's top; while coins are spent toward a target (the piggy
// bank), one coin a frame flies from the top to it.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

#include <glm/vec3.hpp>

#include <memory>

class Material;
class Transform;
struct CoinData;

class PileUI : public Behaviour {
public:
    const CoinData* relatedCoin = nullptr;
    /// The stack drawn for the fill: scaled up from the pile's foot (nullptr: nothing drawn).
    Transform* fillImage = nullptr;
    /// 0 (empty) to 1 (a full pile).
    float fill = 0.0f;
    /// Progress of the running change, 0 to 1.
    float lerp = 1.0f;
    float startFill = 0.0f;
    float targetFill = 0.0f;
    /// The pile's current top, where its coin effects play.
    glm::vec3 targetPos{0.0f};
    /// Where spent coins fly while the pile shrinks (nullptr: none fly).
    Transform* flyTarget = nullptr;
    /// Render layer of flying coins (-1: the looted layer).
    int layer = -1;

    /// Remembers the coin and starts the fill routine.
    void Initialize(const CoinData* coin);
    /// A new fill, reached smoothly (or at once when `instant`); spent coins fly to `target`.
    void UpdateTarget(float newTarget, bool instant, Transform* target, int newLayer);
    /// The look of the pile's coins.
    void SetImage(const std::shared_ptr<Material>& newSprite);

private:
    Routine UpdateFill();
    void DrawFill();
    void SpendCoin(glm::vec3 top);
};
