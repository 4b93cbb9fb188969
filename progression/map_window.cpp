#include "progression/map_window.h"

#include "core/big_number.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "progression/companion_manager.h"
#include "progression/panel_widgets.h"
#include "progression/world_manager.h"
#include "progression/world_ui.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"

void MapWindow::OnEnable() {
    if (entries.empty()) BuildEntries();
    WriteTotalIncome();
}

void MapWindow::BuildEntries() {
    const WorldManager* worlds = WorldManager::Active();
    if (worlds == nullptr || content == nullptr) return;
    const int last = static_cast<int>(worlds->allWorldData.size()) - 1;
    for (int j = last; j >= 0; --j) {
        Object* entry = entryTemplate ? entryTemplate() : WorldUI::BuildEntry();
        WorldUI* ui = entry != nullptr ? entry->GetComponent<WorldUI>() : nullptr;
        if (ui == nullptr) {
            Log::Error("MapWindow: the entry template built no WorldUI; the map stays empty");
            if (entry != nullptr) Object::Destroy(entry);
            return;
        }
        entry->transform().SetParent(content, false);
        ui->Init(&worlds->allWorldData[static_cast<size_t>(j)], j % 2 == 1, j == last);
        entries.push_back(ui);
    }
}

void MapWindow::WriteTotalIncome() {
    const TimeManager* time = TimeManager::Instance();
    if (cpsText == nullptr || time == nullptr || WorldManager::Active() == nullptr ||
        CompanionManager::Instance() == nullptr) {
        return;
    }
    cpsText->text = "<sprite=0> " + time->GetCPS(-1).ToString() + "/s";
}

MapWindow* MapWindow::BuildWindow(Object* parent) {
    Object* window = PanelElement("Map Window", parent, {0.5f, 0.5f}, {680.0f, 1100.0f});
    AddPanel(window, PanelColors::kWindow, 28.0f);
    AddLabel(window, "Title", {0.5f, 1.0f}, {520.0f, 80.0f}, {0.0f, -20.0f}, 56.0f)->text =
        Localization::Get("map_title", "Map");
    Text* total =
        AddLabel(window, "Total Income", {0.5f, 1.0f}, {520.0f, 50.0f}, {0.0f, -100.0f}, 36.0f);
    Button* close = AddButton(window, "Close", {1.0f, 1.0f}, {70.0f, 70.0f}, {-20.0f, -20.0f},
                              PanelColors::kClose, "X");
    close->onClick.Subscribe(window, [window] {
        if (GUIManager* gui = Singleton<GUIManager>::Get()) {
            gui->ToggleMapsWindow();
        } else {
            window->SetActive(false);
        }
    });

    Object* scroller = Object::Create("Worlds", window);
    RectTransform::Of(scroller)->SetStretch({20.0f, 20.0f}, {20.0f, 170.0f});
    ScrollView* scroll = scroller->AddComponent<ScrollView>();
    Object* list = Object::Create("Content", scroller);
    RectTransform::Of(list)->sizeDelta = {640.0f, 0.0f};
    LayoutGroup* layout = list->AddComponent<LayoutGroup>();
    layout->stretchAcross = false;
    layout->fitContent = true;
    scroll->SetContent(RectTransform::Of(list));

    MapWindow* map = window->AddComponent<MapWindow>();
    map->content = &list->transform();
    map->cpsText = total;
    window->SetActive(false);
    return map;
}
