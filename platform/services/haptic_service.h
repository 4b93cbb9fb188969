// Haptic pulses of the game (a light tap on every push, a success on a completed task...). The
// player can switch them off in the settings; pulses given while on are counted by type.
#pragma once

#include <array>

enum class HapticType { LightImpact, MediumImpact, SoftImpact, Success, Failure };

class HapticService {
public:
    static constexpr int kTypeCount = 5;

    virtual ~HapticService() = default;

    /// Gives one pulse of `type`, unless switched off.
    void Play(HapticType type) {
        if (!enabled) return;
        ++counts[static_cast<int>(type)];
        Pulse(type);
    }
    void LightImpact() { Play(HapticType::LightImpact); }
    void MediumImpact() { Play(HapticType::MediumImpact); }
    void SoftImpact() { Play(HapticType::SoftImpact); }
    void Success() { Play(HapticType::Success); }
    void Failure() { Play(HapticType::Failure); }

    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    /// Pulses of `type` given since this service was created.
    int Count(HapticType type) const { return counts[static_cast<int>(type)]; }

protected:
    /// Makes the device feel one pulse.
    virtual void Pulse(HapticType type) = 0;

private:
    bool enabled = true;
    std::array<int, kTypeCount> counts{};
};
