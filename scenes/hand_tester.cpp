/*
 * Shows a test hand whose fingers follow a pose chosen by key. HandTester::Build assembles a palm,
 * five knuckles with a finger each, and one Animator that handanimations and HandPoseRig share.
 * The rig reads the animator's current state name, looks up its curls in kCurls and turns the
 * knuckles towards them. Pose names are the link between these parts, so a name must be spelled
 * the same in handanimations::kPoses and in kCurls.
 */
#include "scenes/hand_tester.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "ui/handanimations.h"
#include "ui/window_builder.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace {

/// Thumb, index, middle, ring, little: 0 straight, 1 curled into the palm.
using Curls = std::array<float, 5>;

struct PoseCurls {
    std::string_view pose;
    Curls curls;
};

// Rows are matched by name, so their order is free except for the first, which is the fallback for
// a state without a row. The size is explicit: raising it without adding a row leaves an entry
// with an empty name and straight fingers.
constexpr std::array<PoseCurls, 20> kCurls{{
    {"Idle", {0.2f, 0.2f, 0.25f, 0.3f, 0.35f}},
    {"Point", {0.8f, 0.0f, 1.0f, 1.0f, 1.0f}},
    {"GrabLarge", {0.4f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {"GrabSmall", {0.6f, 0.7f, 0.7f, 0.7f, 0.7f}},
    {"GrabStickUp", {0.5f, 0.9f, 0.9f, 0.9f, 0.9f}},
    {"GrabStickFront", {0.3f, 0.9f, 0.9f, 0.9f, 0.9f}},
    {"ThumbUp", {0.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    {"Fist", {0.9f, 1.0f, 1.0f, 1.0f, 1.0f}},
    {"Gun", {0.0f, 0.0f, 1.0f, 1.0f, 1.0f}},
    {"GunShoot", {0.6f, 0.0f, 1.0f, 1.0f, 1.0f}},
    {"PushButton", {0.7f, 0.1f, 0.8f, 0.9f, 0.9f}},
    {"Spread", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {"MiddleFinger", {0.9f, 1.0f, 0.0f, 1.0f, 1.0f}},
    {"Peace", {0.9f, 0.0f, 0.0f, 1.0f, 1.0f}},
    {"OK", {0.7f, 0.7f, 0.0f, 0.0f, 0.0f}},
    {"Phone", {0.0f, 1.0f, 1.0f, 1.0f, 0.0f}},
    {"Rock", {0.9f, 0.0f, 1.0f, 1.0f, 0.0f}},
    {"Natural", {0.3f, 0.3f, 0.35f, 0.4f, 0.45f}},
    {"Number3", {0.9f, 0.0f, 0.0f, 0.0f, 1.0f}},
    {"Number4", {0.9f, 0.0f, 0.0f, 0.0f, 0.0f}},
}};

/// Bends the fingers towards the pose the hand's animator is in, and names it in the caption.
class HandPoseRig : public Behaviour {
public:
    Animator* anim = nullptr;
    // In the order of Curls, thumb first; a null entry is skipped.
    std::array<Transform*, 5> knuckles{};
    Text* caption = nullptr;

    void LateUpdate() override {
        if (anim == nullptr) return;
        const std::string& pose = anim->GetCurrentStateName(0);
        // Starts from the Idle curls, which stay in place when no row carries the state's name.
        Curls target = kCurls[0].curls;
        for (const PoseCurls& entry : kCurls) {
            if (entry.pose == pose) target = entry.curls;
        }
        // Eased, so a change of pose reads as a movement.
        const float ease = 1.0f - std::exp(-12.0f * Time::deltaTime());
        // The exponential makes the speed independent of the frame rate: at 60 frames a second a
        // step covers about 18% of the remaining way, and two such steps cover the same 33% as one
        // step at 30.
        for (size_t i = 0; i < knuckles.size(); ++i) {
            if (knuckles[i] == nullptr) continue;
            curls[i] += (target[i] - curls[i]) * ease;
            const glm::vec3 axis = i == 0 ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            // The angle is set afresh from the curl rather than added to the last one, so it
            // cannot drift: a curl of 0.2 gives -20 degrees, a full curl -100. The thumb turns
            // about y, across the palm, and the fingers about x.
            knuckles[i]->SetLocalRotation(glm::angleAxis(glm::radians(-100.0f * curls[i]), axis));
        }
        if (caption != nullptr) caption->text = "Pose: " + pose;
    }

private:
    // The eased curls carried from frame to frame; they start at zero, so the hand begins straight
    // and bends into its first pose.
    Curls curls{};
};

std::string KeyList() {
    std::string list;
    // Turns each key into its letter by its distance from Key::A, which relies on the letter keys
    // being consecutive. Every fourth entry ends its row, so a break follows indices 3, 7 and so
    // on.
    for (size_t i = 0; i < handanimations::kPoses.size(); ++i) {
        const int letter =
            static_cast<int>(handanimations::kPoses[i].key) - static_cast<int>(Key::A);
        list += std::string(1, static_cast<char>('A' + letter)) + " " +
                handanimations::kPoses[i].trigger + (i % 4 == 3 ? "\n" : "   ");
    }
    return list;
}

}  // namespace

std::shared_ptr<const AnimatorController> HandTester::Controller() {
    // Built on the first call and shared by later ones. Parameters and states are added before the
    // transitions that refer to them by name.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto poses = std::make_shared<AnimatorController>("Hand Poses");
        for (const handanimations::Pose& pose : handanimations::kPoses)
            poses->AddParameter(pose.trigger, AnimatorParameterType::Trigger);
        for (const handanimations::Pose& pose : handanimations::kPoses)
            poses->AddState(pose.trigger, 1.0f, true);
        for (const handanimations::Pose& pose : handanimations::kPoses)
            poses->AddAnyStateTransition(pose.trigger)
                .When(AnimatorConditionMode::If, pose.trigger);
        return poses;
    }();
    return controller;
}

Object* HandTester::Build() {
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        Log::Error("The hand-pose tester needs a camera");
        return nullptr;
    }
    const Transform& eye = camera->transform();
    Object* hand = Object::Create(kHandName);
    // Eight units along the camera's view and turned with it, so the hand keeps its place in the
    // picture whatever the camera's tilt.
    hand->transform().SetPosition(eye.Position() + eye.Forward() * 8.0f);
    hand->transform().SetRotation(eye.Rotation());
    const auto skin = Material::Create(Shader::Standard, "Test Hand", {0.96f, 0.76f, 0.62f, 1.0f});

    Object* palm = Object::Create("Palm", hand);
    palm->transform().SetLocalPosition({0.0f, -0.6f, 0.0f});
    palm->AddComponent<MeshRenderer>(Mesh::Box({1.5f, 1.6f, 0.45f}), skin);

    HandPoseRig* rig = hand->AddComponent<HandPoseRig>();
    // The thumb on the left side of the palm, the four fingers along its top edge.
    const std::array<glm::vec3, 5> roots{{{-0.8f, -0.7f, 0.0f},
                                          {-0.55f, 0.2f, 0.0f},
                                          {-0.18f, 0.2f, 0.0f},
                                          {0.18f, 0.2f, 0.0f},
                                          {0.55f, 0.2f, 0.0f}}};
    const std::array<float, 5> lengths{0.8f, 1.1f, 1.25f, 1.15f, 0.9f};
    for (size_t i = 0; i < roots.size(); ++i) {
        Object* knuckle = Object::Create("Knuckle", hand);
        knuckle->transform().SetLocalPosition(roots[i]);
        Object* finger = Object::Create("Finger", knuckle);
        const glm::vec3 along = i == 0 ? glm::vec3(-1, 1, 0) : glm::vec3(0, 1, 0);
        // The finger's centre lies half its length from the knuckle, so turning the knuckle swings
        // the finger about its base: the index finger, 1.1 long, is centred 0.55 above. The thumb
        // points up and to the left, and the 45 degree turn below lines its capsule up with that
        // direction.
        finger->transform().SetLocalPosition(glm::normalize(along) * lengths[i] * 0.5f);
        if (i == 0)
            finger->transform().SetLocalRotation(
                glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
        finger->AddComponent<MeshRenderer>(Mesh::Capsule(0.17f, lengths[i]), skin);
        rig->knuckles[i] = &knuckle->transform();
    }

    Animator* anim = hand->AddComponent<Animator>();
    anim->SetController(Controller());
    rig->anim = anim;
    hand->AddComponent<handanimations>()->anim = anim;

    // The labels are optional: without an overlay the caption stays null, and the rig bends the
    // fingers without naming the pose.
    if (Object* overlay = Object::Find("Overlay")) {
        const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
        Text* keys = WindowBuilder::Label(overlay, "Hand Keys", {0.5f, 0.0f}, {700.0f, 220.0f},
                                          {0.0f, 300.0f}, KeyList(), 22.0f, white,
                                          TextAlignment::Center, true);
        keys->outlineWidth = 2.0f;
        rig->caption =
            WindowBuilder::Label(overlay, "Hand Pose", {0.5f, 0.0f}, {600.0f, 60.0f},
                                 {0.0f, 530.0f}, "", 40.0f, white, TextAlignment::Center, true);
        rig->caption->outlineWidth = 3.0f;
    }
    return hand;
}
