/*
 * Builds animation state machines and plays them on an object. An AnimatorController is filled by
 * the Add calls and then used as const; each Animator keeps its own parameter values and, per
 * layer, the current state and its time. Update advances the layers in order, firing events and
 * taking at most one transition in each, and then adds the combined pose to the Transform.
 * Parameters and states are referred to by index, so values and layers must match the controller,
 * which Rebind sees to. A generation counter tells a running Update that an event has replaced the
 * states.
 */
#include "platform/render/animator.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

// [SECTION] Controller building
// [SECTION] Animator: parameters
// [SECTION] Animator: states and advancing
// [SECTION] Animator: pose

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Ties each mode to the types whose value it can read in ConditionsHold: If and IfNot read the
// flag, Greater and Less a number, Equals and NotEqual the integer. IfNot is refused for triggers,
// and exact comparison for floats.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

// Problem kinds for Animator::ReportOnce keys.
enum Problem : int64_t {
    kNoController = 1,
    kUnknownParameter,
    kWrongType,
    kUnknownLayer,
    kUnknownState,
    kBadPose,
};

int64_t ProblemKey(Problem problem, int detail) {
    // The problem sits in the high 32 bits, the detail in the low 32. The cast to uint32_t matters
    // for negative details: layer -1 with kUnknownLayer gives 0x4FFFFFFFF, while sign extension
    // would set all the high bits and lose the problem kind.
    return (static_cast<int64_t>(problem) << 32) | static_cast<uint32_t>(detail);
}

bool Finite(const AnimationPose& pose) {
    const auto finite = [](float v) { return std::isfinite(v); };
    return finite(pose.position.x) && finite(pose.position.y) && finite(pose.position.z) &&
           finite(pose.scale.x) && finite(pose.scale.y) && finite(pose.scale.z) &&
           finite(pose.rotation.w) && finite(pose.rotation.x) && finite(pose.rotation.y) &&
           finite(pose.rotation.z);
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Controller building
//-------------------------------------------------------------------------------------------------

AnimatorController::AnimatorController(std::string name) : name(std::move(name)) {
    // Layer 0 exists from the start, so states can be added without a call to AddLayer. The inert
    // state and transition are what refused Add calls return; they need an owner because chained
    // calls such as AddEvent read it.
    layers.emplace_back().name = "Base Layer";
    inertState.owner = this;
    inertTransition.owner = this;
}

void AnimatorController::AddParameter(std::string_view parameterName, AnimatorParameterType type,
                                      float defaultValue) {
    const int id = Animator::StringToHash(parameterName);
    if (FindParameter(id) >= 0) {
        Log::Error("AnimatorController '{}': parameter '{}' is declared twice; the first stays",
                   name, parameterName);
        return;
    }
    parameters.push_back({std::string(parameterName), id, type, defaultValue});
}

int AnimatorController::AddLayer(std::string layerName) {
    layers.emplace_back().name = std::move(layerName);
    return LayerCount() - 1;
}

AnimatorLayer* AnimatorController::CheckedLayer(int layer, std::string_view what) {
    if (layer >= 0 && layer < LayerCount()) return &layers[static_cast<size_t>(layer)];
    Log::Error("AnimatorController '{}': no layer {}; {} ignored", name, layer, what);
    return nullptr;
}

AnimatorState& AnimatorController::AddState(std::string stateName, float lengthSeconds, bool loop,
                                            AnimationMotion motion, int layer) {
    AnimatorLayer* target = CheckedLayer(layer, "state " + stateName);
    if (target != nullptr && FindState(layer, stateName) >= 0) {
        Log::Error("AnimatorController '{}': layer {} already has a state '{}'; the first stays",
                   name, layer, stateName);
        target = nullptr;
    }
    // A refused state still has to give the caller a reference for chained calls, so those land on
    // the inert state, which belongs to no layer. The reset drops what earlier refused calls left
    // there and wipes owner too, so owner is set again.
    if (target == nullptr) {
        inertState = AnimatorState{};
        inertState.owner = this;
        return inertState;
    }
    // The negated comparison also catches NaN. AdvanceLayer divides by the length, so it has to be
    // finite and above zero.
    if (!(lengthSeconds > 0.0f) || !std::isfinite(lengthSeconds)) {
        Log::Error(
            "AnimatorController '{}': state '{}' needs a length above 0 s (got {}); using 1 s",
            name, stateName, lengthSeconds);
        lengthSeconds = 1.0f;
    }
    AnimatorState& state = target->states.emplace_back();
    state.name = std::move(stateName);
    state.length = lengthSeconds;
    state.loop = loop;
    state.motion = std::move(motion);
    state.owner = this;
    return state;
}

void AnimatorController::SetDefaultState(std::string_view stateName, int layer) {
    AnimatorLayer* target = CheckedLayer(layer, "default state");
    if (target == nullptr) return;
    const int index = FindState(layer, stateName);
    if (index < 0) {
        Log::Error("AnimatorController '{}': no state '{}' in layer {}; default state unchanged",
                   name, stateName, layer);
        return;
    }
    target->defaultState = index;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view fromState,
                                                      std::string_view toState, int layer) {
    AnimatorLayer* target = CheckedLayer(layer, "transition");
    const int from = target != nullptr ? FindState(layer, fromState) : -1;
    const int to = target != nullptr ? FindState(layer, toState) : -1;
    // For a bad layer CheckedLayer has already logged, so this line is kept for missing states.
    // When both states are missing it names fromState.
    if (target != nullptr && (from < 0 || to < 0)) {
        Log::Error(
            "AnimatorController '{}': no state '{}' in layer {}; transition {} -> {} ignored", name,
            from < 0 ? fromState : toState, layer, fromState, toState);
    }
    if (from < 0 || to < 0) {
        inertTransition = AnimatorTransition{};
        inertTransition.owner = this;
        return inertTransition;
    }
    AnimatorTransition& transition = target->transitions.emplace_back();
    transition.from = from;
    transition.to = to;
    transition.owner = this;
    return transition;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view toState, int layer) {
    AnimatorLayer* target = CheckedLayer(layer, "transition");
    const int to = target != nullptr ? FindState(layer, toState) : -1;
    if (target != nullptr && to < 0) {
        Log::Error("AnimatorController '{}': no state '{}' in layer {}; transition ignored", name,
                   toState, layer);
    }
    if (to < 0) {
        inertTransition = AnimatorTransition{};
        inertTransition.owner = this;
        return inertTransition;
    }
    AnimatorTransition& transition = target->transitions.emplace_back();
    // With this source AdvanceLayer tests the transition ahead of those bound to a state, whatever
    // order they were added in.
    transition.from = AnimatorTransition::kAnyState;
    transition.to = to;
    transition.owner = this;
    return transition;
}

// Compares hashed ids, not names. The position returned is also the position of the parameter's
// value in an Animator's values.
int AnimatorController::FindParameter(int id) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= LayerCount()) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Lets SetController settle once whether ApplyPose has work to do; with no motion in the
// controller the Transform is left alone.
bool AnimatorController::HasMotion() const {
    for (const AnimatorLayer& layer : layers) {
        for (const AnimatorState& state : layer.states) {
            if (state.motion) return true;
        }
    }
    return false;
}

AnimatorState& AnimatorState::AddEvent(float normalizedTime, std::string eventName,
                                       std::function<void(Animator&)> function) {
    if (!(normalizedTime >= 0.0f && normalizedTime <= 1.0f)) {
        // NaN fails the comparison and so lands on 0, as negative times do; 1.7 becomes 1.
        const float clamped = normalizedTime > 1.0f ? 1.0f : 0.0f;
        Log::Error(
            "AnimatorController '{}': event '{}' of state '{}' at {} is outside 0 … 1; at {}",
            owner->Name(), eventName, name, normalizedTime, clamped);
        normalizedTime = clamped;
    }
    // Kept in time order, so the events of one pass fire in the order they happen.
    auto at =
        std::upper_bound(events.begin(), events.end(), normalizedTime,
                         [](float t, const AnimationEvent& e) { return t < e.normalizedTime; });
    // upper_bound gives the place after entries of equal time, so events at the same moment fire
    // in the order they were added.
    events.insert(at, AnimationEvent{normalizedTime, std::move(eventName), std::move(function)});
    return *this;
}

// Stores the parameter's index, so the parameter has to be declared before this call. On refusal
// the state keeps whatever speed parameter it had.
AnimatorState& AnimatorState::SetSpeedParameter(std::string_view parameterName) {
    const int index = owner->FindParameter(Animator::StringToHash(parameterName));
    if (index < 0 ||
        owner->parameters[static_cast<size_t>(index)].type != AnimatorParameterType::Float) {
        Log::Error(
            "AnimatorController '{}': state '{}' speed needs a float parameter, and '{}' is "
            "none; speed parameter ignored",
            owner->Name(), name, parameterName);
        return *this;
    }
    speedParameter = index;
    return *this;
}

AnimatorTransition& AnimatorTransition::When(AnimatorConditionMode mode,
                                             std::string_view parameterName, float threshold) {
    if (to < 0) return *this;
    const int index = owner->FindParameter(Animator::StringToHash(parameterName));
    if (index < 0) {
        Log::Error(
            "AnimatorController '{}': transition condition on unknown parameter '{}'; the "
            "transition is never taken",
            owner->Name(), parameterName);
        // A negative target makes AdvanceLayer skip the transition. Dropping just the bad
        // condition would leave a transition that fires too easily. Later When calls on it return
        // early without another line.
        to = -1;
        return *this;
    }
    const AnimatorParameterType type = owner->parameters[static_cast<size_t>(index)].type;
    if (!ModeFits(mode, type)) {
        Log::Error(
            "AnimatorController '{}': condition does not fit {} parameter '{}'; the "
            "transition is never taken",
            owner->Name(), TypeName(type), parameterName);
        to = -1;
        return *this;
    }
    conditions.push_back({mode, index, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
    // Catches negative values, NaN and infinity. Values above 1 are accepted: 2.5 is reached when
    // the state's time has run two and a half lengths.
    if (!(normalizedTime >= 0.0f) || !std::isfinite(normalizedTime)) {
        Log::Error("AnimatorController '{}': exit time {} is not a time; using 1", owner->Name(),
                   normalizedTime);
        normalizedTime = 1.0f;
    }
    exitTime = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Animator: parameters
//-------------------------------------------------------------------------------------------------

AnimatorParameterKey::AnimatorParameterKey(std::string_view name)
    : id(Animator::StringToHash(name)), name(name) {}

// Neither Rebind nor SetController clears the reported keys, so a problem that recurs in every
// frame gives one line per Animator, also after a reset.
void Animator::ReportOnce(int64_t key, const std::string& line) const {
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return;
    reported.push_back(key);
    Log::Error(line);
}

// The gate for the parameter accessors: checks controller, id and type, then gives the value at
// the parameter's index, or null after a one-time error line. Setters then do nothing and getters
// return false or 0. Rebind refills values, so the pointer is for immediate use and must not be
// kept.
const Animator::Value* Animator::Slot(AnimatorParameterKey key,
                                      std::initializer_list<AnimatorParameterType> types) const {
    const std::string& objectName = gameObject()->name;
    const std::string shown =
        key.name.empty() ? fmt::format("with id {}", key.id) : fmt::format("'{}'", key.name);
    if (!controller) {
        ReportOnce(ProblemKey(kNoController, 0),
                   fmt::format("Animator on '{}' has no controller; parameter {} ignored",
                               objectName, shown));
        return nullptr;
    }
    const int index = controller->FindParameter(key.id);
    if (index < 0) {
        ReportOnce(ProblemKey(kUnknownParameter, key.id),
                   fmt::format("Animator on '{}': parameter {} does not exist in '{}'", objectName,
                               shown, controller->Name()));
        return nullptr;
    }
    const AnimatorParameterType type = controller->Parameters()[static_cast<size_t>(index)].type;
    if (std::find(types.begin(), types.end(), type) == types.end()) {
        ReportOnce(ProblemKey(kWrongType, key.id),
                   fmt::format("Animator on '{}': parameter {} is a {}, not a {}", objectName,
                               shown, TypeName(type), TypeName(*types.begin())));
        return nullptr;
    }
    return &values[static_cast<size_t>(index)];
}

Animator::Value* Animator::Slot(AnimatorParameterKey key,
                                std::initializer_list<AnimatorParameterType> types) {
    // Reuses the const lookup. Casting const away is valid because this overload runs on a
    // non-const Animator, whose values are not const either.
    return const_cast<Value*>(std::as_const(*this).Slot(key, types));
}

void Animator::SetTrigger(AnimatorParameterKey key) {
    if (Value* v = Slot(key, {AnimatorParameterType::Trigger})) v->flag = true;
}

void Animator::ResetTrigger(AnimatorParameterKey key) {
    if (Value* v = Slot(key, {AnimatorParameterType::Trigger})) v->flag = false;
}

bool Animator::IsTriggerSet(AnimatorParameterKey key) const {
    const Value* v = Slot(key, {AnimatorParameterType::Trigger});
    return v != nullptr && v->flag;
}

void Animator::SetBool(AnimatorParameterKey key, bool value) {
    if (Value* v = Slot(key, {AnimatorParameterType::Bool})) v->flag = value;
}

bool Animator::GetBool(AnimatorParameterKey key) const {
    const Value* v = Slot(key, {AnimatorParameterType::Bool});
    return v != nullptr && v->flag;
}

void Animator::SetFloat(AnimatorParameterKey key, float value) {
    if (Value* v = Slot(key, {AnimatorParameterType::Float})) v->number = value;
}

float Animator::GetFloat(AnimatorParameterKey key) const {
    const Value* v = Slot(key, {AnimatorParameterType::Float});
    return v != nullptr ? v->number : 0.0f;
}

void Animator::SetInteger(AnimatorParameterKey key, int value) {
    if (Value* v = Slot(key, {AnimatorParameterType::Int})) v->integer = value;
}

int Animator::GetInteger(AnimatorParameterKey key) const {
    const Value* v = Slot(key, {AnimatorParameterType::Int});
    return v != nullptr ? v->integer : 0;
}

bool Animator::HasParameter(AnimatorParameterKey key) const {
    return controller && controller->FindParameter(key.id) >= 0;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Animator: states and advancing
//-------------------------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    RemovePose();
    controller = std::move(newController);
    moves = controller && controller->HasMotion();
    // The values and layer states still follow the previous controller's indices, so they have to
    // be rebuilt before anything reads them.
    Rebind();
}

void Animator::Rebind() {
    // Tells a running Update or AdvanceLayer that the data it works on is being replaced. It comes
    // before the controller check because an event may also have removed the controller.
    ++generation;
    RemovePose();
    values.clear();
    layers.clear();
    if (!controller) return;
    for (const AnimatorParameter& parameter : controller->Parameters()) {
        // One value per parameter, in the controller's order. The float default fills every field:
        // 2.7 gives the integer 2, and a nonzero default sets the flag of a Bool. A trigger starts
        // unset whatever its default.
        Value value;
        value.number = parameter.defaultValue;
        value.integer = static_cast<int>(parameter.defaultValue);
        value.flag =
            parameter.defaultValue != 0.0f && parameter.type == AnimatorParameterType::Bool;
        values.push_back(value);
    }
    for (int i = 0; i < controller->LayerCount(); ++i) {
        LayerState layer;
        layer.state = controller->Layer(i).defaultState;
        layers.push_back(layer);
    }
}

// Reached through the pool's despawn broadcast. Resetting here lets the next life of the object
// begin in the default states, with default parameters and without a leftover pose offset.
void Animator::OnDespawn() {
    Rebind();
}

// Also false, without an error line, for an existing layer that has no states. Callers depend on
// this: after true they index the layer's states with its current state.
bool Animator::CheckLayer(int layer) const {
    if (!controller) {
        ReportOnce(ProblemKey(kNoController, 0),
                   fmt::format("Animator on '{}' has no controller", gameObject()->name));
        return false;
    }
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        ReportOnce(ProblemKey(kUnknownLayer, layer),
                   fmt::format("Animator on '{}': controller '{}' has no layer {}",
                               gameObject()->name, controller->Name(), layer));
        return false;
    }
    return !controller->Layer(layer).states.empty();
}

int Animator::LayerCount() const {
    return static_cast<int>(layers.size());
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    // Static because a reference to it is returned.
    static const std::string kNone;
    if (!CheckLayer(layer)) return kNone;
    const LayerState& current = layers[static_cast<size_t>(layer)];
    return controller->Layer(layer).states[static_cast<size_t>(current.state)].name;
}

bool Animator::IsInState(int layer, std::string_view stateName) const {
    return CheckLayer(layer) && GetCurrentStateName(layer) == stateName;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    return CheckLayer(layer) ? layers[static_cast<size_t>(layer)].time : 0.0f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!CheckLayer(layer)) return;
    const int state = controller->FindState(layer, stateName);
    if (state < 0) {
        ReportOnce(ProblemKey(kUnknownState, StringToHash(stateName)),
                   fmt::format("Animator on '{}': no state '{}' in layer {} of '{}'",
                               gameObject()->name, stateName, layer, controller->Name()));
        return;
    }
    // Raised only once the state is found, so a failed Play leaves an Update in progress
    // undisturbed. A successful Play from an event stops that Update, even when it names the state
    // already playing.
    ++generation;
    Enter(layer, state, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f);
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerState& current = layers[static_cast<size_t>(layer)];
    current.state = state;
    // Makes the next advance include its starting moment, so an event exactly at the entry time
    // fires. Later advances leave their start out, since the one before has covered it.
    current.time = normalizedTime;
    current.entered = true;
}

void Animator::Update() {
    if (!controller) return;
    // A negative speed counts as 0, because the event and exit checks need time that does not run
    // backwards. At 0 the layers are still advanced, so transitions with conditions can be taken
    // while time stands still.
    const float seconds = Time::deltaTime() * std::max(0.0f, speed);
    const uint32_t before = generation;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        AdvanceLayer(layer, seconds);
        // An event replaced the states (or returned the object to its pool): the pose of this
        // frame no longer applies.
        if (generation != before) return;
    }
    ApplyPose();
}

void Animator::AdvanceLayer(int layer, float seconds) {
    const AnimatorLayer& description = controller->Layer(layer);
    if (description.states.empty()) return;
    LayerState& current = layers[static_cast<size_t>(layer)];
    const AnimatorState& state = description.states[static_cast<size_t>(current.state)];

    float rate = std::max(0.0f, state.speed);
    if (state.speedParameter) rate *= std::max(0.0f, values[*state.speedParameter].number);
    const float before = current.time;
    // Time is counted in state lengths: at rate 1 and a length of 2 s, 0.5 s adds 0.25. It is
    // neither wrapped nor capped, so a loop at 2.25 is a quarter into its third pass, and exit
    // times above 1 can be reached.
    const float after = before + seconds * rate / state.length;
    const bool inclusive = current.entered;
    // Stored before the events run, so an event function reads the new time, and a Play made
    // inside it is not overwritten afterwards.
    current.time = after;
    current.entered = false;

    if (!state.events.empty()) {
        const uint32_t generationBefore = generation;
        // Each pass a looping state makes in this advance fires its events once.
        const float firstPass = state.loop ? std::floor(before) : 0.0f;
        const float lastPass = state.loop ? std::floor(after) : 0.0f;
        // Events after before and up to after fire; before itself counts only on the first
        // advance. For a loop going from 0.75 to 1.25, pass 0 fires an event at 0.875 and pass 1
        // fires one at 0.25. A state that does not loop has pass 0 alone.
        for (float pass = firstPass; pass <= lastPass; pass += 1.0f) {
            for (const AnimationEvent& event : state.events) {
                const float at = pass + event.normalizedTime;
                const bool reached = at <= after && (inclusive ? at >= before : at > before);
                if (!reached || !event.function) continue;
                event.function(*this);
                // The function may have called Play or Rebind, or changed the controller. The
                // references taken above may then be stale, so nothing more of this layer is
                // touched.
                if (generation != generationBefore) return;
            }
        }
    }

    // Transitions from any state come first, then the current state's own, in the order added.
    for (const bool fromAny : {true, false}) {
        for (const AnimatorTransition& transition : description.transitions) {
            if (transition.to < 0) continue;
            if ((transition.from == AnimatorTransition::kAnyState) != fromAny) continue;
            if (fromAny) {
                if (transition.to == current.state && !transition.canTransitionToSelf) continue;
            } else if (transition.from != current.state) {
                continue;
            }
            // With neither a condition nor an exit time nothing says when to leave, and the
            // transition would be taken at the first chance; it is left out instead.
            if (transition.conditions.empty() && !transition.exitTime) continue;
            // This test and the exit test only read, so a trigger set early stays set until the
            // exit time comes.
            if (!ConditionsHold(transition)) continue;
            if (transition.exitTime &&
                !ExitTimeReached(transition, state, before, after, inclusive)) {
                continue;
            }
            for (const AnimatorCondition& condition : transition.conditions) {
                const AnimatorParameter& parameter =
                    controller->Parameters()[static_cast<size_t>(condition.parameter)];
                // Only a transition that is taken uses up its triggers. The layers share the
                // values, so a trigger used by layer 0 is no longer set when layer 1 advances in
                // the same Update.
                if (parameter.type == AnimatorParameterType::Trigger) {
                    values[static_cast<size_t>(condition.parameter)].flag = false;
                }
            }
            // The new state starts at 0, and time run past the exit moment is not carried over.
            // Returning here limits the layer to one transition per advance, so a chain of them
            // takes several frames.
            Enter(layer, transition.to, 0.0f);
            return;
        }
    }
}

// Every condition has to hold. An empty list holds too, which leaves the decision to the exit
// time.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        const Value& value = values[static_cast<size_t>(condition.parameter)];
        const bool isInt =
            controller->Parameters()[static_cast<size_t>(condition.parameter)].type ==
            AnimatorParameterType::Int;
        const float number = isInt ? static_cast<float>(value.integer) : value.number;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !value.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest integer, halves away from zero, so 2.5
                // compares as 3.
                holds = value.integer == static_cast<int>(std::lround(condition.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value.integer != static_cast<int>(std::lround(condition.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, const AnimatorState& state,
                               float before, float after, bool inclusive) {
    const float exit = *transition.exitTime;
    // Here the exit moment, once passed, stays reached, so a condition that is met later takes
    // effect at once. In a loop with an exit time below 1 it has to wait for the next pass.
    if (!state.loop || exit >= 1.0f) return after >= exit;
    // In a loop the exit moment comes once per pass: the first pass + exit not behind us.
    const float pass = inclusive ? std::ceil(before - exit) : std::floor(before - exit) + 1.0f;
    return pass + exit <= after;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Animator: pose
//-------------------------------------------------------------------------------------------------

void Animator::ApplyPose() {
    // Leaves the Transform unwritten when no state has a motion.
    if (!moves) return;
    AnimationPose total;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const AnimatorLayer& description = controller->Layer(layer);
        if (description.states.empty()) continue;
        const LayerState& current = layers[static_cast<size_t>(layer)];
        const AnimatorState& state = description.states[static_cast<size_t>(current.state)];
        if (!state.motion) continue;
        // A loop at 2.25 is sampled at 0.25; other states hold their end pose at 1.
        const float t =
            state.loop ? current.time - std::floor(current.time) : std::min(current.time, 1.0f);
        const AnimationPose pose = state.motion(t);
        // A NaN written to the Transform would stay there, because subtracting it in the next
        // frame gives NaN again. The other layers still contribute.
        if (!Finite(pose)) {
            ReportOnce(ProblemKey(kBadPose, StringToHash(state.name)),
                       fmt::format("Animator on '{}': state '{}' gave a pose that is not a number; "
                                   "ignored",
                                   gameObject()->name, state.name));
            continue;
        }
        // Positions and scales are summed over the layers, so a motion's scale is an offset and
        // not a factor. Rotations are multiplied in layer order.
        total.position += pose.position;
        total.rotation = total.rotation * pose.rotation;
        total.scale += pose.scale;
    }
    Transform& t = transform();
    // Replaces the last pose with the new one instead of overwriting the Transform, so movement by
    // other code survives. At x 10.5 with 0.5 applied, a move by 1 and a new offset of 0.25 give
    // 11.5 - 0.5 + 0.25 = 11.25. The rotation is undone on the right, the side it was multiplied
    // on.
    t.SetLocalPosition(t.LocalPosition() - applied.position + total.position);
    t.SetLocalRotation(t.LocalRotation() * glm::inverse(applied.rotation) * total.rotation);
    t.SetLocalScale(t.LocalScale() - applied.scale + total.scale);
    applied = total;
    poseApplied = true;
}

// Takes out what ApplyPose last put in and then clears the record, so a second call, as when
// SetController goes on to Rebind, changes nothing.
void Animator::RemovePose() {
    if (!poseApplied) return;
    Transform& t = transform();
    t.SetLocalPosition(t.LocalPosition() - applied.position);
    t.SetLocalRotation(t.LocalRotation() * glm::inverse(applied.rotation));
    t.SetLocalScale(t.LocalScale() - applied.scale);
    applied = AnimationPose{};
    poseApplied = false;
}
