/*
 * Builds decorative interface pieces and effects in code, from panels, gradients and a painted
 * sprite. Build works on a finished game scene: it applies the accessibility settings, adds their
 * rows, registers the reward effect's template and puts the shine on the level bar. IconButton and
 * BuildLoadingIcon stand apart from that sequence and need only a parent object.
 */
#include "scenes/effects_setup.h"

#include "core/accessibility.h"

#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/pool/pool.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "scenes/game_scene.h"
#include "ui/bar_shine.h"
#include "ui/gui_manager.h"
#include "ui/loading_rotate.h"
#include "ui/multi_image_button.h"
#include "ui/settings_manager.h"
#include "ui/upgrade_ui.h"
#include "ui/window_builder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// White with no alpha rather than black, so a gradient towards it fades out without darkening on
// the way.
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr const char* kSpinnerSprite = "LoadingSpinner";

/// Gold sparkles that shoot up out of the pipe's mouth and rain down on the table.
Object* RewardClaimedEffect() {
    // The object carries the same name that Build registers its template under and gives to the
    // window manager.
    Object* effect = Object::Create(EffectsSetup::kRewardClaimedEffect);
    ParticleSystem* sparkles = effect->AddComponent<ParticleSystem>();
    sparkles->burstCount = 70;
    sparkles->startSpeedMin = 3.0f;
    sparkles->startSpeedMax = 7.0f;
    sparkles->spreadAngle = 50.0f;
    sparkles->startLifetimeMin = 1.2f;
    sparkles->startLifetimeMax = 2.2f;
    sparkles->startSizeMin = 0.12f;
    sparkles->startSizeMax = 0.24f;
    sparkles->gravityModifier = 0.8f;
    sparkles->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    return effect;
}

/// A slanted glint that crosses `bar` every few seconds, kept inside the bar by its mask.
void AddShine(Image* bar) {
    Object* track = bar->gameObject();
    track->AddComponent<RectMask>();
    // The strip and its path are worked out once from the size the bar has now; a later change of
    // the bar's size does not reach them.
    const float width = RectTransform::Of(track)->sizeDelta.x;
    const float height = RectTransform::Of(track)->sizeDelta.y;
    constexpr float kShineWidth = 36.0f;
    Object* shine = Object::Create(EffectsSetup::kBarShine, track);
    // Taller than the bar so its ends lie outside: on a bar 40 high the strip is 64, 12 over at
    // top and bottom, and the mask cuts that off.
    RectTransform::Of(shine)->SetFixed({0.5f, 0.5f}, {kShineWidth, height * 1.6f});
    // Two halves: fading in to the middle and out again.
    for (int half = 0; half < 2; ++half) {
        // Each half is 18 wide and sits 9 off the centre, so they cover -18 to 0 and 0 to 18 and
        // meet where both are brightest.
        const float side = half == 0 ? -0.25f : 0.25f;
        Image* glow = WindowBuilder::Panel(shine, half == 0 ? "In" : "Out", {0.5f, 0.5f},
                                           {kShineWidth * 0.5f, height * 1.6f},
                                           {side * kShineWidth, 0.0f}, kWhite);
        const glm::vec4 bright{1.0f, 1.0f, 1.0f, 0.55f};
        glow->gradient = half == 0 ? VertexGradient::LeftRight(kClear, bright)
                                   : VertexGradient::LeftRight(bright, kClear);
        // The glint is decoration and must not catch taps meant for what lies under it.
        glow->raycastTarget = false;
    }
    BarShine* sweep = shine->AddComponent<BarShine>();
    // Across the bar in a little over a second, then a pause off its right end.
    const float start = -(width + kShineWidth) * 0.5f;
    // The range is twice the distance needed to cross. For a bar 164 wide it runs from -100 to
    // 300: the strip has left the bar at 100, and the remaining 200 units, travelled unseen, make
    // the pause.
    sweep->minMaxX = {start, start + 2.0f * (width + kShineWidth)};
    sweep->speed = 180.0f;
}

/// Eight dots round a ring, growing and brightening towards the head of its counter-clockwise
/// turn.
void PaintSpinner(PixelCanvas& canvas) {
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        // Runs from 0 at the head to 7/8 at the tail, never reaching 1, so the last dot does not
        // land on the first.
        const float f = static_cast<float>(i) / kDots;
        // The head is at the top and the angle falls from there, so the tail trails clockwise: dot
        // 2 has f 0.25 and angle 0, which puts it on the right.
        const float angle = glm::half_pi<float>() - f * glm::two_pi<float>();
        const glm::vec2 at{0.68f * std::cos(angle), 0.68f * std::sin(angle)};
        // The radius shrinks from 0.18 at the head to 0.0925 at the last dot, while the alpha
        // below falls from 1 to about 0.34.
        const float radius = 0.08f + 0.1f * (1.0f - f);
        const glm::vec4 color{1.0f, 0.85f, 0.3f, 0.25f + 0.75f * (1.0f - f)};
        canvas.Fill([at, radius](glm::vec2 q) { return Sdf::Circle(q, at, radius); }, color);
    }
}

/// The accessibility rows of the settings window: reduced motion and the text size.
void AddSettings() {
    SettingsManager* settings = SettingsManager::Active();
    // Without a settings manager the rows are left out and the rest of Build goes on.
    if (settings == nullptr) return;
    settings->AddSwitch(
        EffectsSetup::kReducedMotionRow, Localization::Get("settings_reduced_motion"),
        [] { return Accessibility::ReducedMotion(); },
        [](bool on) { Accessibility::SetReducedMotion(on); });
    // The labels keep the order of kTextSizes, because the row's index is used directly to look up
    // the size in both callbacks.
    std::vector<std::string> sizes;
    for (int size : Accessibility::kTextSizes)
        sizes.push_back(std::to_string(size) + " %");
    settings->AddChoice(
        EffectsSetup::kTextSizeRow, Localization::Get("settings_text_size"), std::move(sizes),
        [] {
            const int now = Accessibility::TextSize();
            // Picks the last listed size that is not above the current one, which relies on the
            // list rising. With sizes 100, 120 and 150, a current size of 130 gives index 1; a
            // size below the first gives 0.
            int index = 0;
            for (int i = 0; i < static_cast<int>(std::size(Accessibility::kTextSizes)); ++i) {
                if (Accessibility::kTextSizes[i] <= now) index = i;
            }
            return index;
        },
        [](int index) { Accessibility::SetTextSize(Accessibility::kTextSizes[index]); });
}

}  // namespace

MultiImageButton* EffectsSetup::IconButton(Object* parent, const std::string& name,
                                           glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                                           ButtonLook look, const std::string& sprite,
                                           glm::vec2 iconSize) {
    const VertexGradient face = WindowBuilder::LookFace(look);
    // The shorter side sets the corner radius, so a button of 100 by 80 gets 24 and a long one
    // keeps the same corners as a square of its height.
    const float radius = std::min(size.x, size.y) * 0.3f;
    Object* root = Object::Create(name, parent);
    RectTransform::Of(root)->SetFixed(anchor, size, position);
    // The dark lip under the face gives the button its depth.
    Image* lip = WindowBuilder::Panel(root, "Lip", {0.5f, 0.5f}, size, {0.0f, -6.0f},
                                      glm::vec4(glm::vec3(face.to) * 0.55f, 1.0f), radius);
    Image* front =
        WindowBuilder::Panel(root, "Face", {0.5f, 0.5f}, size, {0.0f, 0.0f}, kWhite, radius);
    front->gradient = face;
    Image* icon = WindowBuilder::Icon(root, "Icon", sprite, {0.5f, 0.5f}, iconSize, {0.0f, 2.0f});
    // The root has no image of its own, so its three pieces are listed here to be tinted as one.
    // They were created from back to front: lip, face, icon.
    root->AddComponent<MultiImageTargetGraphics>()->SetTargetImages({lip, front, icon});
    MultiImageButton* button = root->AddComponent<MultiImageButton>();
    button->targetGraphic = front;
    return button;
}

void EffectsSetup::BuildLoadingIcon(Object* screen) {
    if (SpriteAtlas* atlas = SpriteAtlas::Current(); atlas != nullptr) {
        // The sprite is painted only when the atlas lacks it, so building another loading screen
        // reuses the first one.
        if (atlas->Find(kSpinnerSprite) == nullptr)
            atlas->AddItemSprite(kSpinnerSprite, PaintSpinner);
    }
    Image* icon = WindowBuilder::Icon(screen, kLoadingIcon, kSpinnerSprite, {0.5f, 1.0f},
                                      {120.0f, 120.0f}, {0.0f, -340.0f});
    icon->gameObject()->AddComponent<LoadingRotate>()->rotSpeed = 240.0f;
}

void EffectsSetup::Build(GameSceneParts& parts) {
    // Applied before the rows are added and the effects are set up.
    Accessibility::Apply();
    AddSettings();
    // Registered before the window manager is given the name, so the name already stands for a
    // template when a reward is claimed.
    Pool::RegisterTemplate(kRewardClaimedEffect, RewardClaimedEffect);
    parts.gui->rewardClaimedEffect = ObjectTemplate{kRewardClaimedEffect};
    const UpgradeUI* level = parts.hud.buttonLevel;
    // A main screen without a level bar simply goes without the shine; everything above is already
    // in place.
    if (level == nullptr || level->progressFill == nullptr) return;
    // The shine goes on the fill's parent, the full-length track, so its path does not depend on
    // how far the bar is filled. The mask added there also clips the fill.
    if (Image* track =
            level->progressFill->transform().Parent()->gameObject()->GetComponent<Image>())
        AddShine(track);
}
