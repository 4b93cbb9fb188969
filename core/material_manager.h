// The choice between the game's two art styles, lit (Standard) and cel-shaded (Flatkit), made by
// the remote A/B setting "use_flatkit": every listed renderer gets the material list of the
// chosen style. The push button, the piggy-bank button, the worlds and the rhythm level read the
// chosen style to pick their own materials.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/render/material.h"

#include <memory>
#include <string_view>
#include <vector>

class MeshRenderer;

enum class MaterialStyle { Standard = 0, Flatkit = 1 };

/// Renderers and the materials they wear in each style.
struct MaterialTestObject {
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<std::shared_ptr<Material>> standardMaterial;
    std::vector<std::shared_ptr<Material>> flatKitMaterial;
};

/// A group of styled renderers kept with the object they belong to (a prop, a world's skin).
class ObjectMaterialManager : public Behaviour {
public:
    std::vector<MaterialTestObject> materialTestObjects;
};

class MaterialManager : public Behaviour {
public:
    /// The latest manager created (it replaces any earlier one); nullptr when there is none.
    static MaterialManager* Instance();

    MaterialStyle ActiveStyle = MaterialStyle::Standard;
    std::vector<MaterialTestObject> materialTestObjects;
    std::vector<ObjectMaterialManager*> objectMaterialManagers;

    void Awake() override;

    /// Chooses the style from the remote setting and dresses every listed renderer in it.
    void Initialize();

    /// The style a "use_flatkit" value asks for: empty or "0" is Standard, anything else
    /// Flatkit.
    static MaterialStyle StyleFor(std::string_view useFlatkit);

private:
    void Apply(const MaterialTestObject& styled) const;
};
