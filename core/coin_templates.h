// The physical coins: one pool template per denomination (named after its `prefab`), building a
// thin lying coin in the denomination's colour with a rigid body, a collider, a trail for its
// flight and its LootableCurrency. The tiers are told apart by more than colour: each has its
// own edge (round, octagon, hexagon, pentagon) and one to four pips on its faces, on the table
// and on its icon alike.
#pragma once

#include "core/coin_data.h"
#include "platform/ui/sprite_art.h"

#include <vector>

class Object;

class CoinTemplates {
public:
    /// World units.
    static constexpr float kRadius = 0.25f;
    static constexpr float kThickness = 0.05f;
    /// Kilograms.
    static constexpr float kMass = 1.0f;
    /// Name of the layer fresh coins are built on.
    static constexpr const char* kCoinLayerName = "Coin";

    /// The edge and pips of the coin of `tier` (0 the smallest of the ascending ladder): tiers
    /// go through the four pip counts on each edge shape, then on to the next shape.
    static CoinMarks MarksOf(int tier);

    /// Registers the template of every coin of the ascending ladder `coins` (replacing earlier
    /// ones of the same names); the i-th coin has the marks of tier i.
    static void Register(const std::vector<const CoinData*>& coins);
};
