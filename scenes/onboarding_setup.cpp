/*
 * Builds the onboarding's hints, each an arrow with a text bubble, and ties them to what they
 * point at: a control of the main screen or a point on the table. All of them are created hidden
 * and handed to the Onboarding component, which takes them by position, so the order of the hint
 * list is part of the contract. The map window also gets its own entry builder. Its entries show a
 * second hint while the world step is up and report that step as done when the player travels.
 */
#include "scenes/onboarding_setup.h"

#include "core/level_manager.h"
#include "liveops/onboarding.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "progression/map_window.h"
#include "progression/world_ui.h"
#include "scenes/game_scene.h"
#include "ui/gui_manager.h"
#include "ui/window_builder.h"

#include <array>
#include <cmath>
#include <string>

namespace {

// The two directions a hint can need: down for a bubble above its target, left for one at its
// right.
constexpr const char* kArrowDown = "HintArrowDown";
constexpr const char* kArrowLeft = "HintArrowLeft";
constexpr glm::vec2 kArrowSize{84.0f, 84.0f};
constexpr float kBubbleHeight = 64.0f;
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.16f, 0.09f, 0.03f, 0.95f};

// [SECTION] Arrows

/// A fat yellow arrow with a dark rim, pointing down; `turn` maps the canvas point into the
/// arrow's own frame, so the same shape points any way.
void PaintArrow(PixelCanvas& canvas, glm::vec2 (*turn)(glm::vec2)) {
    // The arrow in its own frame, where the tip is at (0, -0.86) and the shaft goes up from the
    // head.
    const std::array<glm::vec2, 3> head{{{-0.72f, -0.08f}, {0.72f, -0.08f}, {0.0f, -0.86f}}};
    const auto arrow = [&head, turn](glm::vec2 q) {
        const glm::vec2 p = turn(q);
        return Sdf::Union(Sdf::Polygon(p, head), Sdf::Box(p, {0.0f, 0.36f}, {0.3f, 0.5f}, 0.1f));
    };
    // Grown by 0.1 and painted first, so that it shows as the dark rim.
    canvas.Fill([&arrow](glm::vec2 q) { return arrow(q) - 0.1f; }, kInk);
    // The shading uses the turned point too, so it runs from orange at the tip to yellow at the
    // tail whichever way the arrow points. The clamp keeps heights beyond -1 and 1 at the end
    // colours.
    canvas.Fill(arrow, [turn](glm::vec2 q) {
        return glm::mix(glm::vec4(1.0f, 0.62f, 0.1f, 1.0f), glm::vec4(1.0f, 0.93f, 0.35f, 1.0f),
                        glm::clamp(turn(q).y * 0.5f + 0.5f, 0.0f, 1.0f));
    });
}

// Safe to repeat: an arrow the atlas already has is not painted again. Must run before any hint is
// built, since the hints refer to the arrows by name.
void RegisterArrows() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas == nullptr) return;
    if (atlas->Find(kArrowDown) == nullptr) {
        atlas->AddItemSprite(kArrowDown,
                             [](PixelCanvas& c) { PaintArrow(c, [](glm::vec2 q) { return q; }); });
    }
    if (atlas->Find(kArrowLeft) == nullptr) {
        atlas->AddItemSprite(kArrowLeft, [](PixelCanvas& c) {
            // A quarter turn. The canvas point (-0.86, 0) becomes (0, -0.86), which is the tip, so
            // the arrow points left.
            PaintArrow(c, [](glm::vec2 q) { return glm::vec2(-q.y, q.x); });
        });
    }
}

// [SECTION] Hints

/// Where a hint points and what it says.
struct HintSpec {
    // The localization key, followed by the English text passed along with it. The specs below are
    // filled by position, so the order of these fields matters.
    const char* phrase;
    const char* text;
    /// Canvas units: about 19 per letter of the text, which stays on one line.
    float width = 400.0f;
    OnboardingHint::Side side = OnboardingHint::Side::Above;
    bool swipe = false;
};

/// A hint under `layer`, hidden; the caller sets what it points at.
OnboardingHint* BuildHint(Object* layer, const char* name, const HintSpec& spec) {
    // Root and body are hidden separately. The root is what a step or MapTravel switches on and
    // off, and WorldHintShowing reads its flag; the body is left to the hint component.
    Object* root = Object::Create(name, layer);
    RectTransform::Of(root)->SetFixed({0.5f, 0.5f}, {0.0f, 0.0f});
    OnboardingHint* hint = root->AddComponent<OnboardingHint>();
    hint->side = spec.side;
    hint->swipe = spec.swipe;

    hint->body = Object::Create("Body", root);
    RectTransform::Of(hint->body)->SetFixed({0.5f, 0.5f}, {0.0f, 0.0f});
    hint->body->SetActive(false);

    // The arrow points from the bubble to the target, so a bubble above needs the one pointing
    // down, and otherwise the one pointing left is used.
    const bool above = spec.side == OnboardingHint::Side::Above;
    Image* arrow = WindowBuilder::Icon(hint->body, "Arrow", above ? kArrowDown : kArrowLeft,
                                       {0.5f, 0.5f}, kArrowSize, {0.0f, 0.0f});
    arrow->raycastTarget = false;
    hint->marker = RectTransform::Of(arrow->gameObject());

    const glm::vec2 bubbleSize{spec.width, kBubbleHeight};
    Image* face = WindowBuilder::RimmedPanel(
        hint->body, "Bubble", {0.5f, 0.5f}, bubbleSize, {0.0f, 0.0f}, kBubbleHeight * 0.5f,
        {1.0f, 0.82f, 0.32f, 1.0f}, 4.0f,
        VertexGradient::TopBottom({0.2f, 0.22f, 0.42f, 0.96f}, {0.08f, 0.1f, 0.24f, 0.96f}));
    // RimmedPanel returns the inner face, whose parent is the rim. The hint is given the rim as
    // its bubble, because moving the face alone would leave the rim behind.
    Object* back = face->transform().Parent()->gameObject();
    back->GetComponent<Image>()->raycastTarget = false;
    hint->bubble = RectTransform::Of(back);
    // The text box is 36 units narrower and 8 lower than the bubble, so a 340 unit bubble leaves
    // 304 by 56 for the words.
    Text* label = WindowBuilder::Label(
        face->gameObject(), "Text", {0.5f, 0.5f}, bubbleSize - glm::vec2(36.0f, 8.0f), {0.0f, 0.0f},
        Localization::Get(spec.phrase, spec.text), 32.0f, kWhite, TextAlignment::Center, true);
    // A translation that is too long gets smaller, down to size 20, instead of breaking into a
    // second line.
    label->wordWrap = false;
    label->autoSize = true;
    label->fontSizeMin = 20.0f;
    label->outlineWidth = 2.5f;
    label->outlineColor = kInk;
    root->SetActive(false);
    return hint;
}

// A null control leaves the hint as it was, so callers can pass on parts that were not built.
OnboardingHint* PointAt(OnboardingHint* hint, Object* control) {
    if (control != nullptr) hint->control = RectTransform::Of(control);
    return hint;
}

// [SECTION] The map's travel

/// Whether the world step's hint shows on the main screen.
bool WorldHintShowing() {
    // Index 5 is the world step in the list that OnboardingSetup::Build fills. Reordering that
    // list means changing this number as well.
    const Onboarding* onboarding = Onboarding::Instance();
    const Object* hint = onboarding != nullptr ? onboarding->onboardings[5] : nullptr;
    return hint != nullptr && hint->ActiveSelf();
}

/// On an entry of the map: tapping an open world other than the current one travels there, and
/// that is the world step of the onboarding. While that step's hint shows, the entry of such a
/// world carries a hint of its own, scrolled into view.
class MapTravel : public Behaviour {
public:
    Object* hint = nullptr;

    void Awake() override {
        // Takes over the entry's tap. WorldUI's own handler has to go, because Travel calls
        // LoadWorld itself and a tap would otherwise load the world twice. An entry without a
        // button keeps whatever it has.
        entry = gameObject()->GetComponent<WorldUI>();
        if (entry == nullptr || entry->button == nullptr) return;
        entry->button->onClick.Unsubscribe(entry, &WorldUI::LoadWorld);
        entry->button->onClick.Subscribe(this, &MapTravel::Travel);
    }

    void Update() override {
        if (entry == nullptr || hint == nullptr) return;
        const bool show = WorldHintShowing() && entry->state == WorldUI::uiState::otherUnlocked;
        // Acts only when the state changes. Scrolling on every frame would pull the list back to
        // this entry and keep the player from moving it.
        if (hint->ActiveSelf() == show) return;
        hint->SetActive(show);
        if (show) ScrollIntoView();
    }

    void Travel() {
        // Reported before the load, which can replace the scene and with it this entry. A tap on
        // the current or a locked world does not count as the step.
        if (entry->state == WorldUI::uiState::otherUnlocked) {
            if (Onboarding* onboarding = Onboarding::Instance()) onboarding->WorldsDone();
        }
        entry->LoadWorld();
    }

private:
    /// Scrolls the map's list so that this entry stands in the middle of its window.
    void ScrollIntoView() {
        ScrollView* list = nullptr;
        // Climbs to the nearest scroll view above the entry, or ends with null when there is none.
        for (Transform* up = transform().Parent(); up != nullptr && list == nullptr;
             up = up->Parent()) {
            list = up->gameObject()->GetComponent<ScrollView>();
        }
        if (list == nullptr || list->Viewport() == nullptr) return;
        const RectFrame frame = RectTransform::FrameOf(gameObject());
        // The sign only tells which way the axis runs, so the size alone is used. A scale of zero
        // would make the division below meaningless, hence the early return.
        const float pixelsPerUnit = std::abs(frame.mapping.scale.y);
        if (pixelsPerUnit <= 0.0f) return;
        // The distance between the two centres is in screen pixels, while the scroll offset is in
        // canvas units. With 2 pixels per unit, an entry 300 pixels off the middle moves the list
        // by 150 units.
        const float below =
            frame.ScreenRect().Center().y - list->Viewport()->ScreenRect().Center().y;
        list->SetScrollOffset(list->ScrollOffset() + below / pixelsPerUnit);
    }

    WorldUI* entry = nullptr;
};

// BuildEntry goes first, so that MapTravel finds the WorldUI and its button when it wakes.
Object* BuildTravellingEntry() {
    Object* entry = WorldUI::BuildEntry();
    MapTravel* travel = entry->AddComponent<MapTravel>();
    // A child of the entry, so the hint scrolls along with it.
    OnboardingHint* hint =
        BuildHint(entry, "Travel Hint", {"onboarding_travel", "Tap to travel here!", 340.0f});
    if (const WorldUI* ui = entry->GetComponent<WorldUI>(); ui != nullptr && ui->icon != nullptr)
        hint->control = RectTransform::Of(ui->icon->gameObject());
    travel->hint = hint->gameObject();
    return entry;
}

}  // namespace

Onboarding* OnboardingSetup::Build(GameSceneParts& parts) {
    RegisterArrows();
    const HudParts& hud = parts.hud;
    Object* canvas = parts.table.overlay->gameObject();
    // Over the main screen, under every window: right after the main screen's own object.
    Object* layer = Object::Create("Onboarding Hints", canvas);
    RectTransform::Of(layer)->SetStretch();
    // The store button is a direct child of the main screen's object, which makes its parent the
    // way to find that object. Without the button the layer goes to index 0, behind everything
    // else on the canvas.
    const Object* mainScreen =
        hud.storeButton != nullptr ? hud.storeButton->transform().Parent()->gameObject() : nullptr;
    layer->transform().SetSiblingIndex(
        mainScreen != nullptr ? mainScreen->transform().SiblingIndex() + 1 : 0);

    using Side = OnboardingHint::Side;
    // The position in this list decides the name, the target and the step: 0 to 5 are used as
    // steps and 6 is the reward ad's hint. Moving an entry means moving its target below as well.
    const std::array<HintSpec, 7> specs{{
        {"onboarding_click", "Tap the button!", 340.0f},
        {"onboarding_loot", "Swipe to collect the coins!", 480.0f, Side::Above, true},
        {"onboarding_upgrades", "Buy an upgrade!", 340.0f},
        {"onboarding_missions", "Claim your mission reward!", 480.0f},
        {"onboarding_companions", "Hire a helper!", 250.0f},
        {"onboarding_world", "A new world: travel there!", 480.0f},
        {"onboarding_reward_ad", "2x coins for a video!", 380.0f, Side::Right},
    }};
    std::array<OnboardingHint*, 7> hints{};
    for (size_t i = 0; i < hints.size(); ++i)
        hints[i] = BuildHint(layer, kHintNames[i], specs[i]);

    // The push button's cap, and the felt under the pipe where the coins come to rest.
    hints[0]->worldTarget = parts.table.buttonCap;
    // Aims a little above the cap instead of at its centre.
    hints[0]->worldOffset = {0.0f, 0.9f, 0.0f};
    // An empty object that exists only to be pointed at. It is a child of the core area, so it
    // goes away with it, but its position is given in world space.
    Object* landing = Object::Create("Loot Hint Point", parts.table.coreArea);
    landing->transform().SetPosition({0.8f, 0.1f, 1.8f});
    hints[1]->worldTarget = &landing->transform();
    // The null test is for the button itself, which has to exist before it can be asked for its
    // object; PointAt then ignores the null.
    PointAt(hints[2], hud.upgradesButton != nullptr ? hud.upgradesButton->gameObject() : nullptr);
    PointAt(hints[3], hud.missionsButton != nullptr ? hud.missionsButton->gameObject() : nullptr);
    PointAt(hints[4],
            hud.companionsButton != nullptr ? hud.companionsButton->gameObject() : nullptr);
    PointAt(hints[5], hud.mapButton != nullptr ? hud.mapButton->gameObject() : nullptr);
    PointAt(hints[6], parts.rewards.doubleValueButton);

    // Hands the map a builder in place of a finished object, so each entry made through it gets a
    // MapTravel and a hint of its own.
    if (parts.gui != nullptr && parts.gui->mapsWindow != nullptr) {
        if (MapWindow* map = parts.gui->mapsWindow->GetComponent<MapWindow>())
            map->entryTemplate = BuildTravellingEntry;
    }

    Object* managers = parts.table.levels->gameObject();
    Onboarding* onboarding = managers->AddComponent<Onboarding>();
    // The bound is the component's own number of steps, so `hints` must hold at least that many.
    for (size_t i = 0; i < onboarding->onboardings.size(); ++i)
        onboarding->onboardings[i] = hints[i]->gameObject();
    onboarding->rewardAdOnboarding = hints[6]->gameObject();
    return onboarding;
}
