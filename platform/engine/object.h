// A thing in the scene: a name, a tag, a layer, an active switch, a transform and components.
// Objects are created into the running world's active scene and destroyed at the end of the
// frame (with their children); pointers to them stay valid until then.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class World;

class Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    /// Creates an active object in the running world's active scene, under `parent` when given
    /// (nullptr, with an error line, when no world is running).
    static Object* Create(std::string name, Object* parent = nullptr);
    /// Destroys the object and its children at the end of this frame. From now on they are
    /// skipped by every hook, and IsDestroyed is true.
    static void Destroy(Object* object);
    /// Destroys the object after `delaySeconds` of game time (at the end of that frame).
    static void Destroy(Object* object, float delaySeconds);
    /// Removes one component at the end of this frame.
    static void Destroy(Component* component);
    /// Keeps the object's whole hierarchy (from its root) alive across scene loads.
    static void DontDestroyOnLoad(Object* object);
    /// The first active object with this name in the running world, or nullptr.
    static Object* Find(std::string_view name);
    /// The first live component of type T, enabled on an active object, or nullptr.
    template <class T>
    static T* FindObjectOfType();
    /// Every live component of type T on active objects (the list is cleared first). Given
    /// several lists, it fills them all in one walk over the objects.
    template <class... T>
    static void FindObjectsOfType(std::vector<T*>&... out);
    /// `component` as a T, or nullptr: a dynamic cast whose answer is remembered for each kind
    /// of component, so that a walk over many components pays a failed cast only once a kind.
    template <class T>
    static T* As(Component* component);

    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// True from the moment Destroy was called on it or an ancestor.
    bool IsDestroyed() const { return destroyPending; }
    bool CompareTag(std::string_view other) const { return tag == other; }
    bool IsDontDestroyOnLoad() const;
    /// The scene it was created in (objects created before any scene: -1).
    int SceneIndex() const { return sceneIndex; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Constructs a T on this object; a Behaviour gets Awake and OnEnable at once when the
    /// object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    /// The first T on this object or below it (depth first); inactive objects only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// The first T on this object or above it.
    template <class T>
    T* GetComponentInParent() const;
    /// Every T on this object (the list is cleared first).
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    /// Every T on this object and below it (the list is cleared first).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// OnSpawn on every behaviour of this hierarchy (the pool took it).
    void BroadcastSpawn();
    /// OnDespawn on every behaviour of this hierarchy (the pool got it back).
    void BroadcastDespawn();
    /// OnTriggerEnter on every enabled behaviour of this object.
    void SendTriggerEnter(Collider* other);
    /// OnCollisionEnter on every enabled behaviour of this object.
    void SendCollisionEnter(const Collision& collision);

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Behaviour;
    Object(World* world, std::string name, int sceneIndex);

    static const std::vector<std::unique_ptr<Object>>* RunningObjects();
    template <class T>
    static void AppendIfOfType(Component* component, std::vector<T*>& out);
    void AttachComponent(std::unique_ptr<Component> component);
    void AttachBehaviour(std::unique_ptr<Behaviour> behaviour, uint8_t hooks);
    void RefreshActiveInHierarchy();
    template <class F>
    void ForEachBehaviourInHierarchy(F&& f);

    World* world;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components;
    int sceneIndex = -1;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyPending = false;
    /// OnDestroy has run; freed at the end of the frame.
    bool dead = false;
    bool hasDeadComponents = false;
    bool dontDestroyOnLoad = false;
    /// Game time at which a delayed Destroy takes effect (negative: none pending).
    double destroyAt = -1.0;
};

// Sets the owner that Component's constructor picks up while AddComponent constructs.
struct ComponentConstruction {
    explicit ComponentConstruction(Object* owner);
    ~ComponentConstruction();
    ComponentConstruction(const ComponentConstruction&) = delete;
    ComponentConstruction& operator=(const ComponentConstruction&) = delete;
    Object* previous;
};

template <class T, class... A>
T* Object::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    std::unique_ptr<T> component;
    {
        ComponentConstruction scope(this);
        component = std::make_unique<T>(std::forward<A>(args)...);
    }
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        AttachBehaviour(std::move(component), Behaviour::HooksOf<T>());
    } else {
        AttachComponent(std::move(component));
    }
    return raw;
}

template <class T>
T* Object::GetComponent() const {
    for (const auto& component : components) {
        if (component->destroyPending) continue;
        if (T* found = As<T>(component.get())) return found;
    }
    return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : transform_.children) {
        if (T* found = child->owner->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent) {
        if (T* found = t->owner->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
void Object::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& component : components) {
        if (component->destroyPending) continue;
        if (T* found = As<T>(component.get())) out.push_back(found);
    }
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    // Depth first, parents before children, without recursion through the public function.
    std::vector<const Object*> pending{this};
    while (!pending.empty()) {
        const Object* object = pending.back();
        pending.pop_back();
        if (!includeInactive && !object->activeInHierarchy) continue;
        for (const auto& component : object->components) {
            if (component->destroyPending) continue;
            if (T* found = As<T>(component.get())) out.push_back(found);
        }
        const auto& kids = object->transform_.children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            pending.push_back((*it)->owner);
    }
}

template <class T>
T* Object::FindObjectOfType() {
    const auto* objects = RunningObjects();
    if (objects == nullptr) return nullptr;
    for (const auto& object : *objects) {
        if (object->destroyPending || !object->activeInHierarchy) continue;
        for (const auto& component : object->components) {
            if (component->destroyPending || !component->enabled) continue;
            if (T* found = As<T>(component.get())) return found;
        }
    }
    return nullptr;
}

template <class... T>
void Object::FindObjectsOfType(std::vector<T*>&... out) {
    (out.clear(), ...);
    const auto* objects = RunningObjects();
    if (objects == nullptr) return;
    for (const auto& object : *objects) {
        if (object->destroyPending || !object->activeInHierarchy) continue;
        for (const auto& component : object->components) {
            if (component->destroyPending) continue;
            (AppendIfOfType(component.get(), out), ...);
        }
    }
}

template <class T>
void Object::AppendIfOfType(Component* component, std::vector<T*>& out) {
    if (T* found = As<T>(component)) out.push_back(found);
}

template <class T>
T* Object::As(Component* component) {
    // A small table per T, indexed by the address of the component's type: a kind met again
    // finds its answer there; two kinds that share a slot take turns.
    struct Known {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    thread_local std::array<Known, 64> known{};
    const std::type_info* type = &typeid(*component);
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
    if (slot.type != type) slot = {type, dynamic_cast<T*>(component) != nullptr};
    return slot.is ? dynamic_cast<T*>(component) : nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
