// The smallest playable table for a test: a fresh world with an empty in-memory store and a
// fixed seed (WorldFixture), scripted haptics and analytics, and the whole table scene built
// into it (TableBuilder). Helpers aim fingers at the table and count what lies on it.
#pragma once

#include "core/big_number.h"
#include "scenes/table_builder.h"
#include "support/services/scripted_analytics_service.h"
#include "support/services/scripted_haptic_service.h"
#include "support/world_fixture.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class CoreSceneFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the table (called by SetUp unless a test wants other options first).
    virtual TableSceneOptions Options() const { return {}; }

    /// The screen pixel (top-left origin) the main camera sees a world point at.
    glm::vec2 ScreenPoint(glm::vec3 world) const;
    /// The screen pixel at the middle of the button's cap.
    glm::vec2 ButtonScreenPoint() const;
    /// The value of the coins a drop of `amount` makes (fractions of a coin do not drop).
    BigNumber ValueInCoins(const BigNumber& amount) const;
    /// The total value of the lootable coins on the table.
    BigNumber ValueOnTable() const;
    int CoinsOnTable() const;
    /// Steps frames until every coin on the table sleeps (at most `maxSeconds`); true when
    /// they all came to rest.
    bool StepUntilCoinsRest(double maxSeconds = 10.0);

    TableScene scene;
    ScriptedHapticService* haptics = nullptr;
    ScriptedAnalyticsService* analytics = nullptr;
};
