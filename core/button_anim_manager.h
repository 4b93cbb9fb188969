// The animation set of the menu buttons' attention wiggle. The A/B configuration names the set
// at boot; the upgrade, companion, map, shop, missions, achievements and piggy-bank buttons take
// its controller when they start. It survives scene loads.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/render/animator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// One named animation set.
struct KeyAnimPair {
    std::string name;
    std::shared_ptr<const AnimatorController> anim;
};

class ButtonAnimManager : public Behaviour {
public:
    /// The latest set manager created (it replaces any earlier one); nullptr when there is none.
    static ButtonAnimManager* Instance();

    std::vector<KeyAnimPair> keyAnimPairs;

    /// Takes the instance slot and keeps its object across scene loads.
    void Awake() override;

    /// Makes the pair named `key` active; the first pair when none has that name.
    void Init(std::string_view key);
    /// The chosen pair (nullptr before Init, or when there are no pairs).
    const KeyAnimPair* ActivePair() const;

private:
    int activeIndex = -1;
};
