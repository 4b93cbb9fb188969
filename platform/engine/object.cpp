/*
 * Creates, finds, switches and destroys scene objects through the world that owns them, and
 * delivers hooks to their behaviours. Active state flows downwards: SetActive changes the object's
 * own switch, then a refresh combines it with the parent's state and carries the result to the
 * children. Destruction is only requested here, so walks test the pending and dead flags. Loops
 * that call hooks go by index because a hook may add to the list being walked.
 */
#include "platform/engine/object.h"

#include "platform/engine/world.h"
#include "platform/log/log.h"

#include <algorithm>

Object::Object(World* world, std::string name, int sceneIndex)
    : name(std::move(name)), world(world), sceneIndex(sceneIndex) {}

Object::~Object() = default;

Object* Object::Create(std::string name, Object* parent) {
    World* world = World::Current();
    if (world == nullptr) {
        Log::Error("Object {} was not created: no world is running", name);
        return nullptr;
    }
    return world->CreateObject(std::move(name), parent);
}

void Object::Destroy(Object* object) {
    if (object != nullptr) object->world->RequestDestroy(object);
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr || object->destroyPending) return;
    // Written as a negation so that NaN, like zero and negative delays, leads to an immediate
    // request.
    if (!(delaySeconds > 0.0f)) {
        Destroy(object);
        return;
    }
    const double moment = object->world->clock.time + delaySeconds;
    // A negative destroyAt means the object is not in delayedDestroys yet, so repeated calls never
    // list it twice. The earliest moment wins: at time 10, a delay of 5 sets 15, a later delay of
    // 2 moves it to 12, and a delay of 9 then changes nothing.
    if (object->destroyAt < 0.0) {
        object->world->delayedDestroys.push_back(object);
        object->destroyAt = moment;
    } else {
        object->destroyAt = std::min(object->destroyAt, moment);
    }
}

void Object::Destroy(Component* component) {
    if (component != nullptr) component->owner->world->RequestDestroy(component);
}

void Object::DontDestroyOnLoad(Object* object) {
    // The flag is kept on the root alone, which is why IsDontDestroyOnLoad climbs to the present
    // root before reading it.
    if (object != nullptr) object->transform_.Root()->owner->dontDestroyOnLoad = true;
}

bool Object::IsDontDestroyOnLoad() const {
    const Transform* root = &transform_;
    while (root->parent != nullptr)
        root = root->parent;
    return root->owner->dontDestroyOnLoad;
}

Object* Object::Find(std::string_view name) {
    const auto* objects = RunningObjects();
    if (objects == nullptr) return nullptr;
    for (const auto& object : *objects) {
        if (!object->destroyPending && object->activeInHierarchy && object->name == name) {
            return object.get();
        }
    }
    return nullptr;
}

// A null result means no world is running, as opposed to a world with an empty list.
const std::vector<std::unique_ptr<Object>>* Object::RunningObjects() {
    World* world = World::Current();
    return world != nullptr ? &world->objects : nullptr;
}

void Object::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActiveInHierarchy();
}

void Object::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent;
    const bool now = activeSelf && (parent == nullptr || parent->owner->activeInHierarchy);
    // An unchanged result ends the walk here: a child whose own switch is off stays inactive when
    // its parent is activated, and nothing below it is visited.
    if (now == activeInHierarchy) return;
    // Stored before the loops, since the children compute their state from this value.
    activeInHierarchy = now;
    // Indexed loops: the hooks may add components or children while we walk.
    for (size_t i = 0; i < components.size(); ++i) {
        if (!components[i]->isBehaviour) continue;
        auto* behaviour = static_cast<Behaviour*>(components[i].get());
        if (!now) world->StopTasks(behaviour, false);
        world->RefreshBehaviour(behaviour);
    }
    for (size_t i = 0; i < transform_.children.size(); ++i) {
        transform_.children[i]->owner->RefreshActiveInHierarchy();
    }
}

void Object::AttachComponent(std::unique_ptr<Component> component) {
    components.push_back(std::move(component));
}

void Object::AttachBehaviour(std::unique_ptr<Behaviour> behaviour, uint8_t hooks) {
    Behaviour* raw = behaviour.get();
    raw->hooks = hooks;
    raw->isBehaviour = true;
    components.push_back(std::move(behaviour));
    // The behaviour is already in the component list with its hooks set, so an Awake run by the
    // refresh can find it through GetComponent.
    world->RegisterBehaviour(raw);
    world->RefreshBehaviour(raw);
}

template <class F>
void Object::ForEachBehaviourInHierarchy(F&& f) {
    if (dead) return;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->isBehaviour || component->destroyPending) continue;
        auto* behaviour = static_cast<Behaviour*>(component);
        // Behaviours that have not awoken are passed over. Active state is not tested, so an
        // awoken behaviour on an inactive object is still called.
        if (behaviour->awoken) f(behaviour);
    }
    for (size_t i = 0; i < transform_.children.size(); ++i) {
        transform_.children[i]->owner->ForEachBehaviourInHierarchy(f);
    }
}

void Object::BroadcastSpawn() {
    ForEachBehaviourInHierarchy([](Behaviour* b) { b->OnSpawn(); });
}

void Object::BroadcastDespawn() {
    ForEachBehaviourInHierarchy([](Behaviour* b) { b->OnDespawn(); });
}

void Object::SendTriggerEnter(Collider* other) {
    if (destroyPending || !activeInHierarchy) return;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        // Tested just before each call, so a behaviour disabled by an earlier one's hook is
        // skipped.
        if (component->isBehaviour && component->IsActiveAndEnabled()) {
            static_cast<Behaviour*>(component)->OnTriggerEnter(other);
        }
    }
}

void Object::SendCollisionEnter(const Collision& collision) {
    if (destroyPending || !activeInHierarchy) return;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (component->isBehaviour && component->IsActiveAndEnabled()) {
            static_cast<Behaviour*>(component)->OnCollisionEnter(collision);
        }
    }
}
