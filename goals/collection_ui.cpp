/*
 * Builds the collection window and its opening button, and keeps the window's counts, fill bar and
 * bonus text up to date. BuildWindow makes one tile per kind and returns the entries through its
 * list; the collection manager holds the counts, and the window reads them back from there. A
 * looted event refreshes one tile and the totals, while Start and OnEnable refresh everything. A
 * tile's label, its entry and its id all use the same position, and that must stay so.
 */
#include "goals/collection_ui.h"

#include "core/game_events_manager.h"
#include "goals/collectible.h"
#include "goals/collection_data.h"
#include "goals/collection_manager.h"
#include "goals/figurine.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "ui/gui_manager.h"
#include "ui/interstitial_ui_click.h"
#include "ui/window_builder.h"

#include <fmt/format.h>

namespace {

constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr int kColumns = 3;
// Three columns of 196 make a grid 588 wide, which fits the 660 of the window; a wider tile or a
// fourth column needs a wider frame.
constexpr glm::vec2 kTileSize{196.0f, 200.0f};

/// The phrase with its {0} replaced by `value` (the phrase as it is when it has none).
std::string WithValue(std::string phrase, const std::string& value) {
    // Only the first {0} is replaced, and 3 is the length of that mark. A translation without the
    // mark is shown unchanged, so it loses the value but does not fail.
    const size_t at = phrase.find("{0}");
    if (at != std::string::npos) phrase.replace(at, 3, value);
    return phrase;
}

}  // namespace

void CollectionUI::Start() {
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnCollectibleLooted.Subscribe(this, &CollectionUI::UpdateElement);
        subscribed = true;
    }
    // Repeats the refresh of OnEnable, which may have found no collection manager yet and then
    // wrote nothing.
    UpdateAllElements();
}

void CollectionUI::OnEnable() {
    UpdateAllElements();
}

void CollectionUI::OnDestroy() {
    // The flag is set only in Start, so a window destroyed before its Start has nothing to
    // unsubscribe.
    if (!subscribed) return;
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnCollectibleLooted.Unsubscribe(this, &CollectionUI::UpdateElement);
}

// The id is used directly as an index into both the labels and the entries. An id outside either
// list, or a missing label, is ignored, so the window can be refreshed before the collection is
// filled.
void CollectionUI::WriteCount(size_t id) {
    const CollectionManager* collection = CollectionManager::Instance();
    if (collection == nullptr || id >= uiElementsSorted.size() ||
        id >= collection->Collectibles().size() || uiElementsSorted[id] == nullptr) {
        return;
    }
    Collectible* entry = collection->Collectibles()[id];
    uiElementsSorted[id]->text = fmt::format("{}/{}", entry->Owned, entry->maxToComplete);
    // Called directly so the tint changes together with the count, for instance when the first
    // piece ends the greyed-out state.
    entry->Update();
}

void CollectionUI::UpdateAllElements() {
    for (size_t i = 0; i < uiElementsSorted.size(); ++i)
        WriteCount(i);
    UpdateText();
}

// The label shows whatever Owned holds at this moment, so CollectionManager::AddToCollection has
// to handle the same event first for the new piece to appear. A negative id is stopped before the
// cast, which would turn it into a huge index.
void CollectionUI::UpdateElement(ICollectible* element) {
    if (element != nullptr && element->GetID() >= 0)
        WriteCount(static_cast<size_t>(element->GetID()));
    UpdateText();
}

void CollectionUI::UpdateText() {
    const CollectionManager* collection = CollectionManager::Instance();
    if (collection == nullptr) return;
    const int complete = collection->CompleteCollectionCount();
    // An empty collection has a total of 0 and shows an empty bar, avoiding a division by zero.
    // With 13 of 60 pieces the fill is about 0.2167 and the text reads 21.67%.
    const float fill = complete > 0 ? static_cast<float>(collection->CurrentCollectionCount()) /
                                          static_cast<float>(complete)
                                    : 0.0f;
    if (collectionFillImage != nullptr) collectionFillImage->fillAmount = fill;
    if (completitionPercentageText != nullptr)
        completitionPercentageText->text = fmt::format("{:.2f}%", fill * 100.0f);
    const UpgradeManager* upgrades = UpgradeManager::Active();
    if (buttonValuePercentageRewardText != nullptr && upgrades != nullptr) {
        // The bonus is shown as an amount, not a percentage: a current push reward of 50 and a
        // summed weight of 0.4 give 20.
        const double bonus = upgrades->GetCurrentButtonValueReward().ToDouble() *
                             static_cast<double>(collection->GetTotalWeightMultiplier());
        buttonValuePercentageRewardText->text =
            WithValue(Localization::Get(percentageButtonPushValue, "Push value bonus: {0}"),
                      BigNumber(bonus).ToString());
    }
}

// The new entries are added to the end of the caller's list, which is not cleared. It has to
// arrive empty, or the positions no longer match the ids given here. The entries start with no
// pieces owned; CollectionManager::LoadOwned fills the counts once it holds the list.
CollectionUI* CollectionUI::BuildWindow(Object* canvas, GUIManager& gui, const CollectionData& data,
                                        std::vector<Collectible*>& entries) {
    // The pictures have to be registered before the icons below refer to them by sprite name.
    Figurine::RegisterPictures();
    const WindowFrame frame = WindowBuilder::Frame(
        canvas, GuiWindow::Collection, "collection_title", {660.0f, 1100.0f}, true, &gui);
    CollectionUI* window = frame.root->AddComponent<CollectionUI>();

    Image* track = WindowBuilder::Panel(frame.panel, "Fill Track", {0.5f, 1.0f}, {560.0f, 44.0f},
                                        {0.0f, -100.0f}, {0.35f, 0.25f, 0.18f, 0.35f}, 22.0f);
    track->raycastTarget = false;
    Image* fill = WindowBuilder::Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {560.0f, 44.0f},
                                       {0.0f, 0.0f}, {0.45f, 0.85f, 0.35f, 1.0f}, 22.0f);
    fill->raycastTarget = false;
    // UpdateText drives fillAmount between empty and full; the bar starts empty until the first
    // refresh.
    fill->type = ImageType::Filled;
    fill->fillAmount = 0.0f;
    window->collectionFillImage = fill;
    window->completitionPercentageText = WindowBuilder::Label(
        track->gameObject(), "Percentage", {0.5f, 0.5f}, {560.0f, 44.0f}, {0.0f, 0.0f}, "0.00%",
        28.0f, glm::vec4(1.0f), TextAlignment::Center, true);
    window->buttonValuePercentageRewardText =
        WindowBuilder::Label(frame.panel, "Bonus", {0.5f, 1.0f}, {600.0f, 44.0f}, {0.0f, -150.0f},
                             "", 28.0f, kInk, TextAlignment::Center, true);

    Object* grid = Object::Create("Figurines", frame.panel);
    // A height of 800 holds four rows of 200, so 12 figurines fit; further rows would run below
    // the grid.
    RectTransform::Of(grid)->SetFixed({0.5f, 1.0f}, {kTileSize.x * kColumns, 800.0f},
                                      {0.0f, -190.0f});
    for (size_t i = 0; i < data.kinds.size(); ++i) {
        const CollectibleKind& kind = data.kinds[i];
        // Tiles run left to right and then down. Index 4 gives column 1 and row 1, an offset of
        // 196 to the right and 200 down; the row is negated because y points up.
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        Object* tile = Object::Create(kind.name, grid);
        RectTransform::Of(tile)->SetFixed(
            {0.0f, 1.0f}, kTileSize,
            {kTileSize.x * static_cast<float>(column), -kTileSize.y * static_cast<float>(row)});
        // With the pivot at the upper left, the offset above places the tile's corner and not its
        // centre.
        RectTransform::Of(tile)->pivot = {0.0f, 1.0f};
        // The card is 12 smaller than the tile each way, which leaves a gap of 12 between
        // neighbouring cards.
        WindowBuilder::Panel(tile, "Card", {0.5f, 0.5f}, kTileSize - glm::vec2(12.0f), {0.0f, 0.0f},
                             {1.0f, 1.0f, 1.0f, 0.7f}, 20.0f)
            ->raycastTarget = false;
        Image* picture =
            WindowBuilder::Icon(tile, "Picture", Figurine::SpriteName(static_cast<int>(i)),
                                {0.5f, 1.0f}, {112.0f, 112.0f}, {0.0f, -14.0f});
        picture->raycastTarget = false;
        Text* name =
            WindowBuilder::Label(tile, "Name", {0.5f, 0.0f}, {176.0f, 30.0f}, {0.0f, 46.0f},
                                 kind.name, 22.0f, kInk, TextAlignment::Center);
        // Long names shrink to fit the tile, from 22 down to 14 at the smallest.
        name->autoSize = true;
        name->fontSizeMin = 14.0f;
        // Exactly one label is added per kind, also in id order, because WriteCount finds it by
        // id. The 0/0 is replaced at the first refresh.
        window->uiElementsSorted.push_back(
            WindowBuilder::Label(tile, "Count", {0.5f, 0.0f}, {176.0f, 34.0f}, {0.0f, 12.0f}, "0/0",
                                 28.0f, kInk, TextAlignment::Center, true));

        Collectible* entry = tile->AddComponent<Collectible>();
        // Marks the component as an entry: Collect then ignores it, and Update tints its picture.
        entry->IsUIItem = true;
        entry->SetId(static_cast<int>(i));
        entry->maxToComplete = kind.maxToComplete;
        entry->spawnChance = kind.spawnChance;
        entry->weightMultiplier = kind.weightMultiplier;
        entry->disabledTint = data.disabledTint;
        entry->picture = picture;
        entries.push_back(entry);
    }
    return window;
}

Button* CollectionUI::BuildButton(Object* parent, glm::vec2 position, GUIManager& gui) {
    // Repeated here because the button may be built without the window, and its icon needs the
    // picture of the first figurine.
    Figurine::RegisterPictures();
    Button* button = WindowBuilder::LookButton(parent, kButton, {1.0f, 1.0f}, {84.0f, 84.0f},
                                               position, ButtonLook::Orange);
    WindowBuilder::Icon(button->gameObject(), "Icon", Figurine::SpriteName(0), {0.5f, 0.5f},
                        {68.0f, 68.0f}, {0.0f, 2.0f})
        ->raycastTarget = false;
    // The same button opens and closes the window, so it keeps no state of its own.
    button->onClick.Subscribe(&gui, &GUIManager::ToggleCollectionWindow);
    button->gameObject()->AddComponent<InterstitialUIClick>();
    return button;
}
