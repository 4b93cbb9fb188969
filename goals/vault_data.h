// One vault of the chain: a money box that stands on the table until the gold received reaches
// its required amount and its reward has been claimed. The chain comes from data/vaults.json
// (VaultsData); each vault keeps its progress in the store under keys built from its name.
#pragma once

#include "core/big_number.h"
#include "platform/events/event.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class VaultData {
public:
    static constexpr const char* COLLECTED_AMOUNT_PREFIX = "COLLECTED_AMOUNT_VAULT_";
    /// The stored key's spelling is kept as saves have it.
    static constexpr const char* CLAIMED_STATUS_PREFIX = "CLAIMED_STAUTS_VAULT_";

    /// The vault's name in the data; its stored keys end with it.
    std::string name;
    BigNumber requiredAmount = BigNumber(1000.0);
    BigNumber collectedAmount;
    /// Gold paid on claim.
    BigNumber reward = BigNumber(1000.0);
    bool Completed = false;
    bool Claimed = false;

    /// The fill after gold came in: collected ÷ required.
    Event<float> OnProgress;
    Event<VaultData*> OnCompleted;

    std::string COLLECTED_AMOUNT_KEY() const { return COLLECTED_AMOUNT_PREFIX + name; }
    std::string CLAIMED_STATUS_KEY() const { return CLAIMED_STATUS_PREFIX + name; }

    /// Counts `value` of received gold, announces the fill, stores it and completes the vault
    /// when it is full.
    void AddToCollectedAmount(const BigNumber& value);
    void Load();
    void Save() const;
    /// The reward has been taken (stored).
    void Claim();
    /// collected ÷ required as a plain fraction (0 when it cannot be told).
    float Fraction() const;
};

/// The vaults of data/vaults.json, in order, read and checked on load and reload.
struct VaultsData {
    static constexpr std::string_view kFileName = "vaults.json";

    struct Entry {
        std::string name;
        BigNumber requiredAmount;
        BigNumber reward;
    };
    std::vector<Entry> vaults;

    static VaultsData Load(const std::filesystem::path& file);
    static const VaultsData& Get();
};
