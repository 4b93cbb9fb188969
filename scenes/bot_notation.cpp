/*
 * Writes the gold balance in each number notation in turn and records whether the text fits its
 * field. Look does this once per BotNotation, when the balance is large enough, and WriteSummary
 * reports the records. The display notation is a shared setting, so Look changes it only within
 * that one call and puts it back before returning.
 */
#include "scenes/bot_notation.h"

#include "core/number_notation.h"
#include "core/player_balance_ui.h"
#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

namespace {

BotNotation* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotNotation>() : nullptr;
}

/// Whether `text` fits its box: laid out as the screen does (shrunk when it shrinks), with the
/// font's estimated widths.
bool Fits(const Text& text) {
    const glm::vec2 box = RectTransform::Of(text.gameObject())->Size();
    const TextLayout layout = text.Layout(ApproximateMetrics(text.bold), box);
    // The small margin absorbs rounding: in a box 200 wide, a width of 200.005 still fits and
    // 200.02 does not.
    return layout.Width() <= box.x + 0.01f && layout.Height() <= box.y + 0.01f;
}

}  // namespace

bool BotNotation::Look() {
    BotNotation* bot = Current();
    // Read once: the look by name walks every object, so it waits until it is needed.
    if (bot == nullptr || !bot->seen.empty()) return false;
    // Below kWorthReading nothing is recorded, so `seen` stays empty and a later call tries again.
    const PlayerCurrency* currency = PlayerCurrency::Active();
    if (currency == nullptr || currency->TotalCoinRawValueBalance() < BigNumber(kWorthReading))
        return false;
    Object* field = Object::Find("Balance");
    Text* balance = field != nullptr ? field->GetComponent<Text>() : nullptr;
    if (balance == nullptr) return false;
    const BigNumber gold = currency->TotalCoinRawValueBalance();
    const NumberNotation chosen = NumberNotations::Display();
    for (NumberNotation notation : NumberNotations::kAll) {
        // GoldText is given no notation of its own, so the display setting has to change before
        // the text is made.
        NumberNotations::SetDisplay(notation);
        balance->text = PlayerBalanceUI::GoldText(gold);
        bot->seen.push_back(
            {std::string(NumberNotations::Name(notation)), balance->text, Fits(*balance)});
    }
    NumberNotations::SetDisplay(chosen);
    // Written again after the setting is restored, or the field would be left showing the last
    // notation tried.
    balance->text = PlayerBalanceUI::GoldText(gold);
    return true;
}

void BotNotation::WriteSummary(nlohmann::json& summary) {
    const BotNotation* bot = Current();
    if (bot == nullptr) return;
    // If the balance was never read, "notations" is still written, as an empty object.
    nlohmann::json notations = nlohmann::json::object();
    for (const Seen& seen : bot->seen)
        notations[seen.notation] = {{"balance", seen.balance}, {"fits", seen.fits}};
    summary["notations"] = std::move(notations);
}
