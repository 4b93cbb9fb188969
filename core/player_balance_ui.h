// The balance display: the gold text ("<sprite=0> 1.50K") and the key count, kept up to date
// through the currency's change notices. It also fixes the point in the 3D world that lies
// behind the gold text: looted coins fly there and spent coins start from there.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/world_value.h"

#include <glm/vec3.hpp>

#include <string>

class Text;

class PlayerBalanceUI : public Behaviour {
public:
    /// The world point behind the gold balance text (set when the display is created).
    static inline WorldValue<glm::vec3> CurrencyUI_WorldPos{glm::vec3(0.0f)};

    /// `goldText` defaults to the first text on this object or below it; without `keyText`
    /// the key count is not shown. The main camera and the texts' canvas must exist already.
    explicit PlayerBalanceUI(Text* goldText = nullptr, Text* keyText = nullptr);

    Text* goldText;
    Text* keyText;
    /// Depth in front of the main camera of CurrencyUI_WorldPos, in world units.
    float screenToWorldPosZ = 5.0f;

    void Awake() override;
    void OnDestroy() override;

    /// The gold text of a balance: "<sprite=0> " + its display text ("F1").
    static std::string GoldText(const BigNumber& balance);

private:
    void UpdateGold();
    void UpdateKeys();
};
