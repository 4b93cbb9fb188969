// One bar pattern of the rhythm game: how many beats a bar has, how many slots each beat is cut
// into, and how its notes look (a material per art style) and burst when hit.
#pragma once

#include "core/material_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/pool/pool.h"

#include <memory>

class Material;

struct BeatData {
    int beatsInBar = 4;
    int subdivisions = 1;
    std::shared_ptr<Material> material_standard;
    std::shared_ptr<Material> material_flatkit;
    /// The one in use (see SetupMaterial).
    std::shared_ptr<Material> material;
    ObjectTemplate hitEffect;
    /// Handed to the notes; they do not play it.
    const AudioClip* sound = nullptr;

    /// Picks the flat material for the flat style, else the standard one.
    void SetupMaterial(MaterialStyle style) {
        material = style == MaterialStyle::Flatkit ? material_flatkit : material_standard;
    }
};
