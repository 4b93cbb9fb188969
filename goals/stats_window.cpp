/*
 * Builds a window that lists the totals from StatManager::AllTotals, keeps their values fresh, and
 * makes the button that toggles it. BuildWindow creates one line per total and pushes its value
 * text into `values` in the same order, so Write can pair text i with total i without a lookup.
 * OnEnable writes at once; Update writes again as soon as nextRefresh has passed. Both builders
 * register the chart picture before they build anything, since the button's icon asks for it by
 * name.
 */
#include "goals/stats_window.h"

#include "goals/stat_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"
#include "ui/interstitial_ui_click.h"
#include "ui/window_builder.h"

#include <cstring>

namespace {

constexpr const char* kChartSprite = "StatsChart";

constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec2 kLineSize{600.0f, 56.0f};

/// Three rising bars on a baseline: the statistics.
void PaintChart(PixelCanvas& canvas) {
    const glm::vec4 ink{0.1f, 0.14f, 0.3f, 1.0f};
    const glm::vec4 bars[] = {
        {1.0f, 0.45f, 0.35f, 1.0f}, {1.0f, 0.82f, 0.3f, 1.0f}, {0.45f, 0.9f, 0.45f, 1.0f}};
    const float heights[] = {0.35f, 0.6f, 0.9f};
    // The centre is raised by the same h * 0.8 that serves as half height, so each bar stands on y
    // = -0.7 whatever its height. The last one, with h = 0.9, is centred at 0.02 and reaches 0.74.
    const auto bar = [&](int i, glm::vec2 q) {
        const float x = -0.5f + 0.5f * static_cast<float>(i);
        const float h = heights[i];
        return Sdf::Box(q, {x, -0.7f + h * 0.8f}, {0.17f, h * 0.8f}, 0.06f);
    };
    const auto base = [](glm::vec2 q) {
        return Sdf::Box(q, {0.0f, -0.78f}, {0.85f, 0.07f}, 0.05f);
    };
    // The ink goes down first; the coloured bars and the white baseline are then painted over it,
    // leaving it visible only around them.
    canvas.Fill(
        [&](glm::vec2 q) {
            float d = base(q);
            for (int i = 0; i < 3; ++i)
                d = Sdf::Union(d, bar(i, q));
            // Taking 0.08 off the distance grows the joined shape outwards by that much, which
            // gives the rim its width.
            return d - 0.08f;
        },
        ink);
    for (int i = 0; i < 3; ++i)
        canvas.Fill([&, i](glm::vec2 q) { return bar(i, q); }, bars[i]);
    canvas.Fill(base, glm::vec4{1.0f});
}

void RegisterPicture() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    // Checking for the sprite first lets both builders call this in either order and adds the
    // picture once. Without a current atlas nothing is registered.
    if (atlas != nullptr && atlas->Find(kChartSprite) == nullptr)
        atlas->AddItemSprite(kChartSprite, PaintChart);
}

bool IsGold(const char* key) {
    // Compares the characters, not the pointers, so an equal key from another place also matches.
    // The key must not be null.
    return std::strcmp(key, StatManager::TOTAL_MONEY_COLLECTED_KEY) == 0 ||
           std::strcmp(key, StatManager::TOTAL_MONEY_SPENT_KEY) == 0;
}

}  // namespace

std::string StatsWindow::ValueText(const char* key, const BigNumber& value) {
    return (IsGold(key) ? "<sprite=0> " : "") + value.ToString();
}

void StatsWindow::OnEnable() {
    Write();
}

void StatsWindow::Update() {
    if (Time::timeAsDouble() < nextRefresh) return;
    Write();
}

void StatsWindow::Write() {
    // Set before the null check, so a missing StatManager is also looked for once per interval and
    // not every frame. With the default 0.25, a write at 10.0 s makes the next one due at 10.25 s.
    nextRefresh = Time::timeAsDouble() + refreshInterval;
    const StatManager* stats = StatManager::Instance();
    if (stats == nullptr) return;
    const std::span<const StatTotal> totals = StatManager::AllTotals();
    // Stops at the shorter of the two lists, so a window whose lines are not built yet is simply
    // not written.
    for (size_t i = 0; i < totals.size() && i < values.size(); ++i) {
        if (values[i] != nullptr)
            values[i]->text = ValueText(totals[i].key, totals[i].read(*stats));
    }
}

StatsWindow* StatsWindow::BuildWindow(Object* canvas, GUIManager& gui) {
    RegisterPicture();
    const WindowFrame frame = WindowBuilder::Frame(canvas, GuiWindow::Statistics, "stats_title",
                                                   {660.0f, 1100.0f}, true, &gui);
    StatsWindow* window = frame.root->AddComponent<StatsWindow>();
    Object* list = WindowBuilder::ScrollingList(frame.panel, {0.5f, 1.0f}, {640.0f, 1000.0f},
                                                {0.0f, -70.0f}, 4.0f);
    int index = 0;
    for (const StatTotal& total : StatManager::AllTotals()) {
        Object* line = Object::Create(total.key, list);
        RectTransform::Of(line)->SetFixed({0.5f, 1.0f}, kLineSize, {0.0f, 0.0f});
        // The index counts from 0, so even lines are white and odd ones cream.
        const glm::vec4 shade = index++ % 2 == 0 ? glm::vec4{1.0f, 1.0f, 1.0f, 0.7f}
                                                 : glm::vec4{1.0f, 0.93f, 0.8f, 0.7f};
        WindowBuilder::Panel(line, "Card", {0.5f, 0.5f}, kLineSize, {0.0f, 0.0f}, shade, 18.0f)
            ->raycastTarget = false;
        Text* label = WindowBuilder::Label(line, "Label", {0.0f, 0.5f}, {360.0f, 50.0f},
                                           {20.0f, 0.0f}, Localization::Get(total.phrase), 28.0f,
                                           kInk, TextAlignment::Left, false);
        label->autoSize = true;
        label->fontSizeMin = 16.0f;
        Text* value =
            WindowBuilder::Label(line, "Value", {1.0f, 0.5f}, {220.0f, 50.0f}, {-20.0f, 0.0f}, "0",
                                 32.0f, kInk, TextAlignment::Right, true);
        value->autoSize = true;
        value->fontSizeMin = 16.0f;
        // Each total adds exactly one entry, with no skips; leaving one out would shift all later
        // values onto the wrong labels in Write.
        window->values.push_back(value);
    }
    return window;
}

Button* StatsWindow::BuildButton(Object* parent, glm::vec2 position, GUIManager& gui) {
    RegisterPicture();
    Button* button = WindowBuilder::LookButton(parent, kButton, {1.0f, 1.0f}, {84.0f, 84.0f},
                                               position, ButtonLook::Blue);
    WindowBuilder::Icon(button->gameObject(), "Icon", kChartSprite, {0.5f, 0.5f}, {66.0f, 66.0f},
                        {0.0f, 2.0f});
    button->onClick.Subscribe(&gui, &GUIManager::ToggleStatisticsWindow);
    button->gameObject()->AddComponent<InterstitialUIClick>();
    return button;
}
