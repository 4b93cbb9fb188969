/*
 * Runs one entry of the world map from its construction to its live refresh. BuildEntry makes the
 * object with its parts and binds the tap to LoadWorld, and Init then gives it a world and a side,
 * so the parts have to exist by then. UpdateStateUI derives one of three states from the world
 * manager, and that state decides which badge shows and whether the lower text holds an income or
 * a required level. A per-frame routine reads the same state to know what can still change.
 */
#include "progression/world_ui.h"

#include "core/big_number.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/i_passive_income.h"
#include "progression/world_manager.h"
#include "ui/ui_phrases.h"
#include "ui/window_builder.h"

namespace {

// Negating x means a second call undoes the first: the icon built at x 200 goes to -200, and a
// text at -20 goes to 20.
void Mirror(Object* part) {
    if (part == nullptr) return;
    RectTransform* rect = RectTransform::Of(part);
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
}

void Show(Object* part, bool shown) {
    if (part != nullptr) part->SetActive(shown);
}

constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// A small labelled badge under the entry's texts.
Object* Badge(Object* entry, const std::string& name, glm::vec4 color, const std::string& text) {
    // The three badges are built at this same place, so they cover one another unless just one is
    // active. UpdateStateUI sees to that.
    Image* badge = WindowBuilder::Panel(entry, name, {0.5f, 0.0f}, {220.0f, 44.0f}, {-20.0f, 14.0f},
                                        color, 22.0f);
    badge->raycastTarget = false;
    WindowBuilder::Label(badge->gameObject(), "Label", {0.5f, 0.5f}, {210.0f, 40.0f}, {0.0f, 0.0f},
                         text, 26.0f, kWhite, TextAlignment::Center, true);
    return badge->gameObject();
}

}  // namespace

// Gives -1 when there is no manager, so callers test for a negative index before using it. They
// also make sure displayedWorld is set before they get here.
int WorldUI::WorldIndex() const {
    const WorldManager* worlds = WorldManager::Active();
    return worlds != nullptr ? worlds->GetWorldId(displayedWorld) : -1;
}

// Meant to run once per entry: each call for the left side mirrors the parts again, so a second
// one would move them back to the right.
void WorldUI::Init(const WorldData* world, bool displayOnRight, bool isFirst) {
    displayedWorld = world;
    UpdateStateUI();
    // The texts stand a little off centre, away from the picture: they move over with it.
    if (!displayOnRight) {
        // BuildEntry lays the parts out for the right side. The component pointers are tested here
        // because gameObject() needs an object; Mirror itself skips the nulls this leaves in the
        // list.
        for (Object* part : {icon != nullptr ? icon->gameObject() : nullptr, road,
                             worldNumber != nullptr ? worldNumber->gameObject() : nullptr,
                             title != nullptr ? title->gameObject() : nullptr,
                             cpsText != nullptr ? cpsText->gameObject() : nullptr, isCurrentDisplay,
                             farmingDisplay, lockedDisplay}) {
            Mirror(part);
        }
    }
    if (icon != nullptr && world != nullptr) {
        icon->gradient = VertexGradient::TopBottom(world->worldIconColor1, world->worldIconColor2);
    }
    if (isFirst) Show(road, false);
}

// Does nothing for a locked world, an unknown index or the world loaded last. The last test uses
// the manager's lastLoadedWorldIndex, while the badge state is worked out from WorldId().
void WorldUI::LoadWorld() {
    if (displayedWorld == nullptr || !displayedWorld->IsUnlocked()) return;
    WorldManager* worlds = WorldManager::Active();
    const int index = WorldIndex();
    if (worlds == nullptr || index < 0 || index == worlds->lastLoadedWorldIndex) return;
    worlds->LoadWorld(index);
}

void WorldUI::UpdateStateUI() {
    if (displayedWorld == nullptr) return;
    const int index = WorldIndex();
    // The current world is tested first, so it counts as current without being asked whether it is
    // unlocked. The test for a negative index keeps a missing manager's -1 from matching.
    if (index >= 0 && index == WorldManager::WorldId()) {
        state = uiState::current;
    } else if (displayedWorld->IsUnlocked()) {
        state = uiState::otherUnlocked;
    } else {
        state = uiState::otherLocked;
    }
    if (worldNumber != nullptr) {
        // worldOrder counts from 0, so the world with order 0 is shown as number 1.
        worldNumber->text = FormatPhrase(CachedPhrase(worldNumberStr, worldNumber_phrase),
                                         displayedWorld->worldOrder + 1);
    }
    Show(isCurrentDisplay, state == uiState::current);
    Show(farmingDisplay, state == uiState::otherUnlocked);
    Show(lockedDisplay, state == uiState::otherLocked);
    // Title and lower text serve both cases. A locked world that needs level 30 reads "<sprite=1>
    // 30", and an open one gets its income behind sprite 0.
    if (state == uiState::otherLocked) {
        if (title != nullptr) title->text = CachedPhrase(requiredLevelStr, requiredLevel_phrase);
        if (cpsText != nullptr)
            cpsText->text = "<sprite=1> " + std::to_string(displayedWorld->requiredLevelToUnlock);
    } else {
        if (title != nullptr) title->text = CachedPhrase(averageIncomeStr, averageIncome_phrase);
        WriteIncome();
    }
}

void WorldUI::WriteIncome() {
    if (cpsText == nullptr) return;
    const IPassiveIncome* time = Hook<IPassiveIncome>::Get();
    const int index = WorldIndex();
    // Without an income service or a known index the entry shows zero, not the text it had before.
    const BigNumber income =
        time != nullptr && index >= 0 ? time->GetCPSForWorld(index) : BigNumber::Zero();
    cpsText->text = "<sprite=0> " + income.ToString() + "/s";
}

void WorldUI::OnEnable() {
    StartRoutine(RefreshWhileShown());
}

Routine WorldUI::RefreshWhileShown() {
    for (;;) {
        // Waiting comes first in the loop, so the continue below for an entry without a world
        // still gives up the frame and does not spin.
        co_await EndOfFrame{};
        if (displayedWorld == nullptr) continue;
        // The unlock test runs only while the entry is locked. UpdateStateUI then moves the state
        // on, so the full rewrite happens once, and after that only the current world's income is
        // written each frame.
        if (state == uiState::otherLocked && displayedWorld->IsUnlocked()) {
            UpdateStateUI();
        } else if (state == uiState::current) {
            WriteIncome();
        }
    }
}

Object* WorldUI::BuildEntry() {
    Object* entry = Object::Create("World Entry");
    RectTransform::Of(entry)->SetFixed({0.5f, 1.0f}, {600.0f, 250.0f});
    // An invisible panel catches the tap for the entry's button.
    entry->AddComponent<Image>()->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    WorldUI* ui = entry->AddComponent<WorldUI>();
    ui->button = entry->AddComponent<Button>();
    ui->button->onClick.Subscribe(ui, &WorldUI::LoadWorld);

    ui->road = WindowBuilder::Panel(entry, "Road", {0.5f, 0.5f}, {26.0f, 150.0f}, {200.0f, 120.0f},
                                    {0.85f, 0.7f, 0.45f, 1.0f}, 8.0f)
                   ->gameObject();
    // Road, icon and badges opt out of raycasts, which leaves the tap to the entry's own
    // transparent panel.
    ui->road->GetComponent<Image>()->raycastTarget = false;
    ui->icon = WindowBuilder::Panel(entry, "Icon", {0.5f, 0.5f}, {150.0f, 150.0f}, {200.0f, 10.0f},
                                    kWhite, 75.0f);
    ui->icon->raycastTarget = false;
    ui->worldNumber =
        WindowBuilder::Label(entry, "World Number", {0.5f, 1.0f}, {280.0f, 60.0f}, {-20.0f, -20.0f},
                             "", 48.0f, kInk, TextAlignment::Center, true);
    ui->title = WindowBuilder::Label(entry, "Title", {0.5f, 1.0f}, {280.0f, 40.0f},
                                     {-20.0f, -86.0f}, "", 28.0f, kInk, TextAlignment::Center);
    ui->title->autoSize = true;
    ui->cpsText =
        WindowBuilder::Label(entry, "Income", {0.5f, 1.0f}, {280.0f, 50.0f}, {-20.0f, -130.0f}, "",
                             36.0f, kInk, TextAlignment::Center, true);
    ui->cpsText->autoSize = true;  // an income in any notation stays on its line
    ui->isCurrentDisplay = Badge(entry, "Current", {0.3f, 0.7f, 0.35f, 1.0f},
                                 Localization::Get("world_current", "You are here"));
    ui->farmingDisplay = Badge(entry, "Farming", {0.95f, 0.6f, 0.15f, 1.0f},
                               Localization::Get("world_farming", "Farming"));
    ui->lockedDisplay = Badge(entry, "Locked", {0.45f, 0.42f, 0.42f, 1.0f},
                              Localization::Get("general_locked", "Locked"));
    return entry;
}
