// What a behaviour hears from the 2D physics: it derives from PhysicsListener2D as well as from
// Behaviour (class FlappyPlayer : public Behaviour, public PhysicsListener2D). Every enabled
// listener on the collider's object, and on its body's object, is told.
#pragma once

class Collider2D;
class Collision2D;

class PhysicsListener2D {
public:
    virtual ~PhysicsListener2D() = default;
    /// Once when the overlap with a trigger begins (either of the two may be the trigger).
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    /// When that overlap ends. Not called when a collider is disabled or destroyed.
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
    /// Once when two solid colliders start touching.
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
};
