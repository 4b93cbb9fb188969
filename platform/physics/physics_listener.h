// The end of a contact. Behaviour hears when a trigger or a collision begins (OnTriggerEnter,
// OnCollisionEnter); a behaviour that also wants to hear when it ends derives from
// PhysicsListener as well: class Zone : public Behaviour, public PhysicsListener { ... }.
#pragma once

class Collider;
class Collision;

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    /// The other collider stopped overlapping this object's trigger (or this object stopped
    /// overlapping the other's). Not called when a collider is disabled or destroyed.
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    /// A collision ended; the data names the other side only (no contact points).
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};
