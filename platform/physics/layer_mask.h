// Named physics layers (32 of them) and masks of layers. Every object sits on one layer; ray and
// sphere casts take a mask of the layers they may hit, and the collision matrix (Physics) says
// which pairs of layers touch at all. Names are project-wide and set once at start-up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
    static constexpr int kLayerCount = 32;

    /// The bits of the layers in the mask (bit i = layer i).
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    /// The index of the layer with that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer; empty for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    /// Names a layer (start-up configuration). An index outside 0..31 or a name already used by
    /// another layer is refused with one error line.
    static void SetLayerName(int layer, std::string_view name);
    /// The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    /// Restores the built-in names and forgets every other one (tests).
    static void ResetNames();

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(value) >> layer) & 1u);
    }
};
