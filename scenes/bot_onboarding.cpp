/*
 * Both functions are stateless: one presses its way through the map to the second world while that
 * hint is active, the other copies a progress count into the run summary. The travel uses only
 * button clicks, and a missing object or a refused click ends it with false, so a later call can
 * start again from whatever is open by then.
 */
#include "scenes/bot_onboarding.h"

#include "liveops/onboarding.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "progression/map_window.h"
#include "progression/world_manager.h"
#include "progression/world_ui.h"
#include "scenes/hud.h"
#include "ui/gui_manager.h"

#include <nlohmann/json.hpp>

namespace {

constexpr size_t kWorldHint = 5;

}  // namespace

bool BotOnboarding::TravelByHint() {
    const Onboarding* onboarding = Onboarding::Instance();
    GUIManager* gui = Singleton<GUIManager>::Get();
    const WorldManager* worlds = WorldManager::Active();
    if (onboarding == nullptr || gui == nullptr || worlds == nullptr ||
        gui->mapsWindow == nullptr || worlds->allWorldData.size() < 2) {
        return false;
    }
    const Object* hint = onboarding->onboardings[kWorldHint];
    if (hint == nullptr || !hint->ActiveInHierarchy()) return false;
    // A map that is already open is used as it stands; its button is pressed only when the window
    // is not active.
    if (!gui->mapsWindow->ActiveSelf()) {
        Object* mapButton = Object::Find(Hud::kMapButton);
        Button* button = mapButton != nullptr ? mapButton->GetComponent<Button>() : nullptr;
        if (button == nullptr || !button->Click()) return false;
    }
    const MapWindow* map = gui->mapsWindow->GetComponent<MapWindow>();
    if (map == nullptr) return false;
    // Index 1 exists because of the size check above. Entries are matched by address, so
    // displayedWorld has to point at this very element, not at a copy.
    const WorldData* next = &worlds->allWorldData[1];
    for (WorldUI* entry : map->Entries()) {
        if (entry->displayedWorld == next && entry->button != nullptr)
            return entry->button->Click();
    }
    return false;
}

void BotOnboarding::WriteSummary(nlohmann::json& summary) {
    summary["onboarding_steps_done"] = OnboardingSteps::StepsDone();
}
