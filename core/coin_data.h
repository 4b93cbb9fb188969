// One coin denomination of the decimal coin ladder: Bronze is worth 1, Silver 10, Gold 100, and
// so on. The ladder is designer data (data/coins.json, loaded by GameData); the wallet, the
// spawner, the piles and the balance display all refer to a denomination by its record.
#pragma once

#include "core/big_number.h"
#include "platform/pool/pool.h"

#include <glm/vec3.hpp>

#include <string>

struct CoinData {
    /// The denomination's English name; part of its wallet key ("PLAYER_WALLET_Gold_0").
    std::string name = "Bronze";
    /// Localization phrase of the name shown to the player.
    std::string name_phrase;
    /// The value of one coin: 10^i for the i-th denomination of the ladder.
    BigNumber rawValue = 1;
    /// Body colour of the coin mesh and of its sprite; rim colour of both.
    glm::vec3 color{0.8f, 0.5f, 0.2f};
    glm::vec3 rimColor{0.55f, 0.33f, 0.12f};
    /// The picture stamped on the coin's face and sprite ("star", "crown", ...).
    std::string emboss = "star";
    /// Object-pool template of the physical coin dropped on the table.
    ObjectTemplate prefab;
    /// Sprite set that shows this coin as "<sprite=0>" in texts.
    std::string SpriteAsset;
    /// The coin's picture in the pile display.
    std::string pileImage;

    /// Matches a denomination with the same name, the same template and an equal value.
    struct CoinDataSearch {
        const CoinData& target;
        bool operator()(const CoinData& other) const {
            return other.name == target.name && other.prefab.name == target.prefab.name &&
                   other.rawValue == target.rawValue;
        }
        bool operator()(const CoinData* other) const { return other != nullptr && (*this)(*other); }
    };
};
