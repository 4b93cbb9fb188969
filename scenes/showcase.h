// The coin showcase: a walled table, the pipe over it, the big push button, the camera, the sky
// and the balance display, and a dropper that pours coins out of the pipe in bursts of at most
// 25 a frame, as a big push does in the game. `quibbet --showcase coins` shows it; the tests
// check the physics against it and the benchmarks time it.
//
// Layout (world units, y up, the camera looking down the table toward +z): the table top is the
// plane y = 0 within x in ±5 and z in ±7, walled in; the button stands at the near end, the
// pipe's mouth hangs over the middle.
#pragma once

#include "platform/engine/behaviour.h"

#include <nlohmann/json.hpp>

#include <glm/vec3.hpp>

#include <vector>

struct Finger;
class Rigidbody;
class Text;
class World;

struct ShowcaseOptions {
    /// Coins to drop.
    int coins = 500;
    /// Most coins created in one frame.
    int coinsPerFrame = 25;
};

/// Milliseconds per frame, gathered over a run.
class FrameTimes {
public:
    void Add(double milliseconds) { samples.push_back(milliseconds); }
    int Count() const { return static_cast<int>(samples.size()); }
    /// The value below which `fraction` (0 … 1) of the samples lie (nearest rank); 0 when empty.
    double Percentile(double fraction) const;
    double Median() const { return Percentile(0.5); }

private:
    std::vector<double> samples;
};

/// How a showcase run ended.
struct ShowcaseReport {
    int coinsDropped = 0;
    int coinsOnTable = 0;
    int coinsLost = 0;
    /// Milliseconds of World::Step per frame over the run (physics and behaviours; with a window
    /// the drawing too).
    double frameMsMedian = 0.0;
    double frameMsP95 = 0.0;
    int frames = 0;
    /// Every coin was dropped and came to rest before the run ended.
    bool settled = false;
    /// Coins sunk into another: their centre lies closer to another coin's than nine tenths of
    /// a coin's thickness.
    int coinsSunk = 0;
    /// How deep the two most overlapping coins sink into each other (millimetres).
    double deepestOverlapMm = 0.0;

    /// The run summary's keys: "coins_dropped", "coins_on_table", "coins_lost",
    /// "frame_ms_median", "frame_ms_p95", "settled", "coins_sunk", "deepest_overlap_mm".
    void WriteTo(nlohmann::json& summary) const;
};

class CoinShowcase : public Behaviour {
public:
    // The table's measures (world units).
    static constexpr float kTableHalfWidth = 5.0f;
    static constexpr float kTableHalfDepth = 7.0f;
    static constexpr float kWallHeight = 1.5f;
    static constexpr glm::vec3 kPipeMouth{0.0f, 5.5f, 1.0f};
    static constexpr glm::vec3 kButtonPosition{0.0f, 0.0f, -5.3f};
    // A coin: a thin cylinder lying flat.
    static constexpr float kCoinRadius = 0.3f;
    static constexpr float kCoinThickness = 0.09f;
    /// Kilograms.
    static constexpr float kCoinMass = 1.0f;
    /// Seconds a dropped coin flies without its collider, so a burst spreads before it collides.
    static constexpr float kColliderDowntime = 0.5f;
    // Physics layers.
    static constexpr int kButtonLayer = 8;
    static constexpr int kTableLayer = 9;
    static constexpr int kCoinLayer = 10;

    /// Builds the showcase into the running world's active scene and starts the drop.
    static CoinShowcase* Build(const ShowcaseOptions& options = {});

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    int CoinsDropped() const { return static_cast<int>(coins.size()); }
    bool AllDropped() const { return CoinsDropped() >= options.coins; }
    /// Every coin dropped so far is asleep or as good as still.
    bool AtRest() const;
    /// Dropped coins inside the table's rectangle and not below its top.
    int CoinsOnTable() const;
    /// Dropped coins that fell off the table or through it.
    int CoinsLost() const { return CoinsDropped() - CoinsOnTable(); }
    /// Dropped coins whose centre lies closer than nine tenths of a coin's thickness to another
    /// coin's centre: one has sunk into the other.
    int CoinsSunk() const;
    /// All dropped and at rest.
    bool Finished() const { return AllDropped() && AtRest(); }
    const std::vector<Rigidbody*>& Coins() const { return coins; }
    /// Drops `count` more coins (the button's push in a window).
    void Drop(int count);

    ShowcaseReport Report(const FrameTimes& times) const;

    /// Steps `world` until the drop is finished or `timeLimitSeconds` of game time have passed,
    /// timing every World::Step.
    static ShowcaseReport Run(World& world, CoinShowcase& showcase, double timeLimitSeconds = 30.0);

private:
    void OnFingerDown(const Finger& finger);
    Routine DropCoins(int count);
    /// Coins made so far this frame.
    int CoinsThisFrame();
    void DropCoin();
    void RefreshBalance();

    ShowcaseOptions options;
    Text* balanceText = nullptr;
    Text* captionText = nullptr;
    std::vector<Rigidbody*> coins;
    /// Each coin's value, by the index in `coins`.
    std::vector<int> values;
    int frameCounter = 0;
    int counterFrame = -1;
    double shownBalance = -1.0;
    int shownOnTable = -1;
    int shownDropped = -1;
};
