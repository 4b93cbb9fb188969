// Plays an object's animations: the pipe's bounce, a menu button's wiggle, a runner's throw, the
// pig's bump. An AnimatorController, built in code and shared by every animator that uses it,
// describes parameters (triggers, bools, floats, ints) and, per layer, states (a name, a length,
// a loop flag, a motion that moves the object as a function of normalised time, and events) and
// the transitions between them. Each Animator keeps its own parameter values and, per layer, its
// current state and normalised time, and advances in Update (so it runs headless too).
//
// Index of this file:
// [SECTION] Controller description (parameters, poses, states, transitions, layers)
// [SECTION] Animator component
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Animator;
class AnimatorController;

//-------------------------------------------------------------------------------------------------
// [SECTION] Controller description (parameters, poses, states, transitions, layers)
//-------------------------------------------------------------------------------------------------

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int id = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// The value a fresh animator starts with (bools and triggers: non-zero is true).
    float defaultValue = 0.0f;
};

/// An offset the animation lays over the object's own local pose: the position moves by
/// `position`, the rotation turns by `rotation` (after the object's own), the scale grows by
/// `scale` (added, so zero is no change). Offsets of several layers add up.
struct AnimationPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{0.0f};
};

/// A state's motion: the pose offset at `t`, the time within the current pass (0 at its start,
/// 1 at its end; a state that does not loop holds 1 once its pass is over).
using AnimationMotion = std::function<AnimationPose(float t)>;

/// Something the game does at a moment of a state (a runner's throw, a hammer's impact). It runs
/// once per pass of the state, when the state's normalised time reaches `normalizedTime`.
struct AnimationEvent {
    /// 0 … 1 within a pass.
    float normalizedTime = 0.0f;
    std::string name;
    /// Called with the animator that plays the state (find the game's script on its object).
    std::function<void(Animator&)> function;
};

struct AnimatorState {
    std::string name;
    /// Seconds of one pass at speed 1.
    float length = 1.0f;
    bool loop = false;
    /// Multiplies the animator's speed for this state.
    float speed = 1.0f;
    /// Index of a float parameter that multiplies the speed too (a state's "Speed"), when set.
    std::optional<int> speedParameter;
    AnimationMotion motion;
    std::vector<AnimationEvent> events;

    /// Adds an event at `normalizedTime` (0 … 1 within a pass; other values are clamped with an
    /// error line).
    AnimatorState& AddEvent(float normalizedTime, std::string eventName,
                            std::function<void(Animator&)> function);
    /// Multiplies this state's speed by the float parameter `parameterName`.
    AnimatorState& SetSpeedParameter(std::string_view parameterName);

private:
    friend class AnimatorController;
    const AnimatorController* owner = nullptr;
};

enum class AnimatorConditionMode {
    If,        ///< a bool is true, or a trigger is set
    IfNot,     ///< a bool is false
    Greater,   ///< a float or int is above the threshold
    Less,      ///< a float or int is below the threshold
    Equals,    ///< an int equals the threshold
    NotEqual,  ///< an int differs from the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    /// Index of the parameter in the controller.
    int parameter = 0;
    float threshold = 0.0f;
};

/// A way out of a state: taken (at once, no blending) on the first frame in which all its
/// conditions hold and its exit time, if any, has come. Taking it consumes the triggers it tests.
/// It needs a condition or an exit time: one with neither is never taken.
struct AnimatorTransition {
    /// Index of the source state in its layer, or kAnyState.
    int from = kAnyState;
    /// Index of the destination state; -1 for a transition that was refused when it was built.
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    /// Normalised time of the source state from which the transition may be taken. In a looping
    /// state an exit time below 1 comes once per pass (0.5: halfway through every pass).
    std::optional<float> exitTime;
    /// For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;

    static constexpr int kAnyState = -1;

    /// Adds a condition on the parameter `parameterName` (an unknown name or a mode that does not
    /// fit its type is refused with an error line).
    AnimatorTransition& When(AnimatorConditionMode mode, std::string_view parameterName,
                             float threshold = 0.0f);
    AnimatorTransition& WithExitTime(float normalizedTime);
    AnimatorTransition& ToSelf(bool allowed = true);

private:
    friend class AnimatorController;
    const AnimatorController* owner = nullptr;
};

struct AnimatorLayer {
    std::string name;
    /// Stable addresses: states and transitions may be configured after others are added.
    std::deque<AnimatorState> states;
    std::deque<AnimatorTransition> transitions;
    int defaultState = 0;
};

/// A state machine description shared by many animators. Build it completely, then hand it out
/// (as a shared pointer to const); animators never change it.
class AnimatorController {
public:
    /// `name` appears in error lines. Layer 0 ("Base Layer") exists from the start.
    explicit AnimatorController(std::string name);

    const std::string& Name() const { return name; }

    /// Declares a parameter; a second one with the same name is refused with an error line.
    void AddParameter(std::string_view parameterName, AnimatorParameterType type,
                      float defaultValue = 0.0f);
    /// Adds a layer and returns its index.
    int AddLayer(std::string layerName);
    /// Adds a state to `layer`; a layer's first state is its default one. A length that is not
    /// above 0 is replaced by 1 s with an error line.
    AnimatorState& AddState(std::string stateName, float lengthSeconds, bool loop = false,
                            AnimationMotion motion = {}, int layer = 0);
    void SetDefaultState(std::string_view stateName, int layer = 0);
    /// Adds a transition between two states of `layer`. Unknown names are refused with an error
    /// line (the returned transition is then inert).
    AnimatorTransition& AddTransition(std::string_view fromState, std::string_view toState,
                                      int layer = 0);
    /// Adds a transition from whichever state `layer` is in; these are tried before the
    /// current state's own.
    AnimatorTransition& AddAnyStateTransition(std::string_view toState, int layer = 0);

    int LayerCount() const { return static_cast<int>(layers.size()); }
    /// The layer at `index` (index within 0 … LayerCount()-1).
    const AnimatorLayer& Layer(int index) const { return layers[static_cast<size_t>(index)]; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
    /// Index of the parameter with this id (Animator::StringToHash of its name), or -1.
    int FindParameter(int id) const;
    /// Index of the state in `layer`, or -1.
    int FindState(int layer, std::string_view stateName) const;
    /// Whether some state moves the object.
    bool HasMotion() const;

private:
    friend struct AnimatorTransition;
    friend struct AnimatorState;
    AnimatorLayer* CheckedLayer(int layer, std::string_view what);

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::deque<AnimatorLayer> layers;
    /// Handed out for refused calls, so a caller's chained configuration goes nowhere.
    AnimatorState inertState;
    AnimatorTransition inertTransition;
};

//-------------------------------------------------------------------------------------------------
// [SECTION] Animator component
//-------------------------------------------------------------------------------------------------

/// A parameter named in a call: by its name, or by its id (Animator::StringToHash of the name,
/// computed once by callers that set it often).
struct AnimatorParameterKey {
    AnimatorParameterKey(int id) : id(id) {}
    AnimatorParameterKey(std::string_view name);
    AnimatorParameterKey(const char* name) : AnimatorParameterKey(std::string_view(name)) {}
    AnimatorParameterKey(const std::string& name) : AnimatorParameterKey(std::string_view(name)) {}
    int id;
    /// Empty when given by id.
    std::string_view name;
};

class Animator : public Behaviour {
public:
    /// The id of a parameter or state name (32-bit FNV-1a), for callers that look it up once.
    static constexpr int StringToHash(std::string_view text) {
        uint32_t hash = 2166136261u;
        for (char c : text) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    /// Multiplies the time every state advances by (0: frozen; negative values count as 0).
    float speed = 1.0f;

    /// Plays `controller` from its default states, with every parameter at its default value.
    /// nullptr stops animating.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

    // Parameters, by name or by id. Unknown parameters and wrong types are reported once per
    // animator and parameter with an error line; getters then return false or 0.
    void SetTrigger(AnimatorParameterKey key);
    void ResetTrigger(AnimatorParameterKey key);
    /// Whether a trigger is set and not yet consumed by a transition.
    bool IsTriggerSet(AnimatorParameterKey key) const;
    void SetBool(AnimatorParameterKey key, bool value);
    bool GetBool(AnimatorParameterKey key) const;
    void SetFloat(AnimatorParameterKey key, float value);
    float GetFloat(AnimatorParameterKey key) const;
    void SetInteger(AnimatorParameterKey key, int value);
    int GetInteger(AnimatorParameterKey key) const;
    /// Whether the controller declares the parameter (no error line when it does not).
    bool HasParameter(AnimatorParameterKey key) const;

    // State queries. An unknown layer is reported once with an error line and reads as an empty
    // state at time 0.
    int LayerCount() const;
    const std::string& GetCurrentStateName(int layer) const;
    bool IsInState(int layer, std::string_view stateName) const;
    /// Passes of the current state so far: the fraction is the time within the current pass and
    /// the whole part counts completed passes (it keeps growing after a one-shot state ends).
    float GetCurrentNormalizedTime(int layer) const;

    /// Jumps to `stateName` on `layer` at `normalizedTime` (its events from there on still fire).
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    /// Back to the default states and parameter values, the object's pose without offsets.
    void Rebind();

    void Update() override;
    /// A pooled object comes back fresh: the animator rebinds when it is returned.
    void OnDespawn() override;

private:
    struct LayerState {
        int state = 0;
        float time = 0.0f;
        /// Entered since the last advance: events at the entry time still fire.
        bool entered = true;
    };
    struct Value {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };

    void AdvanceLayer(int layer, float seconds);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    static bool ExitTimeReached(const AnimatorTransition& transition, const AnimatorState& state,
                                float before, float after, bool inclusive);
    void Enter(int layer, int state, float normalizedTime);
    void ApplyPose();
    void RemovePose();
    /// The value of the parameter when it exists and has one of the types, else nullptr (after
    /// an error line, once per animator and parameter).
    Value* Slot(AnimatorParameterKey key, std::initializer_list<AnimatorParameterType> types);
    const Value* Slot(AnimatorParameterKey key,
                      std::initializer_list<AnimatorParameterType> types) const;
    /// Logs `line` unless this animator already logged the problem `key`.
    void ReportOnce(int64_t key, const std::string& line) const;
    bool CheckLayer(int layer) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<Value> values;
    std::vector<LayerState> layers;
    /// Offset applied to the transform by the last pose.
    AnimationPose applied;
    bool poseApplied = false;
    /// The controller has states with a motion.
    bool moves = false;
    /// Grows whenever the states are replaced from outside an advance (Play, SetController,
    /// Rebind), so an event handler that does so ends the advance that called it.
    uint32_t generation = 0;
    mutable std::vector<int64_t> reported;
};
