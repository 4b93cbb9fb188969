// A runner: a figure that walks (or flies) from the edge of the table to the pipe, does one thing
// to it (a stick of dynamite, a hammer blow, a dig inside, a bomb, a kick) and leaves; the act
// drops a bonus push from the pipe. This base holds what every runner shares: the speed and the
// multiplier, the logic routine and its host, the legs of the walk and the impact.
//
// The logic routine runs on the level manager's object, so it carries on while another play area
// is shown; despawning the runner stops it at once, so a runner that leaves early never acts.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/world_value.h"
#include "platform/events/event.h"
#include "platform/pool/pool.h"
#include "progression/i_runner.h"

#include <glm/vec3.hpp>

#include <string>

class Animator;
class GameEventsManager;
class Transform;

class Runner : public Behaviour, public IRunner {
public:
    /// A runner's act released its push: the kind that acted ("dynamite", "hammer", "bomber",
    /// "mole", "giant_kick", "giant_hand"). Raised once per act, after the push.
    static inline WorldEvent<const char*> OnActed;

    /// Walking speed parameter: each leg lasts 1/moveSpeed seconds; Initialize overwrites it.
    float moveSpeed = 1.0f;
    /// Push values the act drops (fixed when the runner is initialised).
    float multiplier = 0.0f;
    /// The running logic routine, on `logicHost`.
    RoutineHandle logic;
    /// Impact effect spawned when the runner acts (returned to the pool 2 s later).
    ObjectTemplate hitEffect;
    /// The animator that plays the act (looked up in the runner's hierarchy when not set).
    Animator* anim = nullptr;

    /// Stores the speed and the multiplier, clears the busy flag, prepares the class's props and
    /// starts its logic routine.
    void Initialize(float speed, float buttonValueMultiplier) override;
    void OnSpawn() override;
    /// Stops the logic routine; an animated runner also resets its trigger.
    void OnDespawn() override;
    void OnDestroy() override;

    /// Whether the logic routine is still running.
    bool Running() const;

    /// The pipe's position (the origin when there is no pipe).
    static glm::vec3 PipePosition();
    /// The act's payoff, shared by every runner and by projectiles still in flight after their
    /// runner left: `effect` at `at` (under `parent`, back to the pool after 2 s), the upgrade's
    /// `clip` at volume 0.3 (none when empty), `pushMultiplier` push values from the pipe, a
    /// medium haptic pulse (unless `haptic` is false), and OnActed with `kind`.
    static void Impact(const char* kind, float pushMultiplier, const ObjectTemplate& effect,
                       glm::vec3 at, Transform* parent, const std::string& clip,
                       bool haptic = true);
    /// The behaviour hosting the routines that must survive an area switch: the level manager's,
    /// else `fallback`.
    static Behaviour* RoutineHost(Behaviour* fallback);

protected:
    /// Clears the class's busy flag.
    virtual void ResetBusy() = 0;
    /// Prepares the class's props before the logic starts (the dynamite stick in the hand).
    virtual void Prepare() {}
    /// The class's logic, from the approach to the despawn.
    virtual Routine Logic() = 0;
    /// Whether the logic runs on the runner itself instead of the level manager's object.
    virtual bool HostsOwnLogic() const { return false; }
    /// The id of the trigger that plays the act; 0 for runners without one.
    virtual int ActTrigger() const { return 0; }

    /// One leg of the walk, from where the runner stands to `targetPos`: the runner moves on
    /// the straight line between them, the whole leg taking 1/moveSpeed seconds.
    Routine Leg(glm::vec3 targetPos);
    /// Turns the runner to look along the horizontal direction `dir`.
    void LookAlong(glm::vec3 dir);
    /// The pipe at the runner's own height, and the horizontal unit direction toward it.
    glm::vec3 PipeAtOwnHeight() const;
    glm::vec3 DirectionTo(glm::vec3 point) const;
    /// Fires the act trigger again from its start (reset, then set).
    void FireActTrigger();
    /// The upgrade clip of the runner's kind (empty when there is no upgrade manager).
    static std::string ClipOf(const char* kind);
    /// The walk of the runners that strike the pipe from beside it: approach to `minOffset`
    /// short of the pipe facing it, fire the act trigger with `*busy` set, wait until the act
    /// clears it, wait `afterActWait` seconds, turn round and walk to ten times `minOffset` from
    /// the pipe on the side it came from, then despawn.
    Routine StrikeAndLeave(float minOffset, bool* busy, float afterActWait);
    /// Follows the hub's area switches: an act still waiting for its animation is fired again
    /// (the dynamite and hammer runners).
    void FollowAreaSwitches();
    void OnGameplaySceneChanged();
    /// The act is waiting for its animation.
    virtual bool ActPending() const { return false; }

    Behaviour* logicHost = nullptr;

private:
    GameEventsManager* followedHub = nullptr;
};
