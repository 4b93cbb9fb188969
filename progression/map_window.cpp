/*
 * Fills the map with one entry per world and writes the total income above them. BuildWindow
 * creates the label and the scrolling list and hands both to the component; OnEnable later fills
 * them. The entries are kept once built, whereas the income is asked of the Hook<IPassiveIncome>
 * on each showing.
 */
#include "progression/map_window.h"

#include "core/big_number.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "progression/companion_manager.h"
#include "progression/i_passive_income.h"
#include "progression/world_manager.h"
#include "progression/world_ui.h"
#include "ui/window_builder.h"

void MapWindow::OnEnable() {
    // If the worlds or the list were not there yet, entries is still empty and the next showing
    // tries again.
    if (entries.empty()) BuildEntries();
    WriteTotalIncome();
}

void MapWindow::BuildEntries() {
    const WorldManager* worlds = WorldManager::Active();
    if (worlds == nullptr || content == nullptr) return;
    // With no worlds this is -1 and the loop does not run.
    const int last = static_cast<int>(worlds->allWorldData.size()) - 1;
    for (int j = last; j >= 0; --j) {
        Object* entry = entryTemplate ? entryTemplate() : WorldUI::BuildEntry();
        WorldUI* ui = entry != nullptr ? entry->GetComponent<WorldUI>() : nullptr;
        if (ui == nullptr) {
            Log::Error("MapWindow: the entry template built no WorldUI; the map stays empty");
            // The object is not in the list yet, so it has to be destroyed here or it would be
            // left behind.
            if (entry != nullptr) Object::Destroy(entry);
            return;
        }
        entry->transform().SetParent(content, false);
        // With three worlds the entries are made for 2, 1 and 0; the side flag is true for world 1
        // alone, the last flag for world 2 alone.
        ui->Init(&worlds->allWorldData[static_cast<size_t>(j)], j % 2 == 1, j == last);
        entries.push_back(ui);
    }
}

void MapWindow::WriteTotalIncome() {
    const IPassiveIncome* time = Hook<IPassiveIncome>::Get();
    if (cpsText == nullptr || time == nullptr || WorldManager::Active() == nullptr ||
        CompanionManager::Instance() == nullptr) {
        return;
    }
    // The -1 excludes no world, so the current one counts towards the total too.
    cpsText->text = "<sprite=0> " + time->GetCPS(-1).ToString() + "/s";
}

MapWindow* MapWindow::BuildWindow(Object* canvas, GUIManager* gui) {
    const WindowFrame frame =
        WindowBuilder::Frame(canvas, GuiWindow::Maps, "map_title", {640.0f, 1040.0f}, true, gui);
    Text* total = WindowBuilder::Label(frame.panel, "Total Income", {0.5f, 1.0f}, {560.0f, 56.0f},
                                       {0.0f, -60.0f}, "", 38.0f, {0.3f, 0.19f, 0.11f, 1.0f},
                                       TextAlignment::Center, true);

    Object* scroller = Object::Create("Worlds", frame.panel);
    RectTransform::Of(scroller)->SetStretch({16.0f, 20.0f}, {16.0f, 130.0f});
    ScrollView* scroll = scroller->AddComponent<ScrollView>();
    Object* list = Object::Create("Content", scroller);
    RectTransform::Of(list)->sizeDelta = {600.0f, 0.0f};
    LayoutGroup* layout = list->AddComponent<LayoutGroup>();
    layout->stretchAcross = false;
    layout->fitContent = true;
    scroll->SetContent(RectTransform::Of(list));

    // The window is built closed: the map wakes, and builds its entries, when first opened.
    MapWindow* map = frame.root->AddComponent<MapWindow>();
    // Must be set before the first showing, since BuildEntries makes nothing while content is
    // null.
    map->content = &list->transform();
    map->cpsText = total;
    return map;
}
