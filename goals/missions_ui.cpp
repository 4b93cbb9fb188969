/*
 * Builds the missions window and keeps its rows in step with the missions. BuildWindow makes the
 * frame, the ad mission's fixed row, the scrolling list and the refresh button. When the window is
 * enabled it subscribes to the mission events and draws everything: list rows are destroyed and
 * made anew, while the ad row is just bound again. After that, an event or a claim finds its row
 * by comparing MissionData addresses, so the rows must be rebuilt when the list of missions
 * changes.
 */
#include "goals/missions_ui.h"

#include "core/game_events_manager.h"
#include "goals/mission_manager.h"
#include "goals/mission_ui.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/window_builder.h"
#include "ui/window_icons.h"

#include <algorithm>

// Index: [Window] [Building]

namespace {

constexpr glm::vec2 kPanelSize{660.0f, 1120.0f};
// The list in BuildWindow is 640 wide, which leaves 20 beside a row, so a wider row needs a wider
// list.
constexpr glm::vec2 kRowSize{620.0f, 170.0f};
constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kSoftInk{0.5f, 0.38f, 0.28f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOutline{0.24f, 0.12f, 0.05f, 0.9f};
constexpr glm::vec4 kRowCard{1.0f, 0.99f, 0.96f, 1.0f};
constexpr glm::vec4 kAdRowCard{0.95f, 0.9f, 1.0f, 1.0f};
constexpr glm::vec4 kTrack{0.36f, 0.24f, 0.14f, 0.3f};
constexpr glm::vec4 kFillTop{0.55f, 0.9f, 0.33f, 1.0f};
constexpr glm::vec4 kFillBottom{0.2f, 0.63f, 0.16f, 1.0f};
constexpr glm::vec4 kCheck{0.25f, 0.72f, 0.25f, 1.0f};

void Outlined(Text* text) {
    text->outlineWidth = 2.5f;
    text->outlineColor = kOutline;
}

/// A video badge on the left of a button, with the label moved to its right.
void VideoBadge(Button* button, Text* label, glm::vec2 size) {
    // Leaves 15 above and below the badge, up to a side of 60: a button 96 high would allow 66, so
    // its badge gets 60.
    const float badge = std::min(size.y - 30.0f, 60.0f);
    Image* icon = WindowBuilder::Panel(button->gameObject(), "Video", {0.0f, 0.5f},
                                       glm::vec2(badge), {12.0f, 0.0f}, kWhite);
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    icon->sprite = atlas != nullptr ? atlas->Find(WindowIcons::kVideo) : nullptr;
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    // The 28 is 12 left of the badge, 8 between badge and label, and 8 right of the label. On a
    // button 176 wide with a badge of 60, the label gets 88.
    RectTransform::Of(label->gameObject())
        ->SetFixed({1.0f, 0.5f}, {size.x - badge - 28.0f, size.y - 16.0f}, {-8.0f, 0.0f});
}

/// One row's parts on a card of colour `card`; the claim-with-ad button only `withAdButton`.
MissionUI* Row(Object* row, glm::vec4 card, bool withAdButton) {
    // The parts are made once, with the mission's texts empty; MissionUI::UpdateMission fills them
    // and picks which ones show. The buttons, the pending reward and the check mark share the
    // right side of the card, so that method must not show two of them at once.
    MissionUI* ui = row->AddComponent<MissionUI>();
    WindowBuilder::Panel(row, "Card", {0.5f, 0.5f}, kRowSize, {0.0f, 0.0f}, card, 24.0f)
        ->raycastTarget = false;

    ui->missionDescriptionText =
        WindowBuilder::Label(row, "Description", {0.0f, 1.0f}, {390.0f, 70.0f}, {22.0f, -14.0f}, "",
                             28.0f, kInk, TextAlignment::Left, true);
    ui->missionDescriptionText->autoSize = true;
    ui->missionDescriptionText->fontSizeMin = 16.0f;

    Image* track = WindowBuilder::Panel(row, "Progress", {0.0f, 0.0f}, {390.0f, 44.0f},
                                        {22.0f, 26.0f}, kTrack, 22.0f);
    track->raycastTarget = false;
    // The fill is 8 smaller than the 390 by 44 track in both directions, which leaves a rim of 4
    // around it.
    Image* fill = WindowBuilder::Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {382.0f, 36.0f},
                                       {0.0f, 0.0f}, kWhite, 18.0f);
    fill->gradient = VertexGradient::TopBottom(kFillTop, kFillBottom);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    ui->missionProgressionBar = fill;
    ui->missionProgressionText =
        WindowBuilder::Label(track->gameObject(), "Count", {0.5f, 0.5f}, {380.0f, 40.0f},
                             {0.0f, 0.0f}, "", 26.0f, kWhite, TextAlignment::Center, true);
    ui->missionProgressionText->autoSize = true;
    ui->missionProgressionText->fontSizeMin = 14.0f;
    Outlined(ui->missionProgressionText);

    constexpr glm::vec2 kButton{176.0f, 96.0f};
    ui->claimCompleteButton =
        WindowBuilder::LookButton(row, "Claim", {1.0f, 0.5f}, kButton, {-18.0f, 0.0f},
                                  ButtonLook::Green, "", 32.0f, &ui->claimRewardText);
    ui->claimCompleteButton->onClick.Subscribe(ui, &MissionUI::ClaimButton_Complete);
    if (!withAdButton) {
        ui->pendingRewardText =
            WindowBuilder::Label(row, "Reward", {1.0f, 0.5f}, kButton, {-18.0f, 0.0f}, "", 34.0f,
                                 kInk, TextAlignment::Center, true);
    }
    if (withAdButton) {
        ui->claimWithAdButton =
            WindowBuilder::LookButton(row, "Claim With Ad", {1.0f, 0.5f}, kButton, {-18.0f, 0.0f},
                                      ButtonLook::Purple, "", 30.0f, &ui->claimWithAdRewardText);
        VideoBadge(ui->claimWithAdButton, ui->claimWithAdRewardText, kButton);
        ui->claimWithAdButton->onClick.Subscribe(ui, &MissionUI::ClaimButton_Ad);
    }

    // A reward reads on one line ("x 12", not "x" over "12"), shrinking to its button.
    for (Text* reward : {ui->claimRewardText, ui->claimWithAdRewardText, ui->pendingRewardText}) {
        // A row has either the claim-with-ad label or the pending reward, so one of the three is
        // null.
        if (reward == nullptr) continue;
        reward->wordWrap = false;
        reward->autoSize = true;
    }

    // Centred on the buttons' spot: 58 plus half of 96 is 106 from the right edge, as is 18 plus
    // half of 176.
    Image* check = WindowBuilder::Panel(row, "Check", {1.0f, 0.5f}, {96.0f, 96.0f}, {-58.0f, 0.0f},
                                        kCheck, 48.0f);
    check->raycastTarget = false;
    Outlined(WindowBuilder::Label(check->gameObject(), "Mark", {0.5f, 0.5f}, {96.0f, 96.0f},
                                  {0.0f, 2.0f}, "\u2713", 64.0f, kWhite, TextAlignment::Center,
                                  true));
    ui->checkIcon = check->gameObject();
    ui->checkIcon->SetActive(false);
    return ui;
}

/// A vertical list under the window's card that scrolls when the rows outgrow it.
Transform* RowList(Object* panel, glm::vec2 size, glm::vec2 position) {
    Object* list = Object::Create("List", panel);
    RectTransform::Of(list)->SetFixed({0.5f, 1.0f}, size, position);
    ScrollView* scroll = list->AddComponent<ScrollView>();
    Object* content = Object::Create("Content", list);
    RectTransform* rect = RectTransform::Of(content);
    // Anchored to the whole top edge with its pivot there, the content takes the list's width and
    // grows downward. Its height starts at 0 and is left to fitContent.
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    LayoutGroup* layout = content->AddComponent<LayoutGroup>();
    layout->spacing = 14.0f;
    layout->padding = {10.0f, 10.0f, 6.0f, 20.0f};
    layout->fitContent = true;
    scroll->SetViewport(RectTransform::Of(list));
    scroll->SetContent(rect);
    return &content->transform();
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Window
//-------------------------------------------------------------------------------------------------

void MissionsUI::Awake() {
    Singleton<MissionsUI>::Register(this, SingletonPolicy::KeepFirst);
}

// The full redraw makes up for changes that reached no handler while the window was disabled.
// Without a hub the rows are still drawn, but do not follow later events.
void MissionsUI::OnEnable() {
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnMissionCompleted.Subscribe(this, &MissionsUI::UpdateMission);
        hub->OnMissionProgress.Subscribe(this, &MissionsUI::UpdateMission);
        hub->OnMissionRemoved.Subscribe(this, &MissionsUI::OnMissionRemoved);
    }
    RefreshAllMissionUIs();
}

// Mirrors OnEnable pair for pair: an event added there needs its counterpart here, or its handler
// stays subscribed while the window is closed.
void MissionsUI::OnDisable() {
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnMissionCompleted.Unsubscribe(this, &MissionsUI::UpdateMission);
        hub->OnMissionProgress.Unsubscribe(this, &MissionsUI::UpdateMission);
        hub->OnMissionRemoved.Unsubscribe(this, &MissionsUI::OnMissionRemoved);
    }
}

// The event names no mission, and a row may be bound to the one removed, so the whole list is
// rebuilt.
void MissionsUI::OnMissionRemoved() {
    RefreshAllMissionUIs();
}

void MissionsUI::RefreshAllMissionUIs() {
    MissionManager* manager = MissionManager::Active();
    if (adMissionUI != nullptr) {
        // Without a manager the ad row is unbound, and its UpdateMission returns at once, leaving
        // the last texts in place.
        adMissionUI->GetMission(manager != nullptr ? &manager->AdMission().missionData : nullptr);
        adMissionUI->UpdateMission();
    }
    for (Object* row : spawnedMissionUIobjects)
        Object::Destroy(row);
    spawnedMissionUIobjects.clear();
    missionsUI.clear();
    // Checked only after the old rows are gone, so none stays bound to a mission when new ones
    // cannot be made.
    if (manager == nullptr || missionsUIcontent == nullptr || !missionUIprefab) return;
    for (const std::unique_ptr<Mission>& mission : manager->ActiveMissions()) {
        Object* row = missionUIprefab();
        row->transform().SetParent(missionsUIcontent, false);
        MissionUI* ui = row->GetComponent<MissionUI>();
        // The object is kept even when it has no MissionUI, so that the next refresh destroys it.
        // missionsUI then gets a null, which keeps both vectors the same length and in the same
        // order.
        spawnedMissionUIobjects.push_back(row);
        missionsUI.push_back(ui);
        if (ui == nullptr) continue;
        // A plain pointer into a Mission owned by the manager's list, valid only as long as that
        // Mission lives.
        ui->GetMission(&mission->missionData);
        ui->UpdateMission();
    }
}

void MissionsUI::UpdateMission(MissionData* missionToUpdate) {
    // An unbound row has a null mission, so without this test a null argument would match it.
    if (missionToUpdate == nullptr) return;
    if (adMissionUI != nullptr && adMissionUI->mission == missionToUpdate) {
        adMissionUI->UpdateMission();
        return;
    }
    for (MissionUI* row : missionsUI) {
        if (row != nullptr && row->mission == missionToUpdate) {
            row->UpdateMission();
            return;
        }
    }
}

BigNumber MissionsUI::ClaimMissionReward(MissionData* missionData) {
    MissionManager* manager = MissionManager::Active();
    Mission* mission = manager != nullptr ? manager->FindMission(missionData) : nullptr;
    if (mission == nullptr) return BigNumber::Zero();
    return manager->ClaimMission(*mission);
}

void MissionsUI::RefreshMissionsAd() {
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) return;
    ads->ShowRewardVideo(
        [] {
            // The manager is looked up when the video pays, not when the button is pressed.
            // Nothing of this window is captured, so the window need not exist by then.
            if (MissionManager* manager = MissionManager::Active()) manager->RefreshWithAd();
        },
        kRefreshPlacement);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Building
//-------------------------------------------------------------------------------------------------

Object* MissionsUI::BuildRow() {
    // Made without a parent; RefreshAllMissionUIs puts it under the list's content and binds its
    // mission. The MissionUI must sit on this object itself, where GetComponent looks for it.
    Object* row = Object::Create("Mission Row");
    RectTransform::Of(row)->SetFixed({0.5f, 1.0f}, kRowSize, {0.0f, 0.0f});
    Row(row, kRowCard, true);
    return row;
}

MissionsUI* MissionsUI::BuildWindow(Object* canvas, GUIManager* gui, MissionManager* missions) {
    const WindowFrame frame = WindowBuilder::Frame(canvas, GuiWindow::Missions,
                                                   "missions_window_title", kPanelSize, true, gui);
    // Under the reward windows, which open over it when a mission is claimed.
    if (const Object* reward = gui != nullptr ? gui->Window(GuiWindow::OfflineReward) : nullptr)
        frame.root->transform().SetSiblingIndex(reward->transform().SiblingIndex());
    Object* panel = frame.panel;

    Text* countdown =
        WindowBuilder::Label(panel, "Countdown", {0.5f, 1.0f}, {580.0f, 44.0f}, {0.0f, -66.0f}, "",
                             28.0f, kSoftInk, TextAlignment::Center, true);
    if (missions != nullptr) missions->timeDisplay = countdown;

    WindowBuilder::Label(panel, "Ad Mission Title", {0.5f, 1.0f}, {580.0f, 36.0f}, {0.0f, -118.0f},
                         Localization::Get("missions_ad_mission"), 26.0f, kSoftInk,
                         TextAlignment::Left, true);
    Object* adRow = Object::Create("Ad Mission", panel);
    RectTransform::Of(adRow)->SetFixed({0.5f, 1.0f}, kRowSize, {0.0f, -158.0f});
    // The fields below are still unset when the component is added. RefreshAllMissionUIs checks
    // them before use, so a refresh before they are filled draws no rows.
    MissionsUI* window = frame.root->AddComponent<MissionsUI>();
    window->adMissionUI = Row(adRow, kAdRowCard, false);

    // Starts 16 under the ad row, whose lower edge is at 158 + 170 = 328, and ends at 344 + 640 =
    // 984. The refresh button's top is 34 + 96 = 130 above the bottom, or 990 down the 1120 high
    // panel, so only 6 is left between them.
    window->missionsUIcontent = RowList(panel, {640.0f, 640.0f}, {0.0f, -344.0f});
    window->missionUIprefab = &MissionsUI::BuildRow;

    Text* refreshLabel = nullptr;
    constexpr glm::vec2 kRefresh{330.0f, 96.0f};
    Button* refresh = WindowBuilder::LookButton(
        panel, "Refresh", {0.5f, 0.0f}, kRefresh, {0.0f, 34.0f}, ButtonLook::Blue,
        Localization::Get("missions_refresh"), 34.0f, &refreshLabel);
    // Comes after LookButton has filled refreshLabel, since VideoBadge uses the label without a
    // null check.
    VideoBadge(refresh, refreshLabel, kRefresh);
    refresh->onClick.Subscribe(window, &MissionsUI::RefreshMissionsAd);
    return window;
}
