/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks.
 * Lookups scan the table from layer 0, and both naming a layer and building a mask go through that
 * same lookup. The table has no lock, so renaming must not overlap with lookups on other threads.
 */
#include "platform/physics/layer_mask.h"

#include "platform/log/log.h"

#include <array>

namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Built on first use, so other static initialisers can call in safely.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Layer index {} is outside 0..31; name \"{}\" ignored", layer, name);
        return;
    }
    // An empty name looks up as -1, so it passes this check and clears the layer's name.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error("Layer name \"{}\" is already layer {}; not given to layer {}", name, existing,
                   layer);
        return;
    }
    Names()[layer] = std::string(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned bits = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // "Default" and "Water" give 1 | 16 = 17. The unsigned 1u keeps layer 31 clear of signed
        // overflow.
        if (layer >= 0) bits |= 1u << layer;
    }
    return static_cast<int>(bits);
}

void LayerMask::ResetNames() {
    Names() = BuiltInNames();
}
