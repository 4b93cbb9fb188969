// The physical coins: one pool template per denomination (named after its `prefab`), building a
// thin lying cylinder in the denomination's colour with a rigid body, a collider, a trail for its
// flight and its LootableCurrency.
#pragma once

#include "core/coin_data.h"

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

    /// Registers the template of every coin (replacing earlier ones of the same names).
    static void Register(const std::vector<const CoinData*>& coins);
};
