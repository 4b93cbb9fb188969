/*
 * Builds in code the objects the play area spawns: figures, props, particle bursts and pickups.
 * Small helpers make the parts, and each Build function assembles them into a hierarchy, adds the
 * gameplay component and wires its fields. An Animator on a joint poses that joint and what hangs
 * from it, and its contact event is passed up the hierarchy to the component that pays the push.
 * Register gives the pool a builder for each template name, so it has to run before those names
 * are spawned; TapTapRunners hands its builder out directly.
 */
#include "playarea/play_area_templates.h"

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "playarea/bomber_runner.h"
#include "playarea/diamond_reward.h"
#include "playarea/dynamite_runner.h"
#include "playarea/flying_chest.h"
#include "playarea/giant_hand.h"
#include "playarea/giant_kick_runner.h"
#include "playarea/hammer_runner.h"
#include "playarea/mole_runner.h"
#include "playarea/random_balloon.h"
#include "playarea/special_chest_reward.h"
#include "playarea/tap_tap_reward.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Index: [Pieces] [Animations] [Figures] [Props and effects] [Pickups] [Registration]
//
// Figures face +z (the way they walk) unless said otherwise, stand on y = 0 and are about
// 2.5 units tall: the table is 10 wide and the camera sees it whole on a phone.

namespace {

// [SECTION] Pieces

using MaterialPtr = std::shared_ptr<Material>;

// A positive turn about this axis carries +y towards +z and -y towards -z. For a figure facing +z,
// a limb that hangs down therefore swings back on positive angles, while one that points up swings
// forward. The act curves below rely on this.
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
// A positive turn about this axis carries +x towards +y, which lifts whatever sticks out to the
// right.
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// The name does not identify a material: "Runner Shirt" is painted red for one runner and blue for
// the other. Pieces meant to share a material are given the same returned pointer.
MaterialPtr Paint(const char* name, glm::vec4 color, Shader shader = Shader::Standard) {
    MaterialPtr material = Material::Create(shader, name);
    material->SetColor(color);
    return material;
}

/// One visible piece of a figure.
Object* Piece(const char* name, Object* parent, std::shared_ptr<Mesh> mesh, MaterialPtr material,
              glm::vec3 localPos, glm::vec3 localScale = glm::vec3(1.0f),
              glm::quat localRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    Object* piece = Object::Create(name, parent);
    piece->transform().SetLocalPosition(localPos);
    // The default rotation is the identity, since glm's quaternion constructor takes w first.
    piece->transform().SetLocalRotation(localRot);
    piece->transform().SetLocalScale(localScale);
    // Mesh and material arrive by value and are moved on, so a caller's own pointer stays good for
    // its next piece.
    piece->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return piece;
}

/// An empty joint of a figure (a shoulder, a hip, a hand).
Object* Joint(const char* name, Object* parent, glm::vec3 localPos) {
    // The joint's origin is the pivot of whatever hangs from it, so child positions are offsets
    // from the shoulder, hip or hinge and not from the figure's feet.
    Object* joint = Object::Create(name, parent);
    joint->transform().SetLocalPosition(localPos);
    return joint;
}

glm::quat Turn(float degrees, glm::vec3 axis) {
    // angleAxis expects a unit axis and does not normalise it; kRight and kForward both qualify.
    return glm::angleAxis(glm::radians(degrees), axis);
}

float Smooth(float t) {
    // Clamping first lets callers pass times beyond the end, as the mole's climb does, and hold at
    // 1. The curve starts and stops without a jerk: 0.25 gives 0.156, 0.5 gives 0.5 and 0.75 gives
    // 0.844.
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// Piecewise motion through key angles (degrees about the joint's x axis) at key times.
float KeyAngle(float t, std::initializer_list<std::pair<float, float>> keys) {
    // The list needs at least one key, with times in ascending order, because the first key at or
    // after t ends the search.
    const std::pair<float, float>* previous = keys.begin();
    for (const auto& key : keys) {
        if (t <= key.first) {
            // Only the first key can be its own predecessor. A time at or before it has nothing to
            // blend from, so its value holds.
            if (&key == previous) return key.second;
            const float span = key.first - previous->first;
            // For ThrowSwing at t = 0.2 the keys are 0 and 0.4, so u is 0.5, Smooth leaves it at
            // 0.5 and the result is 75 degrees. Easing is done per segment, so the motion comes to
            // rest at each key.
            const float u = span > 0.0f ? (t - previous->first) / span : 1.0f;
            return previous->second + (key.second - previous->second) * Smooth(u);
        }
        previous = &key;
    }
    // Past the last key its value holds.
    return previous->second;
}

AnimationPose SwingPose(float degrees) {
    AnimationPose pose;
    // Position and scale keep the pose's defaults, so the limb only turns about its joint.
    pose.rotation = Turn(degrees, kRight);
    return pose;
}

// [SECTION] Animations

/// A limb that swings while walking and plays one act on a trigger: `act` gives the swing
/// (degrees about x) over the act's normalised time, `eventName` and `eventFn` the moment of
/// contact at `contact`.
std::shared_ptr<const AnimatorController> ActController(const char* name, const char* trigger,
                                                        float length, float (*act)(float),
                                                        float contact, const char* eventName,
                                                        std::function<void(Animator&)> eventFn,
                                                        float walkSwing) {
    auto controller = std::make_shared<AnimatorController>(name);
    controller->AddParameter(trigger, AnimatorParameterType::Trigger);
    // walkSwing is captured by value because the controller outlives this call. One stride takes
    // 0.5 s: with a swing of 25 the limb is at +25 degrees after a quarter of it and at -25 after
    // three quarters.
    controller->AddState("Walk", 0.5f, true, [walkSwing](float t) {
        return SwingPose(std::sin(t * glm::two_pi<float>()) * walkSwing);
    });
    // The contact is a fraction of the act and not a time in seconds: 0.55 of a 0.7 s throw fires
    // the event 0.385 s in. The runner waits for this event, so an act without it would leave the
    // strike pending.
    controller->AddState("Act", length, false, [act](float t) { return SwingPose(act(t)); })
        .AddEvent(contact, eventName, std::move(eventFn));
    // The trigger can start the act from whatever state is playing. The way back has no condition
    // and is taken when the act has played to its end.
    controller->AddAnyStateTransition("Act").When(AnimatorConditionMode::If, trigger);
    controller->AddTransition("Act", "Walk").WithExitTime(1.0f);
    return controller;
}

/// The throwing arm hangs down: back and up behind the head, over the top, and the hand lets
/// go in front of the face (about 0.55 in), then down again in front.
float ThrowSwing(float t) {
    // The arm hangs, so 150 degrees is up and behind the head, and 245 is in front, 0.91 of the
    // arm's length ahead and 0.42 above the shoulder. The last key is 360 and not 0: the pose is
    // the same, but with 0 the arm would travel back over the head.
    return KeyAngle(t, {{0.0f, 0.0f}, {0.4f, 150.0f}, {0.55f, 245.0f}, {1.0f, 360.0f}});
}
// Has to stay equal to the time of the 245 degree key in ThrowSwing, or the stick would leave the
// hand in another pose than the one meant for it.
constexpr float kThrowContact = 0.55f;

/// The mallet is held up over the shoulder: drawn further back, then brought down onto the
/// pipe in front (contact at 0.62), held there a moment, and lifted back.
float HammerSwing(float t) {
    // Here the arm is built pointing up, so the signs read the other way round from the throw:
    // negative leans back over the shoulder, positive comes down in front. The two equal keys at
    // 52 degrees make the pause on the pipe.
    return KeyAngle(
        t, {{0.0f, -15.0f}, {0.45f, -45.0f}, {0.62f, 52.0f}, {0.82f, 52.0f}, {1.0f, -15.0f}});
}
// Falls on the first of the two 52 degree keys, the moment the mallet stops. Move both together.
constexpr float kHammerContact = 0.62f;

/// The kicking leg hangs down: drawn back, then swung forward (contact at 0.55) and back.
float KickSwing(float t) {
    // The leg hangs, so 35 degrees is behind the giant and -80 is almost level in front. The foot,
    // 0.95 below the hip, then reaches about 1.7 units ahead once the body's scale of 1.8 is
    // counted.
    return KeyAngle(t, {{0.0f, 0.0f}, {0.4f, 35.0f}, {0.55f, -80.0f}, {1.0f, 0.0f}});
}
// Matches the time of the -80 degree key, where the leg is at full stretch.
constexpr float kKickContact = 0.55f;

template <class R, void (R::*Act)()>
void CallOnRunner(Animator& animator) {
    // The animator sits on a limb and the component on the root, hence the search through the
    // parents. When none is found the event is dropped. Taking the method as a template argument
    // leaves a plain function with nothing to capture, which fits the event's signature.
    if (R* runner = animator.gameObject()->GetComponentInParent<R>()) (runner->*Act)();
}

const std::shared_ptr<const AnimatorController>& ThrowController() {
    // Made on the first call and shared by the runners built afterwards, so it must hold nothing
    // that belongs to a single runner. The trigger's text has to match the one hashed in
    // DynamiteRunner::throwDynamite, or the throw would not start.
    static const auto controller = ActController(
        "Dynamite Runner", "throwDynamite", 0.7f, ThrowSwing, kThrowContact, "ThrowDynamite",
        CallOnRunner<DynamiteRunner, &DynamiteRunner::ThrowDynamite>, 25.0f);
    return controller;
}

const std::shared_ptr<const AnimatorController>& HammerController() {
    // The hit comes 0.558 s into the 0.9 s swing. The walking sway is only 6 degrees because the
    // mallet's head is 3.55 from the shoulder: even that moves it about 0.37 each way before the
    // body's scale.
    static const auto controller =
        ActController("Hammer Runner", "useHammer", 0.9f, HammerSwing, kHammerContact, "HammerHit",
                      CallOnRunner<HammerRunner, &HammerRunner::HammerHit>, 6.0f);
    return controller;
}

const std::shared_ptr<const AnimatorController>& KickController() {
    // With a length of 1 s the kick lands 0.55 s after it starts. The trigger text has to match
    // the one hashed in GiantKickRunner::kick.
    static const auto controller =
        ActController("Giant Kick Runner", "kick", 1.0f, KickSwing, kKickContact, "KickedPipe",
                      CallOnRunner<GiantKickRunner, &GiantKickRunner::KickedPipe>, 20.0f);
    return controller;
}

/// How high the mole's body climbs: from the felt up inside the pipe's mouth (5 up).
constexpr float kMoleClimb = 5.3f;

/// The mole's body: a trot, a climb up into the pipe while "inPipe" holds (it rummages there,
/// shaking), and a drop back down to the felt.
const std::shared_ptr<const AnimatorController>& MoleController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        constexpr float pipeHeight = kMoleClimb;
        auto built = std::make_shared<AnimatorController>("Mole");
        built->AddParameter("inPipe", AnimatorParameterType::Bool);
        built->AddState("Walk", 0.25f, true, [](float t) {
            AnimationPose pose;
            // The absolute half sine gives one hop per 0.25 s cycle, from the felt up to 0.15 and
            // down again, and it meets itself at 0 where the loop restarts.
            pose.position.y = std::fabs(std::sin(t * glm::pi<float>())) * 0.15f;
            return pose;
        });
        // Longer than any stay inside, so it never comes to its end while the mole is in.
        constexpr float climbLength = 3.0f;
        built->AddState("Climb", climbLength, false, [](float t) {
            AnimationPose pose;
            // Back to seconds, so that the speed of the climb and of the shaking does not change
            // when climbLength does.
            const float seconds = t * climbLength;
            // The climb is over after 0.35 s. From then on Smooth stays at 1 and the mole keeps
            // its height for the rest of the stay.
            const float rise = Smooth(seconds / 0.35f);
            pose.position.y = rise * pipeHeight;
            // A rocking of up to 12 degrees, about four times a second. Multiplying by rise fades
            // it in, so the mole does not jerk as it leaves the felt.
            pose.rotation = Turn(std::sin(seconds * 25.0f) * 12.0f * rise, kForward);
            pose.scale = glm::vec3(-0.2f * rise);
            return pose;
        });
        built->AddState("Drop", 0.3f, false, [](float t) {
            AnimationPose pose;
            // Starts at the full height where the climb left off and speeds up like a fall:
            // halfway through its 0.3 s the mole is still at three quarters of the height, about
            // 3.98.
            pose.position.y = (1.0f - t * t) * pipeHeight;
            return pose;
        });
        // The states go round in one direction. The bool has to stay true for the whole stay,
        // since clearing it starts the drop, and raising it again during the drop takes effect
        // only once Walk is reached.
        built->AddTransition("Walk", "Climb").When(AnimatorConditionMode::If, "inPipe");
        built->AddTransition("Climb", "Drop").When(AnimatorConditionMode::IfNot, "inPipe");
        built->AddTransition("Drop", "Walk").WithExitTime(1.0f);
        return built;
    }();
    return controller;
}

/// The giant hand: down out of the sky onto the button (contact at 0.5) and back up.
const std::shared_ptr<const AnimatorController>& HandController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto built = std::make_shared<AnimatorController>("Giant Hand");
        built
            ->AddState("Slam", 2.0f, false,
                       [](float t) {
                           AnimationPose pose;
                           // KeyAngle serves for heights here, in units instead of degrees. Over
                           // the 2 s clip the hand falls from 12 to 0 in the first second, rests
                           // until 1.4 s and rises to 14. The event at 0.5 matches the key where
                           // it touches down, and GiantHand's two second delay outlasts the rise.
                           pose.position.y = KeyAngle(
                               t, {{0.0f, 12.0f}, {0.5f, 0.0f}, {0.7f, 0.0f}, {1.0f, 14.0f}});
                           return pose;
                       })
            .AddEvent(0.5f, "ButtonHit", CallOnRunner<GiantHand, &GiantHand::ButtonHit>);
        return built;
    }();
    return controller;
}

/// A propeller that never stops.
const std::shared_ptr<const AnimatorController>& PropellerController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto built = std::make_shared<AnimatorController>("Propeller");
        built->AddState("Spin", 0.15f, true, [](float t) {
            AnimationPose pose;
            // One turn in 0.15 s is 400 a minute. The end at 360 degrees is the same pose as the
            // start, so the loop shows no jump.
            pose.rotation = Turn(t * 360.0f, kForward);
            return pose;
        });
        return built;
    }();
    return controller;
}

/// The special chest's lid: shut until "open", then thrown back.
const std::shared_ptr<const AnimatorController>& LidController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto built = std::make_shared<AnimatorController>("Chest Lid");
        built->AddParameter("open", AnimatorParameterType::Trigger);
        // No pose function: the lid stays as it was built. Open neither loops nor has a transition
        // out, so nothing in this controller shuts the lid again.
        built->AddState("Shut", 1.0f, true);
        built->AddState("Open", 0.25f, false, [](float t) {
            AnimationPose pose;
            // The lid reaches from its hinge towards +x, so a positive turn lifts the front edge.
            // 110 degrees takes it 20 past upright, where it looks thrown back.
            pose.rotation = Turn(110.0f * Smooth(t), kForward);
            return pose;
        });
        built->AddTransition("Shut", "Open").When(AnimatorConditionMode::If, "open");
        return built;
    }();
    return controller;
}

/// A flying chest's wing, flapping (`side` -1 for the left wing, 1 for the right).
std::shared_ptr<const AnimatorController> WingController(float side) {
    // Not shared like the controllers above, because the side is fixed inside the pose function.
    // The opposite signs make the wings beat together: +35 degrees lifts a wing pointing to +x,
    // and -35 lifts one pointing to -x.
    auto built = std::make_shared<AnimatorController>("Wing");
    built->AddState("Flap", 0.4f, true, [side](float t) {
        AnimationPose pose;
        pose.rotation = Turn(side * std::sin(t * glm::two_pi<float>()) * 35.0f, kForward);
        return pose;
    });
    return built;
}

// [SECTION] Figures

struct Outfit {
    glm::vec4 shirt;
    glm::vec4 trousers;
    // Also colours the brim.
    glm::vec4 hat;
};

const glm::vec4 kSkin{1.0f, 0.8f, 0.62f, 1.0f};
const glm::vec4 kInk{0.08f, 0.08f, 0.1f, 1.0f};

/// A worker: legs, torso, head with eyes and a hat, the left arm hanging; returns the right
/// shoulder (a joint the caller gives its arm and animator). `scale` sizes the whole figure.
Object* Worker(Object* root, const Outfit& outfit, float scale) {
    Object* body = Joint("Body", root, glm::vec3(0.0f));
    // The scale goes on Body and not on the root, so the object that the runner moves keeps its
    // own scale while the joints below grow with the figure. At 1.15 the shoulders, set at 1.7,
    // end up 1.96 high.
    body->transform().SetLocalScale(glm::vec3(scale));
    const MaterialPtr shirt = Paint("Runner Shirt", outfit.shirt);
    const MaterialPtr trousers = Paint("Runner Trousers", outfit.trousers);
    const MaterialPtr skin = Paint("Runner Skin", kSkin);
    const MaterialPtr ink = Paint("Runner Eyes", kInk, Shader::Unlit);
    const MaterialPtr hat = Paint("Runner Hat", outfit.hat);
    for (float side : {-1.0f, 1.0f}) {
        Piece("Leg", body, Mesh::Capsule(0.17f, 0.95f), trousers, {side * 0.19f, 0.47f, 0.0f});
        // The boots share the unlit ink of the eyes and sit slightly forward, so the toes show
        // which way the figure faces.
        Piece("Boot", body, Mesh::Box({0.26f, 0.14f, 0.4f}), ink, {side * 0.19f, 0.07f, 0.08f});
    }
    Piece("Torso", body, Mesh::Capsule(0.4f, 1.15f), shirt, {0.0f, 1.3f, 0.0f});
    Piece("Head", body, Mesh::Sphere(0.32f), skin, {0.0f, 2.1f, 0.0f});
    for (float side : {-1.0f, 1.0f})
        Piece("Eye", body, Mesh::Sphere(0.06f), ink, {side * 0.11f, 2.14f, 0.28f});
    Piece("Nose", body, Mesh::Sphere(0.07f), skin, {0.0f, 2.06f, 0.32f});
    Piece("Hat", body, Mesh::Sphere(0.36f), hat, {0.0f, 2.25f, 0.0f}, {1.0f, 0.62f, 1.0f});
    Piece("Brim", body, Mesh::Cylinder(0.46f, 0.05f), hat, {0.0f, 2.24f, 0.06f});
    // This joint gets no animator, so the left arm keeps hanging still while the right one acts.
    Object* leftArm = Joint("Left Shoulder", body, {-0.5f, 1.7f, 0.0f});
    Piece("Left Arm", leftArm, Mesh::Capsule(0.12f, 0.8f), shirt, {0.0f, -0.36f, 0.0f});
    Piece("Left Hand", leftArm, Mesh::Sphere(0.13f), skin, {0.0f, -0.78f, 0.0f});
    // Returned empty because the builders need opposite arms: the thrower's hangs down and the
    // hammerer's points up. The angles in their swings are valid only for that direction.
    return Joint("Right Shoulder", body, {0.5f, 1.7f, 0.0f});
}

Object* BuildDynamiteRunner() {
    Object* root = Object::Create(PlayAreaTemplates::kDynamiteRunner);
    DynamiteRunner* runner = root->AddComponent<DynamiteRunner>();
    Object* shoulder = Worker(
        root, {{0.85f, 0.18f, 0.15f, 1.0f}, {0.25f, 0.3f, 0.55f, 1.0f}, {1.0f, 0.82f, 0.1f, 1.0f}},
        1.15f);
    Piece("Right Arm", shoulder, Mesh::Capsule(0.12f, 0.8f),
          Paint("Runner Shirt", {0.85f, 0.18f, 0.15f, 1.0f}), {0.0f, -0.36f, 0.0f});
    Piece("Right Hand", shoulder, Mesh::Sphere(0.13f), Paint("Runner Skin", kSkin),
          {0.0f, -0.78f, 0.0f});
    // Just beyond the hand, which is at -0.78. It is a child of the shoulder, so a stick spawned
    // here follows the swing until ThrowDynamite takes it off.
    Object* hand = Joint("Dynamite Spawn", shoulder, {0.0f, -0.85f, 0.12f});
    // The animator turns the object it sits on, so putting it on the shoulder moves the arm alone.
    // On the root it would swing the whole runner and interfere with its walk.
    Animator* animator = shoulder->AddComponent<Animator>();
    animator->SetController(ThrowController());
    runner->anim = animator;
    // Templates are referred to by name, so the stick and the blast both have to be among the
    // names that Register files.
    runner->dynamite = ObjectTemplate{PlayAreaTemplates::kDynamite};
    runner->dynamiteSpawn = &hand->transform();
    runner->hitEffect = ObjectTemplate{PlayAreaTemplates::kBlastEffect};
    // A stick that tumbles end over end in flight reads better than a slow turn.
    runner->dynamiteRotSpeed = 540.0f;
    return root;
}

Object* BuildHammerRunner() {
    Object* root = Object::Create(PlayAreaTemplates::kHammerRunner);
    HammerRunner* runner = root->AddComponent<HammerRunner>();
    Object* shoulder = Worker(
        root, {{0.2f, 0.45f, 0.9f, 1.0f}, {0.22f, 0.22f, 0.3f, 1.0f}, {0.95f, 0.45f, 0.1f, 1.0f}},
        1.2f);
    // The arm and the long mallet point up from the shoulder, so the swing reaches the pipe.
    const MaterialPtr wood = Paint("Mallet Handle", {0.55f, 0.35f, 0.18f, 1.0f});
    const MaterialPtr steel = Paint("Mallet Head", {0.62f, 0.65f, 0.72f, 1.0f});
    Piece("Right Arm", shoulder, Mesh::Capsule(0.12f, 0.8f),
          Paint("Runner Shirt", {0.2f, 0.45f, 0.9f, 1.0f}), {0.0f, 0.36f, 0.0f});
    Piece("Right Hand", shoulder, Mesh::Sphere(0.13f), Paint("Runner Skin", kSkin),
          {0.0f, 0.78f, 0.0f});
    // 2.9 long and centred at 2.1, the handle runs from 0.65, just below the hand at 0.78, to
    // 3.55, the middle of the mallet's head.
    Piece("Handle", shoulder, Mesh::Cylinder(0.08f, 2.9f), wood, {0.0f, 2.1f, 0.0f});
    Piece("Head", shoulder, Mesh::Box({0.6f, 0.62f, 1.2f}), steel, {0.0f, 3.55f, 0.0f});
    // The head is 1.2 deep, so 0.62 is just in front of its striking face. At the contact angle of
    // 52 degrees and a scale of 1.2 this point is about 3.8 units ahead of the runner, a little
    // over the 3.5 at which it stops, and about 4.1 high. A new arm length, scale or angle shifts
    // the sparks.
    Object* face = Joint("Hammer Effect Spawn", shoulder, {0.0f, 3.55f, 0.62f});
    Animator* animator = shoulder->AddComponent<Animator>();
    animator->SetController(HammerController());
    runner->anim = animator;
    runner->hammerEffect = ObjectTemplate{PlayAreaTemplates::kSparksEffect};
    runner->hammerEffectSpawn = &face->transform();
    return root;
}

Object* BuildGiantKickRunner() {
    Object* root = Object::Create(PlayAreaTemplates::kGiantKickRunner);
    GiantKickRunner* runner = root->AddComponent<GiantKickRunner>();
    Object* body = Joint("Body", root, glm::vec3(0.0f));
    // Makes the giant about 4.7 units tall, against roughly 2.5 for the other figures.
    body->transform().SetLocalScale(glm::vec3(1.8f));
    const MaterialPtr hide = Paint("Giant Hide", {0.35f, 0.62f, 0.25f, 1.0f});
    const MaterialPtr cloth = Paint("Giant Cloth", {0.45f, 0.3f, 0.15f, 1.0f});
    const MaterialPtr ink = Paint("Giant Eyes", kInk, Shader::Unlit);
    // Fixed to the body and not to a joint, so it stays planted while the other leg kicks.
    Piece("Standing Leg", body, Mesh::Capsule(0.22f, 1.0f), hide, {-0.25f, 0.5f, 0.0f});
    // The pivot is at the top of the leg: the leg is 1 long and centred 0.5 below it, so the swing
    // turns it from the hip and carries the foot along.
    Object* hip = Joint("Kicking Hip", body, {0.25f, 1.0f, 0.0f});
    Piece("Kicking Leg", hip, Mesh::Capsule(0.22f, 1.0f), hide, {0.0f, -0.5f, 0.0f});
    Piece("Foot", hip, Mesh::Box({0.34f, 0.2f, 0.6f}), cloth, {0.0f, -0.95f, 0.12f});
    Piece("Belly", body, Mesh::Sphere(0.6f), hide, {0.0f, 1.45f, 0.0f}, {1.0f, 1.15f, 0.9f});
    Piece("Loincloth", body, Mesh::Cylinder(0.55f, 0.3f), cloth, {0.0f, 1.05f, 0.0f});
    Piece("Head", body, Mesh::Sphere(0.34f), hide, {0.0f, 2.25f, 0.05f});
    for (float side : {-1.0f, 1.0f})
        Piece("Eye", body, Mesh::Sphere(0.07f), ink, {side * 0.12f, 2.3f, 0.35f});
    Animator* animator = hip->AddComponent<Animator>();
    animator->SetController(KickController());
    runner->anim = animator;
    runner->hitEffect = ObjectTemplate{PlayAreaTemplates::kBlastEffect};
    return root;
}

Object* BuildMoleRunner() {
    Object* root = Object::Create(PlayAreaTemplates::kMoleRunner);
    MoleRunner* runner = root->AddComponent<MoleRunner>();
    // The mole walks without turning: it faces the player all the way (-z).
    Object* body = Joint("Body", root, glm::vec3(0.0f));
    body->transform().SetLocalScale(glm::vec3(1.3f));
    const MaterialPtr fur = Paint("Mole Fur", {0.36f, 0.24f, 0.17f, 1.0f});
    const MaterialPtr pink = Paint("Mole Nose", {1.0f, 0.55f, 0.6f, 1.0f});
    const MaterialPtr ink = Paint("Mole Eyes", kInk, Shader::Unlit);
    const MaterialPtr helmet = Paint("Mole Helmet", {1.0f, 0.82f, 0.1f, 1.0f});
    const MaterialPtr lamp = Paint("Mole Lamp", {1.0f, 1.0f, 0.75f, 1.0f}, Shader::Unlit);
    Piece("Fur", body, Mesh::Sphere(0.62f), fur, {0.0f, 0.55f, 0.0f}, {1.0f, 0.9f, 1.05f});
    Piece("Snout", body, Mesh::Sphere(0.2f), fur, {0.0f, 0.55f, -0.6f});
    Piece("Nose", body, Mesh::Sphere(0.11f), pink, {0.0f, 0.6f, -0.78f});
    for (float side : {-1.0f, 1.0f}) {
        Piece("Eye", body, Mesh::Sphere(0.06f), ink, {side * 0.2f, 0.82f, -0.52f});
        Piece("Claw", body, Mesh::Sphere(0.18f), pink, {side * 0.5f, 0.3f, -0.4f},
              {1.3f, 0.5f, 1.0f});
        Piece("Foot", body, Mesh::Sphere(0.14f), pink, {side * 0.3f, 0.08f, 0.1f},
              {1.0f, 0.6f, 1.4f});
    }
    Piece("Helmet", body, Mesh::Sphere(0.45f), helmet, {0.0f, 1.0f, 0.0f}, {1.0f, 0.55f, 1.0f});
    // Cylinders stand along y. The quarter turn points the lamp's round face forward, towards the
    // player.
    Piece("Lamp", body, Mesh::Cylinder(0.12f, 0.1f), lamp, {0.0f, 1.1f, -0.42f}, glm::vec3(1.0f),
          Turn(90.0f, kRight));
    // On Body, because MoleRunnerLogic moves the root. The climb then adds height without the two
    // overwriting each other, and the body's scale of 1.3 does not stretch it, since a scale does
    // not act on an object's own position.
    Animator* animator = body->AddComponent<Animator>();
    animator->SetController(MoleController());
    runner->anim = animator;
    runner->hitEffect = ObjectTemplate{PlayAreaTemplates::kDustEffect};
    return root;
}

Object* BuildBomberRunner() {
    Object* root = Object::Create(PlayAreaTemplates::kBomberRunner);
    BomberRunner* runner = root->AddComponent<BomberRunner>();
    Object* plane = Joint("Plane", root, glm::vec3(0.0f));
    plane->transform().SetLocalScale(glm::vec3(1.0f));
    // Bright, so that it shows through the panels at the top of the screen as it passes over the
    // pipe.
    const MaterialPtr body = Paint("Bomber Body", {0.95f, 0.25f, 0.15f, 1.0f});
    const MaterialPtr wing = Paint("Bomber Wings", {1.0f, 0.95f, 0.85f, 1.0f});
    const MaterialPtr glass = Paint("Bomber Cockpit", {0.55f, 0.85f, 1.0f, 1.0f});
    const MaterialPtr red = Paint("Bomber Roundel", {0.15f, 0.35f, 0.9f, 1.0f});
    const MaterialPtr ink = Paint("Bomber Propeller", {0.15f, 0.15f, 0.18f, 1.0f});
    // Capsules stand along y as built. This lays the fuselage along z, the direction of flight.
    const glm::quat alongZ = Turn(90.0f, kRight);
    Piece("Fuselage", plane, Mesh::Capsule(0.42f, 2.6f), body, glm::vec3(0.0f), glm::vec3(1.0f),
          alongZ);
    Piece("Wings", plane, Mesh::Box({3.6f, 0.12f, 0.8f}), wing, {0.0f, 0.0f, 0.15f});
    for (float side : {-1.0f, 1.0f}) {
        // The disc is thicker than the wing and set 0.02 higher, so its top is at 0.09 against the
        // wing's 0.06. At equal heights the two surfaces would flicker through each other.
        Piece("Roundel", plane, Mesh::Cylinder(0.24f, 0.14f), red, {side * 1.3f, 0.02f, 0.15f});
    }
    Piece("Tail", plane, Mesh::Box({1.3f, 0.1f, 0.45f}), wing, {0.0f, 0.05f, -1.1f});
    Piece("Fin", plane, Mesh::Box({0.1f, 0.6f, 0.45f}), body, {0.0f, 0.35f, -1.1f});
    Piece("Cockpit", plane, Mesh::Sphere(0.3f), glass, {0.0f, 0.32f, 0.45f}, {1.0f, 0.8f, 1.4f});
    // A hub of its own lets the blade spin while the plane stays level.
    Object* hub = Joint("Propeller", plane, {0.0f, 0.0f, 1.35f});
    Piece("Blade", hub, Mesh::Box({1.5f, 0.14f, 0.05f}), ink, glm::vec3(0.0f));
    // The runner's anim field is left alone here: this animator loops by itself and has no
    // parameters to set.
    hub->AddComponent<Animator>()->SetController(PropellerController());
    // Hangs from the root, 0.8 below the middle of the fuselage, so the bomb appears clear of the
    // body.
    Object* belly = Joint("Bomb Spawn", root, {0.0f, -0.8f, 0.0f});
    runner->bomb = ObjectTemplate{PlayAreaTemplates::kBomb};
    runner->bombSpawn = &belly->transform();
    runner->hitEffect = ObjectTemplate{PlayAreaTemplates::kBlastEffect};
    return root;
}

Object* BuildGiantHand() {
    Object* root = Object::Create(PlayAreaTemplates::kGiantHand);
    root->AddComponent<GiantHand>();
    // The slam moves this joint, so the root stays on the spot where the hand was placed and the
    // heights in the animation are measured from there.
    Object* hand = Joint("Hand", root, glm::vec3(0.0f));
    const MaterialPtr glove = Paint("Giant Glove", {1.0f, 1.0f, 1.0f, 1.0f});
    Piece("Palm", hand, Mesh::Box({1.6f, 0.5f, 1.5f}), glove, {0.0f, 0.6f, 0.0f});
    for (int finger = 0; finger < 4; ++finger) {
        Piece("Finger", hand, Mesh::Capsule(0.18f, 1.0f), glove,
              {-0.57f + 0.38f * static_cast<float>(finger), 0.6f, 1.1f}, glm::vec3(1.0f),
              Turn(90.0f, kRight));
    }
    Piece("Thumb", hand, Mesh::Capsule(0.2f, 0.9f), glove, {-1.0f, 0.6f, 0.3f}, glm::vec3(1.0f),
          Turn(90.0f, kForward));
    hand->AddComponent<Animator>()->SetController(HandController());
    return root;
}

// [SECTION] Props and effects

Object* BuildDynamite() {
    Object* stick = Object::Create(PlayAreaTemplates::kDynamite);
    Piece("Stick", stick, Mesh::Cylinder(0.11f, 0.55f), Paint("Dynamite", {0.9f, 0.1f, 0.1f, 1.0f}),
          glm::vec3(0.0f));
    // Its radius is 0.005 more than the stick's, just enough to show on the outside.
    Piece("Band", stick, Mesh::Cylinder(0.115f, 0.08f), Paint("Dynamite Band", kInk),
          {0.0f, 0.12f, 0.0f});
    // The stick ends at 0.275. The fuse covers 0.27 to 0.45, so it starts inside the stick, and
    // the spark at 0.47 sits on its tip.
    Piece("Fuse", stick, Mesh::Cylinder(0.02f, 0.18f), Paint("Fuse", kInk), {0.0f, 0.36f, 0.0f});
    Piece("Spark", stick, Mesh::Sphere(0.09f),
          Paint("Fuse Spark", {1.0f, 0.85f, 0.2f, 1.0f}, Shader::Unlit), {0.0f, 0.47f, 0.0f});
    return stick;
}

Object* BuildBomb() {
    Object* bomb = Object::Create(PlayAreaTemplates::kBomb);
    const MaterialPtr iron = Paint("Bomb", {0.12f, 0.12f, 0.14f, 1.0f});
    // Pointing down along its local z: the nose ahead, the fins behind.
    Piece("Shell", bomb, Mesh::Capsule(0.32f, 1.1f), iron, glm::vec3(0.0f), glm::vec3(1.0f),
          Turn(90.0f, kRight));
    // Two flat plates crossed at right angles make four fins.
    Piece("Fins", bomb, Mesh::Box({0.7f, 0.06f, 0.3f}), iron, {0.0f, 0.0f, -0.55f});
    Piece("Fins", bomb, Mesh::Box({0.06f, 0.7f, 0.3f}), iron, {0.0f, 0.0f, -0.55f});
    Piece("Stripe", bomb, Mesh::Cylinder(0.33f, 0.08f),
          Paint("Bomb Stripe", {1.0f, 0.8f, 0.1f, 1.0f}), {0.0f, 0.0f, 0.2f}, glm::vec3(1.0f),
          Turn(90.0f, kRight));
    return bomb;
}

Object* Burst(const char* name, int count, float speed, float size, glm::vec4 color,
              float gravity) {
    Object* effect = Object::Create(name);
    ParticleSystem* particles = effect->AddComponent<ParticleSystem>();
    particles->burstCount = count;
    // Speed and size each get a range below the value passed in, so the particles do not move as
    // one shell. The blast, with speed 7 and size 0.35, gets speeds from 2.8 to 7 and sizes from
    // 0.21 to 0.35.
    particles->startSpeedMin = speed * 0.4f;
    particles->startSpeedMax = speed;
    particles->startSizeMin = size * 0.6f;
    particles->startSizeMax = size;
    particles->startLifetimeMin = 0.4f;
    particles->startLifetimeMax = 0.9f;
    particles->spreadAngle = 180.0f;
    particles->shapeRadius = 0.3f;
    particles->startColor = color;
    particles->gravityModifier = gravity;
    particles->damping = 1.5f;
    return effect;
}

// [SECTION] Pickups

/// The layer the tap ray looks at.
int PickupLayer() {
    const int layer = LayerMask::NameToLayer("Pickup");
    // An unknown layer name gives a negative number, which is no valid layer; the object then goes
    // on layer 0.
    return layer >= 0 ? layer : 0;
}

/// A label that floats in the world over a pickup, facing the camera.
Text* Label(const char* name, Object* parent, glm::vec3 localPos, float fontSize) {
    Object* label = Object::Create(name, parent);
    label->transform().SetLocalPosition(localPos);
    // Canvas units become hundredths of a world unit: the 420 by 110 area is 4.2 by 1.1 units in
    // the world, and a font size of 64 is about 0.64 high.
    label->transform().SetLocalScale(glm::vec3(0.01f));
    label->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform::Of(label)->sizeDelta = glm::vec2(420.0f, 110.0f);
    Text* text = label->AddComponent<Text>();
    text->fontSize = fontSize;
    text->bold = true;
    text->outlineWidth = 4.0f;
    // Keeps the label from catching a tap that is meant for the pickup behind it.
    text->raycastTarget = false;
    return text;
}

/// A pickup that drops from the pipe: a body that lands on the felt upright, a box the tap finds.
void PipeDrop(Object* root, glm::vec3 size) {
    // Set on the root because the collider is there too. The mesh pieces below have no colliders
    // and keep their own layer.
    root->layer = PickupLayer();
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetMass(1.0f);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Left solid, unlike the flying chest's trigger box: the same box has to land on the felt and
    // to be found by the tap.
    BoxCollider* box = root->AddComponent<BoxCollider>();
    box->SetSize(size);
}

Object* BuildDiamond() {
    Object* root = Object::Create(PlayAreaTemplates::kDiamond);
    PipeDrop(root, {1.1f, 1.1f, 1.1f});
    DiamondReward* diamond = root->AddComponent<DiamondReward>();
    diamond->audioFX = "collectible";
    const MaterialPtr gem = Paint("Diamond", {0.45f, 0.9f, 1.0f, 1.0f});
    gem->SetFloat("_Glossiness", 0.9f);
    const MaterialPtr shine = Paint("Diamond Shine", {0.85f, 1.0f, 1.0f, 1.0f}, Shader::Unlit);
    // The cone is turned over so that its point faces down. Crown and cone share a radius of 0.6
    // and 8 sides, so their edges line up; change them together.
    Piece("Pavilion", root, Mesh::Cone(0.6f, 0.75f, 8), gem, {0.0f, -0.1f, 0.0f}, glm::vec3(1.0f),
          Turn(180.0f, kRight));
    Piece("Crown", root, Mesh::Cylinder(0.6f, 0.25f, 8), gem, {0.0f, 0.4f, 0.0f},
          {1.0f, 1.0f, 1.0f});
    Piece("Table", root, Mesh::Cylinder(0.38f, 0.06f, 8), shine, {0.0f, 0.55f, 0.0f});
    return root;
}

Object* BuildSpecialChest() {
    Object* root = Object::Create(PlayAreaTemplates::kSpecialChest);
    // Half of the 1.1 height is 0.55, and the base's underside is at -0.2 - 0.35 = -0.55, so the
    // chest neither sinks into the felt nor floats above it.
    PipeDrop(root, {1.0f, 1.1f, 1.4f});
    SpecialChestReward* chest = root->AddComponent<SpecialChestReward>();
    chest->audioFX = "collectible";
    const MaterialPtr wood = Paint("Chest Wood", {0.6f, 0.32f, 0.14f, 1.0f});
    const MaterialPtr gold = Paint("Chest Gold", {1.0f, 0.8f, 0.15f, 1.0f});
    const MaterialPtr coins = Paint("Chest Coins", {1.0f, 0.9f, 0.3f, 1.0f}, Shader::Unlit);
    // Dropped facing the world's right, its long side and its lock face the camera.
    Piece("Base", root, Mesh::Box({0.9f, 0.7f, 1.3f}), wood, {0.0f, -0.2f, 0.0f});
    Piece("Band", root, Mesh::Box({0.94f, 0.72f, 0.16f}), gold, {0.0f, -0.2f, 0.0f});
    // The top of the coins, at 0.18, is a little above the base's rim at 0.15. The shut lid covers
    // them, and they show as soon as it swings up.
    Piece("Coins", root, Mesh::Box({0.8f, 0.08f, 1.2f}), coins, {0.0f, 0.14f, 0.0f});
    // The lid hinges on the base's back edge.
    Object* hinge = Joint("Lid Hinge", root, {-0.45f, 0.15f, 0.0f});
    // Positions here count from the hinge: 0.45 forward brings the lid back over the middle of the
    // base, and 0.15 up puts its underside on the rim.
    Piece("Lid", hinge, Mesh::Box({0.9f, 0.3f, 1.3f}), wood, {0.45f, 0.15f, 0.0f});
    Piece("Lid Band", hinge, Mesh::Box({0.92f, 0.32f, 0.16f}), gold, {0.45f, 0.15f, 0.0f});
    Piece("Lock", hinge, Mesh::Box({0.08f, 0.26f, 0.24f}), gold, {0.92f, 0.02f, 0.0f});
    Animator* lid = hinge->AddComponent<Animator>();
    lid->SetController(LidController());
    chest->anim = lid;
    return root;
}

/// Height offsets of a flying chest's leg: a hop, a dip and rise, a wave.
std::vector<AnimationCurve> FlightCurves() {
    // Each key is a leg's progress and a height. Each curve begins and ends at 0, so the chest
    // starts level and meets the next leg at the target's height without a jump.
    return {
        AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.2f}, {1.0f, 0.0f}}),
        AnimationCurve({{0.0f, 0.0f}, {0.3f, -0.6f}, {0.7f, 0.8f}, {1.0f, 0.0f}}),
        AnimationCurve({{0.0f, 0.0f}, {0.25f, 0.6f}, {0.5f, 0.0f}, {0.75f, 0.6f}, {1.0f, 0.0f}}),
    };
}

Object* BuildFlyingChest() {
    Object* carrier = Object::Create(PlayAreaTemplates::kFlyingChest);
    Object* chestObject = Object::Create("Chest", carrier);
    chestObject->layer = PickupLayer();
    // Taps find it; falling coins pass through it.
    BoxCollider* tapBox = chestObject->AddComponent<BoxCollider>();
    // Twice as wide and twice as high as the chest's base, which makes a moving target easier to
    // hit. The box reaches 1.3 to each side, while the wings stretch to 1.75, so their tips do not
    // count.
    tapBox->SetSize({2.6f, 1.6f, 1.4f});
    tapBox->SetIsTrigger(true);
    FlyingChest* chest = chestObject->AddComponent<FlyingChest>();
    chest->audioFX = "collectible";
    // Initialize keeps a pointer to one of these curves, so the list must not be changed while a
    // chest is flying.
    chest->randomCurves = FlightCurves();
    // Slow enough to be caught: four seconds a leg instead of half a second.
    chest->flyingSpeed = 0.25f;
    const MaterialPtr wood = Paint("Flying Chest Wood", {0.55f, 0.2f, 0.75f, 1.0f});
    const MaterialPtr gold = Paint("Flying Chest Gold", {1.0f, 0.8f, 0.15f, 1.0f});
    const MaterialPtr feathers = Paint("Flying Chest Wings", {1.0f, 1.0f, 1.0f, 1.0f});
    Piece("Base", chestObject, Mesh::Box({1.3f, 0.75f, 0.9f}), wood, {0.0f, -0.1f, 0.0f});
    // A rounded lid: a drum lying across the chest, half sunk into it.
    Piece("Lid", chestObject, Mesh::Cylinder(0.45f, 1.3f), wood, {0.0f, 0.27f, 0.0f},
          {1.0f, 1.0f, 1.0f}, Turn(90.0f, kForward));
    Piece("Band", chestObject, Mesh::Box({0.16f, 1.05f, 0.94f}), gold, {0.0f, 0.05f, 0.0f});
    Piece("Lock", chestObject, Mesh::Box({0.24f, 0.28f, 0.1f}), gold, {0.0f, 0.1f, -0.48f});
    for (float side : {-1.0f, 1.0f}) {
        // On the edge of the base, whose half width is 0.65. The wing is 1.1 long and set 0.55
        // further out, so it flaps about its inner end.
        Object* shoulder = Joint("Wing Root", chestObject, {side * 0.65f, 0.25f, 0.0f});
        Piece("Wing", shoulder, Mesh::Box({1.1f, 0.08f, 0.6f}), feathers,
              {side * 0.55f, 0.0f, 0.0f});
        shoulder->AddComponent<Animator>()->SetController(WingController(side));
    }
    chest->rewardText = Label("Reward", chestObject, {0.0f, 1.15f, 0.0f}, 64.0f);
    return carrier;
}

Object* BuildTapTapRunner() {
    Object* root = Object::Create("TapTapRunner");
    root->layer = PickupLayer();
    BoxCollider* hitBox = root->AddComponent<BoxCollider>();
    hitBox->SetSize({1.4f, 2.0f, 1.4f});
    // The root is at his feet, so a box 2 tall has to be raised by 1 to cover him from the ground
    // up.
    hitBox->SetCenter({0.0f, 1.0f, 0.0f});
    // Taps find him and his balloons; he wades through the coins without shoving them.
    hitBox->SetIsTrigger(true);
    TapTapReward* runner = root->AddComponent<TapTapReward>();
    // Slow enough to be tapped five times: four seconds a leg at full speed.
    runner->moveSpeed = 0.25f;
    runner->hitEffect = ObjectTemplate{PlayAreaTemplates::kSparksEffect};

    const MaterialPtr suit = Paint("TapTap Suit", {1.0f, 0.55f, 0.75f, 1.0f});
    const MaterialPtr skin = Paint("TapTap Skin", kSkin);
    const MaterialPtr ink = Paint("TapTap Eyes", kInk, Shader::Unlit);
    const MaterialPtr string = Paint("Balloon String", {0.95f, 0.95f, 0.95f, 1.0f});
    for (float side : {-1.0f, 1.0f})
        Piece("Leg", root, Mesh::Capsule(0.15f, 0.6f), ink, {side * 0.2f, 0.3f, 0.0f});
    Piece("Belly", root, Mesh::Sphere(0.6f), suit, {0.0f, 0.95f, 0.0f});
    Piece("Head", root, Mesh::Sphere(0.38f), skin, {0.0f, 1.75f, 0.0f});
    for (float side : {-1.0f, 1.0f})
        Piece("Eye", root, Mesh::Sphere(0.07f), ink, {side * 0.13f, 1.8f, 0.33f});
    Piece("Party Hat", root, Mesh::Cone(0.25f, 0.5f), Paint("Party Hat", {0.3f, 0.8f, 1.0f, 1.0f}),
          {0.0f, 2.25f, 0.0f});
    Object* hand = Joint("Hand", root, {0.55f, 1.3f, 0.0f});
    // Turning by -40 degrees leans the top of the arm outward, towards the hand that holds the
    // strings.
    Piece("Arm", root, Mesh::Capsule(0.12f, 0.6f), suit, {0.5f, 1.15f, 0.0f}, glm::vec3(1.0f),
          Turn(-40.0f, kForward));

    // The balloons: tapping one pops it and counts as a tap.
    const glm::vec4 colors[] = {{1.0f, 0.2f, 0.25f, 1.0f}, {1.0f, 0.85f, 0.15f, 1.0f},
                                {0.3f, 0.8f, 0.3f, 1.0f},  {0.25f, 0.55f, 1.0f, 1.0f},
                                {0.8f, 0.35f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.15f, 1.0f},
                                {0.2f, 0.9f, 0.9f, 1.0f}};
    // High over his head, so that from the camera they float above him, not in front of him.
    const glm::vec3 spots[] = {{0.0f, 4.7f, 0.0f},   {-0.75f, 4.4f, 0.1f}, {0.75f, 4.45f, -0.1f},
                               {-0.4f, 5.25f, 0.2f}, {0.45f, 5.3f, 0.0f},  {-1.1f, 5.1f, -0.1f},
                               {1.15f, 5.1f, 0.15f}};
    RandomBalloon* bunch = root->AddComponent<RandomBalloon>();
    // The loop runs over spots but also indexes colors, so both arrays need the same number of
    // entries, seven at present.
    for (size_t i = 0; i < std::size(spots); ++i) {
        Object* balloon = Object::Create("Balloon", root);
        balloon->layer = PickupLayer();
        balloon->transform().SetLocalPosition(spots[i]);
        SphereCollider* skin = balloon->AddComponent<SphereCollider>();
        // Slightly wider than the 0.4 rubber, though the balloon, stretched by 1.2, is 0.48 from
        // middle to top.
        skin->SetRadius(0.42f);
        skin->SetIsTrigger(true);
        Piece("Rubber", balloon, Mesh::Sphere(0.4f), Paint("Balloon", colors[i]), glm::vec3(0.0f),
              {1.0f, 1.2f, 1.0f});
        // Both positions are in the root's space, which is why the string is attached to the root
        // and not to the balloon. For the first balloon this is (0.55, -3.4, 0), a string about
        // 3.44 long with its middle at (0.275, 3, 0).
        const glm::vec3 down = hand->transform().LocalPosition() - spots[i];
        const float length = glm::length(down);
        // The cylinder stands along y and is turned onto the line to the hand. glm::rotation needs
        // unit vectors, hence the division; the length cannot be 0 while the balloons hang at
        // least 3.1 above the hand.
        Piece("String", root, Mesh::Cylinder(0.015f, length), string,
              (hand->transform().LocalPosition() + spots[i]) * 0.5f, glm::vec3(1.0f),
              glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), down / length));
        TapTapRewardChild* part = balloon->AddComponent<TapTapRewardChild>();
        part->parentTapTap = runner;
        // The balloon's own transform, so the pop shows at the balloon and not at his feet.
        part->hitEffectSpawnPoint = &balloon->transform();
        part->hitEffect = ObjectTemplate{PlayAreaTemplates::kPopEffect};
        part->hitSound = "collectible";
        bunch->allBalloons.push_back(balloon);
    }

    // One parent for both labels, so they can be handled through a single transform. They end up
    // at 6.75 and 6.1, above the highest balloon, whose top is at about 5.8.
    Object* labels = Joint("Labels", root, {0.0f, 6.3f, 0.0f});
    runner->worldCanvasTransform = &labels->transform();
    runner->rewardDisplay = Label("Reward", labels, {0.0f, 0.45f, 0.0f}, 64.0f);
    runner->remainingDisplay = Label("Taps Left", labels, {0.0f, -0.2f, 0.0f}, 44.0f);
    return root;
}

// [SECTION] Registration

}  // namespace

void PlayAreaTemplates::Register() {
    // Each name is the same constant that the builder gives its root object and that other
    // builders use in an ObjectTemplate. Renaming therefore means changing the constant, and a new
    // template needs a line here.
    Pool::RegisterTemplate(kDynamiteRunner, BuildDynamiteRunner);
    Pool::RegisterTemplate(kHammerRunner, BuildHammerRunner);
    Pool::RegisterTemplate(kMoleRunner, BuildMoleRunner);
    Pool::RegisterTemplate(kBomberRunner, BuildBomberRunner);
    Pool::RegisterTemplate(kGiantKickRunner, BuildGiantKickRunner);
    Pool::RegisterTemplate(kGiantHand, BuildGiantHand);
    Pool::RegisterTemplate(kDynamite, BuildDynamite);
    Pool::RegisterTemplate(kBomb, BuildBomb);
    Pool::RegisterTemplate(kBlastEffect, [] {
        return Burst(kBlastEffect, 60, 7.0f, 0.35f, {1.0f, 0.55f, 0.1f, 1.0f}, 0.3f);
    });
    Pool::RegisterTemplate(kSparksEffect, [] {
        // Sparks fall under full gravity, while the blast at 0.3 and the dust at 0.2 hang in the
        // air longer.
        return Burst(kSparksEffect, 40, 6.0f, 0.2f, {1.0f, 0.95f, 0.55f, 1.0f}, 1.0f);
    });
    Pool::RegisterTemplate(kDustEffect, [] {
        return Burst(kDustEffect, 40, 3.0f, 0.3f, {0.7f, 0.55f, 0.4f, 1.0f}, 0.2f);
    });
    Pool::RegisterTemplate(kDiamond, BuildDiamond);
    Pool::RegisterTemplate(kSpecialChest, BuildSpecialChest);
    Pool::RegisterTemplate(kFlyingChest, BuildFlyingChest);
    Pool::RegisterTemplate(kPopEffect, [] {
        return Burst(kPopEffect, 30, 4.0f, 0.18f, {1.0f, 1.0f, 1.0f, 1.0f}, 0.2f);
    });
    Pool::RegisterTemplate(kEarthquakeEffect, [] {
        // Has twice the particles of the blast but a lower top speed, 4 against 7, so it spreads
        // as a thick, slow cloud.
        return Burst(kEarthquakeEffect, 120, 4.0f, 0.35f, {0.6f, 0.48f, 0.35f, 1.0f}, 0.5f);
    });
}

std::vector<Pool::Factory> PlayAreaTemplates::TapTapRunners() {
    // This figure has no template name in Register; callers get the factory itself. Another look
    // for the runner would be one more entry in this list.
    return {BuildTapTapRunner};
}
