// Interface costs: laying out and hit-testing a screen full of windows and rows, breaking a
// long label into lines, painting the default icons.
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>

namespace {

/// `windows` windows of `rows` rows, each row an image and a label, like the upgrade lists.
void BuildScreen(int windows, int rows) {
    Object* root = Object::Create("Canvas");
    root->AddComponent<Canvas>();
    for (int w = 0; w < windows; ++w) {
        Object* window = Object::Create("window", root);
        // Every window gets the same placement and the root has no layout group, so the windows
        // lie on top of each other. The height starts at 0 and is left to the group's fitContent,
        // with rows 80 high.
        RectTransform::Of(window)->SetFixed({0.5f, 1.0f}, {600.0f, 0.0f});
        window->AddComponent<Image>();
        auto* group = window->AddComponent<LayoutGroup>();
        group->fitContent = true;
        for (int r = 0; r < rows; ++r) {
            Object* row = Object::Create("row", window);
            RectTransform::Of(row)->sizeDelta = {0.0f, 80.0f};
            row->AddComponent<Image>();
            Object* label = Object::Create("label", row);
            RectTransform::Of(label)->SetStretch();
            label->AddComponent<Text>()->text = "<sprite=0> 1.50K";
        }
    }
}

// The argument is the number of windows, each with 20 rows. A window holds 41 graphics (its own
// image, then an image and a label per row), so 20 windows hold 820.
void BM_UiCollect(benchmark::State& state) {
    World world;
    BuildScreen(static_cast<int>(state.range(0)), 20);
    UiSystem* ui = UiSystem::Current();
    size_t graphics = 0;
    for (auto _ : state)
        graphics = ui->Collect().size();
    // The rate is per graphic returned by the last Collect, not per window or row.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(graphics));
}
BENCHMARK(BM_UiCollect)->Arg(1)->Arg(20);

void BM_UiHitTest(benchmark::State& state) {
    World world;
    BuildScreen(20, 20);
    // The same point is tested each time, against 20 overlapping windows.
    for (auto _ : state)
        benchmark::DoNotOptimize(UiSystem::HitTest({360.0f, 300.0f}));
}
BENCHMARK(BM_UiHitTest);

void BM_TextLayoutWrapped(benchmark::State& state) {
    // Parsing happens once, before the loop, so only the line breaking and placing in Build is
    // timed.
    const RichText text = RichText::Parse(
        "Collect <sprite=0> 12.3M in one push, then <color=#FFD700>double it</color> with a "
        "video: the reward window multiplies every coin you claim for the next ten minutes.",
        6);
    const ApproximateMetrics metrics;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextLayout::Build(text, nullptr, metrics, 36.0f, 500.0f));
    }
}
BENCHMARK(BM_TextLayoutWrapped);

void BM_SpriteAtlasDefaultSet(benchmark::State& state) {
    for (auto _ : state) {
        // A new atlas per iteration makes each one pay for the painting; one atlas kept across the
        // loop would be painted by the first read and later reads would only measure the lookup.
        SpriteAtlas atlas;
        // Reading a pixel paints the icons.
        benchmark::DoNotOptimize(atlas.Pixel(0, 0));
    }
}
BENCHMARK(BM_SpriteAtlasDefaultSet)->Unit(benchmark::kMillisecond);

}  // namespace
