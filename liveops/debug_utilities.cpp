/*
 * Offers a fixed table of developer commands to the debug console and carries them out on the
 * currency, the upgrades, the push button and the interface. Start registers the table's rows, and
 * OnDestroy withdraws them. DebugCanvasGroup components add their groups to the shared `uis` list,
 * which ToggleUI walks to hide or show them together.
 */
#include "liveops/debug_utilities.h"

#include "core/big_number.h"
#include "core/button_manager.h"
#include "core/player_currency.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/debug_console.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/ui/canvas_group.h"
#include "progression/upgrade_manager.h"

#include <algorithm>

namespace {

struct NamedCommand {
    const char* name;
    void (DebugUtilities::*run)();
};

// The single source for both registration and CommandNames, so the two agree in names and order; a
// new command needs just a row here. Being a function-local static, it is built on first use.
const std::vector<NamedCommand>& Commands() {
    static const std::vector<NamedCommand> commands{
        {"Toggle UI", &DebugUtilities::ToggleUI},
        {"AddCurrentX5000", &DebugUtilities::AddCurrentX5000},
        {"AddCurrentX20000", &DebugUtilities::AddCurrentX20000},
        {"Add1Billion", &DebugUtilities::Add1Billion},
        {"AddALOT", &DebugUtilities::AddALOT},
        {"CoinLevelUp1", &DebugUtilities::CoinLevelUp1},
        {"CoinLevelUp5", &DebugUtilities::CoinLevelUp5},
    };
    return commands;
}

void AddMoney(const BigNumber& amount) {
    if (PlayerCurrency* currency = PlayerCurrency::Active()) {
        currency->AddMoney(amount, false);
    } else {
        Log::Error("DebugUtilities: no currency to add {} to", amount.ToString());
    }
}

}  // namespace

bool DebugUtilities::AddUI(CanvasGroup* ui) {
    DebugUtilities* debug = Instance();
    if (debug == nullptr || ui == nullptr) return false;
    debug->uis.push_back(ui);
    return true;
}

const std::vector<std::string>& DebugUtilities::CommandNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const NamedCommand& command : Commands())
            all.emplace_back(command.name);
        return all;
    }();
    return names;
}

void DebugUtilities::Awake() {
    // With Overwrite a later instance takes over, so Instance() and AddUI go to the newest one.
    Singleton<DebugUtilities>::Register(this, SingletonPolicy::Overwrite);
}

void DebugUtilities::Start() {
    // The callback holds a bare `this`, so it must not outlive the object; OnDestroy unregisters
    // it for that reason. The method pointer is copied into the callback.
    for (const NamedCommand& command : Commands())
        DebugConsole::Register(this, command.name, [this, run = command.run] { (this->*run)(); });
}

void DebugUtilities::OnDestroy() {
    DebugConsole::UnregisterAll(this);
}

void DebugUtilities::ToggleUI() {
    AdsManager* ads = AdsManager::Active();
    // The exact comparison works because only 0 and 1 are assigned here. Any other value counts as
    // hidden, so from 0.5 the next toggle shows everything.
    if (uiAlpha == 1.0f) {
        uiAlpha = 0.0f;
        if (ads != nullptr) ads->HideBanner();
    } else {
        uiAlpha = 1.0f;
        if (ads != nullptr) ads->ShowBaner();
    }
    const bool shown = uiAlpha == 1.0f;
    // The pointers are used without a check: AddUI refuses null, and a DebugCanvasGroup removes
    // its group when destroyed.
    for (CanvasGroup* ui : uis) {
        ui->alpha = uiAlpha;
        ui->interactable = shown;
        ui->blocksRaycasts = shown;
    }
}

void DebugUtilities::AddHighestPushValues(double times) {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    if (upgrades == nullptr) {
        Log::Error("DebugUtilities: no upgrades to take the push value from");
        return;
    }
    // The product is computed in double: a highest push value of 12 with `times` 5000 adds 60000.
    AddMoney(BigNumber(upgrades->GetHighestPushValue().ToDouble() * times));
}

void DebugUtilities::AddCurrentX5000() {
    AddHighestPushValues(5000.0);
}

void DebugUtilities::AddCurrentX20000() {
    AddHighestPushValues(20000.0);
}

void DebugUtilities::Add1Billion() {
    // The second argument counts powers of a thousand: 1.0 with 3 is 1e9, and 999.0 with 25 below
    // is 999e75.
    AddMoney(BigNumber(1.0, 3));
}

void DebugUtilities::AddALOT() {
    AddMoney(BigNumber(999.0, 25));
}

void DebugUtilities::CoinLevelUp1() {
    if (ButtonManager* button = ButtonManager::Instance()) button->FreeLevelUp();
}

void DebugUtilities::CoinLevelUp5() {
    for (int i = 0; i < 5; ++i)
        CoinLevelUp1();
}

void DebugCanvasGroup::Awake() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (group == nullptr) group = gameObject()->AddComponent<CanvasGroup>();
    // The group cannot be null here, so false means that there are no debug utilities.
    if (DebugUtilities::AddUI(group)) {
        registered = group;
        return;
    }
    // Reset before the removal, so that no hidden or untouchable state set on the group lingers on
    // the object.
    group->alpha = 1.0f;
    group->interactable = true;
    group->blocksRaycasts = true;
    Object::Destroy(group);
}

void DebugCanvasGroup::OnDestroy() {
    DebugUtilities* debug = DebugUtilities::Instance();
    // `registered` is null when Awake removed the group instead. If another instance has since
    // taken over, its list lacks the group and the erase changes nothing.
    if (debug != nullptr && registered != nullptr) std::erase(debug->uis, registered);
}
