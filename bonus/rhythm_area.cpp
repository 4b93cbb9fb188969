/*
 * Assembles the rhythm level in code and wires it to its manager. Build makes the camera early
 * because the button is built with it and the notes' labels get it through the manager. Notes,
 * patterns and bursts are tied together by pool names, so a name stored in a pattern or on a note
 * must match one registered here. The manager receives plain pointers to the track points and
 * captions, which therefore have to live as long as it uses them.
 */
#include "bonus/rhythm_area.h"

#include "bonus/arcade_props.h"
#include "bonus/rhythm_beat.h"
#include "bonus/rhythm_button.h"
#include "bonus/rhythm_manager.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <glm/gtc/constants.hpp>

#include <string>

using ArcadeProps::Caption;
using ArcadeProps::Piece;

namespace {

constexpr float kTrackStart = 19.0f;
constexpr float kTrackHalfWidth = 1.3f;
constexpr float kNoteHeight = 0.15f;
constexpr const char* kMissTemplate = "Rhythm Miss";

/// A pattern of the rhythm game and the colour its notes and bursts wear.
struct Pattern {
    // A bar has beatsInBar times subdivisions slots for notes: {4, 2} gives eight, of which the
    // four that open a beat are filled without a draw.
    int beatsInBar;
    int subdivisions;
    const char* name;
    glm::vec4 color;
};

const Pattern kPatterns[] = {
    {4, 1, "Cyan", {0.25f, 0.9f, 1.0f, 1.0f}},
    {4, 2, "Pink", {1.0f, 0.35f, 0.75f, 1.0f}},
    {3, 1, "Lime", {0.55f, 1.0f, 0.3f, 1.0f}},
    {2, 1, "Amber", {1.0f, 0.75f, 0.2f, 1.0f}},
};

/// A pooled burst of specks: a note hit, or a note missed.
void RegisterBurst(const std::string& name, glm::vec4 color, int count, float speed) {
    // The builder can run after RegisterBurst has returned, so it captures copies; a captured
    // reference to name could dangle by then.
    Pool::RegisterTemplate(name, [name, color, count, speed] {
        Object* effect = Object::Create(name);
        ParticleSystem* particles = effect->AddComponent<ParticleSystem>();
        particles->burstCount = count;
        particles->startSpeedMin = speed * 0.5f;
        particles->startSpeedMax = speed;
        particles->spreadAngle = 70.0f;
        particles->startColor = color;
        particles->gravityModifier = 0.5f;
        return effect;
    });
}

/// The note: a glowing puck with its value on it.
Object* BuildBeat() {
    // Sets only what is the same for every note. Colour, value, sound and hit burst differ from
    // spawn to spawn and arrive through RhythmBeat::Initialize.
    Object* note = Object::Create(RhythmArea::kBeatTemplate);
    Object* puck =
        Piece("Puck", note, Mesh::Cylinder(0.45f, 0.2f),
              Material::Create(Shader::Standard, "Rhythm Beat", {1, 1, 1, 1}), {0, 0, 0});
    Object* label = Object::Create("Value", note);
    label->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    // The label is laid out in canvas units and shrunk to the world: 160 by 70 at 0.008 is 1.28 by
    // 0.56 units, well inside the 2.6 unit width of the track.
    label->transform().SetLocalScale(glm::vec3(0.008f));
    label->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform::Of(label)->sizeDelta = glm::vec2(160.0f, 70.0f);
    Text* value = label->AddComponent<Text>();
    value->fontSize = 56.0f;
    value->bold = true;
    value->outlineWidth = 4.0f;
    value->outlineColor = {0.1f, 0.05f, 0.2f, 1.0f};
    value->raycastTarget = false;

    RhythmBeat* beat = note->AddComponent<RhythmBeat>();
    beat->mr = puck->GetComponent<MeshRenderer>();
    beat->display = value;
    beat->despawnEffect = {kMissTemplate};
    return note;
}

std::vector<BeatData> BuildPatterns() {
    std::vector<BeatData> patterns;
    for (const Pattern& pattern : kPatterns) {
        BeatData bar;
        bar.beatsInBar = pattern.beatsInBar;
        bar.subdivisions = pattern.subdivisions;
        const ArcadeProps::StyledLook look = ArcadeProps::Look(
            std::string("Rhythm ") + pattern.name, pattern.color, pattern.color * 0.45f);
        bar.material_standard = look.standard;
        bar.material_flatkit = look.flat;
        // Starts on the standard look; RhythmManager::Initialize later has each bar set up its
        // material for the active style.
        bar.material = bar.material_standard;
        // The same string names the pattern's effect and the pool template, for example "Rhythm
        // Hit Cyan", so a hit note spawns the burst registered just below.
        bar.hitEffect = {std::string("Rhythm Hit ") + pattern.name};
        RegisterBurst(bar.hitEffect.name, pattern.color, 24, 4.0f);
        bar.sound = &AudioClips::Get("press");
        patterns.push_back(std::move(bar));
    }
    RegisterBurst(kMissTemplate, {0.5f, 0.5f, 0.6f, 1.0f}, 8, 1.5f);
    return patterns;
}

/// The stage: the track with its rails, the reach zone and the ring, lights beyond.
void BuildStage(Object* area) {
    // The track runs one unit past each end: length is 21 and middle is 19 - 10.5 + 1 = 9.5, so it
    // covers z from -1 to 20.
    const float length = kTrackStart + 2.0f;
    const float middle = kTrackStart - length * 0.5f + 1.0f;
    // The dark stage floor is a backdrop: no light on it in either style.
    Piece("Floor", area, Mesh::Box({30.0f, 0.2f, 40.0f}),
          Material::Create(Shader::Unlit, "Rhythm Floor", {0.1f, 0.06f, 0.18f, 1.0f}),
          {0.0f, -0.35f, 10.0f});
    Piece("Track", area, Mesh::Box({2.0f * kTrackHalfWidth, 0.2f, length}),
          ArcadeProps::Look("Rhythm Track", {0.22f, 0.16f, 0.4f, 1.0f}), {0.0f, -0.1f, middle});
    const auto neon = Material::Create(Shader::Unlit, "Rhythm Rail", {0.55f, 0.4f, 1.0f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        Piece("Rail", area, Mesh::Box({0.08f, 0.1f, length}), neon,
              {side * kTrackHalfWidth, 0.02f, middle});
    }
    // Where a press reaches a note, and the ring a perfect hit lands on.
    Piece("Reach Zone", area, Mesh::Box({2.0f * kTrackHalfWidth - 0.1f, 0.02f, 2.5f}),
          Material::Create(Shader::Unlit, "Rhythm Reach", {0.32f, 0.26f, 0.55f, 1.0f}),
          {0.0f, 0.01f, 0.0f});
    // The ring sits at note height, so a puck ends its slide in the centre. The reach zone before
    // it is 2.5 deep, 1.25 to either side of the ring, to agree with the manager's default
    // maxDistance; change both together.
    Piece("Hit Ring", area, Mesh::Torus(0.62f, 0.07f, 48, 8),
          Material::Create(Shader::Unlit, "Rhythm Ring", {1.0f, 1.0f, 1.0f, 1.0f}),
          {0.0f, kNoteHeight, 0.0f});
    const glm::vec4 lights[] = {{1.0f, 0.3f, 0.7f, 1.0f}, {0.3f, 0.9f, 1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float row = static_cast<float>(i / 2);
        // The index crosses the colours over: i from 0 to 3 picks 0, 1, 1, 0, so each row and each
        // side shows both.
        Piece("Stage Light", area, Mesh::Sphere(0.35f, 16, 8),
              Material::Create(Shader::Unlit, "Rhythm Light", lights[(i + i / 2) % 2]),
              {side * (3.0f + 0.6f * row), 0.6f + 0.3f * row, 3.0f + 6.0f * row});
    }
}

void BuildCaptions(Object* area, RhythmManager* manager) {
    Object* overlay = ArcadeProps::AreaOverlay(area)->gameObject();
    const glm::vec4 white{1, 1, 1, 1};
    const glm::vec4 soft{0.85f, 0.8f, 1.0f, 1.0f};
    // In the band under the balance, between the main screen's columns of buttons (which stay
    // up in the level); the amounts shrink to stay in their boxes.
    Caption(overlay, "Score Caption", {0.5f, 1.0f}, {200.0f, 44.0f}, {-150.0f, -165.0f}, 32.0f,
            soft)
        ->text = Localization::Get("rhythm_score_caption");
    Caption(overlay, "Combo Caption", {0.5f, 1.0f}, {200.0f, 44.0f}, {150.0f, -165.0f}, 32.0f, soft)
        ->text = Localization::Get("rhythm_combo_caption");
    // The score and combo boxes are 200 wide and centred 150 to either side of the middle, so each
    // stops 50 short of it. That leaves exactly the 100 the time box takes.
    manager->scoreDisplay =
        Caption(overlay, "Score", {0.5f, 1.0f}, {200.0f, 80.0f}, {-150.0f, -205.0f}, 66.0f, white);
    manager->globalMultiplierDisplay =
        Caption(overlay, "Combo", {0.5f, 1.0f}, {200.0f, 80.0f}, {150.0f, -205.0f}, 66.0f,
                {1.0f, 0.55f, 0.85f, 1.0f});
    manager->timeDisplay =
        Caption(overlay, "Time", {0.5f, 1.0f}, {100.0f, 60.0f}, {0.0f, -215.0f}, 40.0f, soft);
    manager->rewardDisplay = Caption(overlay, "Prize", {0.5f, 1.0f}, {300.0f, 60.0f},
                                     {0.0f, -300.0f}, 46.0f, {1.0f, 0.9f, 0.4f, 1.0f});
    // Has to follow the four assignments above, since it goes through the manager's pointers
    // without a null check.
    for (Text* amount : {manager->scoreDisplay, manager->globalMultiplierDisplay,
                         manager->timeDisplay, manager->rewardDisplay})
        amount->autoSize = true;
    Text* hint =
        Caption(overlay, "Start Hint", {0.5f, 0.5f}, {660.0f, 140.0f}, {0.0f, 60.0f}, 44.0f, white);
    hint->text = Localization::Get("rhythm_start_hint");
    manager->startHint = hint->gameObject();
    manager->startHint->SetActive(false);
}

}  // namespace

RhythmAreaParts RhythmArea::Build(Object* area, int buttonLayer) {
    RhythmAreaParts parts;
    Object* managerObject = Object::Create("Rhythm Manager");
    RhythmManager* manager = managerObject->AddComponent<RhythmManager>();
    manager->musicPlayer = managerObject->AddComponent<AudioSource>();
    manager->musicPlayer->volume = 0.5f;
    parts.manager = manager;

    parts.camera = ArcadeProps::AreaCamera(area, {0.0f, 5.5f, -10.5f}, {0.0f, 0.0f, 6.0f}, 55.0f,
                                           {0.07f, 0.04f, 0.14f, 1.0f});
    manager->trackCamera = parts.camera;
    BuildStage(area);

    Object* track = Object::Create("Rhythm Track", area);
    Object* spawn = Object::Create("Beat Spawn Point", area);
    // Both points share x and height, so a note slides level and its distance to the end is simply
    // what is left along z.
    spawn->transform().SetLocalPosition({0.0f, kNoteHeight, kTrackStart});
    Object* end = Object::Create("Beat End Point", area);
    end->transform().SetLocalPosition({0.0f, kNoteHeight, 0.0f});
    manager->rhythmTrack = &track->transform();
    manager->rhythmBeat_SpawnPoint = &spawn->transform();
    manager->rhythmBeat_EndPoint = &end->transform();
    Pool::RegisterTemplate(kBeatTemplate, BuildBeat);
    manager->rhythmBeatPrefab = {kBeatTemplate};
    manager->beatData = BuildPatterns();

    Object* console = Object::Create("Hit Console", area);
    parts.button = console->AddComponent<RhythmButton>();
    // Ties the button to this run; without it Push falls back to RhythmManager::Instance().
    parts.button->manager = manager;
    parts.button->pressSpeed = 8.0f;
    // Lying on the stage before the track, its cap up, like the table's push button.
    ArcadeProps::BuildButton(parts.button, console, {0.0f, 0.2f, -3.3f},
                             glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)), 1.05f,
                             {0.95f, 0.25f, 0.55f, 1.0f}, Localization::Get("rhythm_button"),
                             Localization::Get("arcade_button_key"), buttonLayer, parts.camera);
    BuildCaptions(area, manager);
    return parts;
}
