#include "scenes/notation_setup.h"

#include "core/number_notation.h"
#include "core/player_currency.h"
#include "ui/settings_manager.h"

#include <iterator>
#include <string>
#include <vector>

void NotationSetup::Build() {
    SettingsManager* settings = SettingsManager::Active();
    if (settings == nullptr) return;
    std::vector<std::string> labels;
    for (NumberNotation notation : NumberNotations::kAll)
        labels.emplace_back(NumberNotations::Label(notation));
    settings->AddChoice(
        kRow, "Numbers", std::move(labels),
        [] { return static_cast<int>(NumberNotations::Display()); }, &NotationSetup::Choose);
}

void NotationSetup::Choose(int notation) {
    if (notation < 0 || notation >= static_cast<int>(std::size(NumberNotations::kAll))) return;
    NumberNotations::Set(NumberNotations::kAll[notation]);
    // The balance and everything that follows it (prices, affordability) are written again;
    // the windows write theirs when they open.
    PlayerCurrency::OnPlayerGoldBalanceChanged.Raise();
}
