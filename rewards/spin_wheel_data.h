// The prize wheel as the designers wrote it in data/spin_wheel.json: the chance that a push drops
// a key, the spin's length and whole turns, and the eight segments in wheel order, each with its
// weight and its prize (gold worth push values, collectibles, special chests or diamonds, and
// how many). Read and checked on load and reload; a bad field gets one error line naming the file
// and the field and a safe value.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// What a segment pays.
enum class SpinRewardKind { Coin, Collectible, SpecialChest, Diamond };

/// One prize of the wheel.
struct SpinRewardData {
    SpinRewardKind kind = SpinRewardKind::Coin;
    /// Push values of gold, or pieces dropped from the pipe.
    int amountToSpawn = 1;
    /// The icon's width and height on the wheel (canvas units).
    float rescaleFactor = 88.0f;
};

/// One segment: its number (position + 1), its weight and its prize.
struct WeightedValue {
    int Value = 1;
    int Weight = 1;
    SpinRewardData reward;
};

struct SpinWheelData {
    static constexpr std::string_view kFileName = "spin_wheel.json";
    static constexpr int kSegments = 8;

    float keySpawnChance = 0.01f;
    float spinDuration = 5.0f;
    int amountOfRotations = 4;
    /// Offset of the icons' angles (radians).
    float angleOffset = 87.95f;
    std::array<WeightedValue, kSegments> segments{};

    SpinWheelData();
    static const SpinWheelData& Get();
    static SpinWheelData Load(const std::filesystem::path& file);
};

/// The kind named `name` ("coin", "collectible", "special_chest", "diamond"), or nothing.
std::optional<SpinRewardKind> SpinRewardKindByName(std::string_view name);
