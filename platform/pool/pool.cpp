/*
 * Keeps built objects for reuse, sorted by template name, behind the static Pool calls. Those
 * calls reach the running world's PoolSystem, which maps a name to a Template holding the factory,
 * the idle list and the number of spawned instances. A PooledObject marker on each built root
 * leads from a plain Object back to its system and template, so returning an object needs no name.
 * The marker's spawned flag, the idle list and the count describe the same state and must change
 * together. Destruction reaches the system through the OnDestroy of the two marker behaviours.
 */
#include "platform/pool/pool.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

class PoolSystem;

// Marks the root of every pool instance: which template it belongs to, whether it is out of the
// pool, and the scale it was built with. Also hosts the instance's delayed return.
class PooledObject : public Behaviour {
public:
    void OnDestroy() override;

    PoolSystem* pool = nullptr;
    size_t templateIndex = 0;
    bool spawned = false;
    glm::vec3 builtScale{1.0f};
};

// Tells the pool when its root goes (only at the end of the world, unless destroyed by hand).
class PoolRoot : public Behaviour {
public:
    void OnDestroy() override;

    PoolSystem* pool = nullptr;
};

// Held through unique_ptr in PoolSystem, so a pointer or reference to it stays valid when Register
// grows the vector; Spawn and Preload hold one while the factory runs.
struct Template {
    std::string name;
    size_t index = 0;
    Pool::Factory factory;
    /// Returned instances, the most recently returned last (taken first).
    std::vector<PooledObject*> idle;
    int spawned = 0;
};

// The running world's pool.
class PoolSystem {
public:
    // Logs with the caller's name when no world is running. HasTemplate and the two counts go
    // through FindService instead and then answer false or 0 without this error line.
    static PoolSystem* Current(const char* caller) {
        World* world = World::Current();
        if (world == nullptr) {
            Log::Error("Pool::{} needs a running world; ignored", caller);
            return nullptr;
        }
        return &world->Service<PoolSystem>();
    }

    Template* Find(std::string_view name) {
        auto it = index.find(name);
        return it != index.end() ? templates[it->second].get() : nullptr;
    }

    void Register(std::string name, Pool::Factory factory) {
        // A known name only gets its factory replaced: index, idle list and count stay, since the
        // markers of instances already built refer to the template by that index.
        if (Template* known = Find(name)) {
            known->factory = std::move(factory);
            return;
        }
        // The name is copied into the map before it is moved into the template below; the other
        // order would use a moved-from key. The stored number is the position push_back is about
        // to fill, and it stays right because templates are never removed.
        index.emplace(name, templates.size());
        auto added = std::make_unique<Template>();
        added->name = std::move(name);
        added->index = templates.size();
        added->factory = std::move(factory);
        templates.push_back(std::move(added));
    }

    Object* Spawn(std::string_view name, glm::vec3 position, glm::quat rotation,
                  Transform* parent) {
        Template* t = Find(name);
        if (t == nullptr) {
            Log::Error("Pool: no template named '{}'; nothing spawned", name);
            return nullptr;
        }
        PooledObject* instance = nullptr;
        // An instance can be marked destroyed while still listed, because Forget runs only with
        // the marker's OnDestroy. Such entries are dropped here until a usable one turns up or the
        // list is empty, which leads to Build.
        while (!t->idle.empty() && instance == nullptr) {
            instance = t->idle.back();
            t->idle.pop_back();
            if (instance->gameObject()->IsDestroyed()) instance = nullptr;
        }
        if (instance == nullptr) instance = Build(*t);
        if (instance == nullptr) return nullptr;

        Object* object = instance->gameObject();
        Transform& transform = object->transform();
        // The parent comes first because the world placement has to be set under the final parent.
        // Restoring the built scale keeps a scale changed in an earlier life from carrying over.
        // Activation follows later, so a reused instance becomes active already in place.
        transform.SetParent(parent, false);
        transform.SetPositionAndRotation(position, rotation);
        transform.SetLocalScale(instance->builtScale);
        instance->spawned = true;
        ++t->spawned;
        object->SetActive(true);
        object->BroadcastSpawn();
        return object;
    }

    void Despawn(PooledObject& instance) {
        // Without this check a second return would lower the count twice and list the instance
        // twice, so two later spawns would share one object.
        if (!instance.spawned) return;
        Object* object = instance.gameObject();
        Template& t = *templates[instance.templateIndex];
        // Cleared before OnDespawn is broadcast, so a handler that despawns the same object stops
        // at the check above. The instance joins the idle list only at the end, so a Spawn made by
        // a handler cannot take it while it is still being put away.
        instance.spawned = false;
        --t.spawned;
        instance.CancelInvoke();
        object->BroadcastDespawn();
        object->SetActive(false);
        object->transform().SetParent(&Root()->transform(), false);
        t.idle.push_back(&instance);
    }

    int Preload(Template& t, int count) {
        int built = 0;
        // Spawned and idle instances both count: with 3 out, 2 idle and a count of 8 the loop
        // builds 3. A failing factory has to end the loop, as the total would never grow.
        while (t.spawned + static_cast<int>(t.idle.size()) < count) {
            PooledObject* instance = Build(t);
            if (instance == nullptr) break;
            Object* object = instance->gameObject();
            object->SetActive(false);
            object->transform().SetParent(&Root()->transform(), false);
            t.idle.push_back(instance);
            ++built;
        }
        return built;
    }

    // Covers both states an instance can be destroyed in: a spawned one leaves the count, an idle
    // one leaves the list, where its pointer would otherwise dangle.
    void Forget(PooledObject& instance) {
        Template& t = *templates[instance.templateIndex];
        if (instance.spawned) {
            instance.spawned = false;
            --t.spawned;
        }
        std::erase(t.idle, &instance);
    }

    Object* root = nullptr;

private:
    PooledObject* Build(Template& t) {
        // An empty factory is handled like one that returns null, since calling an empty
        // std::function throws.
        Object* object = t.factory ? t.factory() : nullptr;
        if (object == nullptr) {
            Log::Error("Pool: the factory of '{}' built nothing", t.name);
            return nullptr;
        }
        auto* instance = object->AddComponent<PooledObject>();
        instance->pool = this;
        instance->templateIndex = t.index;
        instance->builtScale = object->transform().LocalScale();
        return instance;
    }

    // The hidden, inactive holder of idle instances, kept across scene loads.
    Object* Root() {
        if (root == nullptr) {
            root = Object::Create("Pool");
            root->AddComponent<PoolRoot>()->pool = this;
            root->SetActive(false);
            Object::DontDestroyOnLoad(root);
        }
        return root;
    }

    std::vector<std::unique_ptr<Template>> templates;
    // The transparent std::less<> lets Find look up a string_view without building a string.
    std::map<std::string, size_t, std::less<>> index;
};

void PooledObject::OnDestroy() {
    pool->Forget(*this);
}

void PoolRoot::OnDestroy() {
    // Makes the next call of Root() create a new holder instead of using the destroyed one.
    pool->root = nullptr;
}

PooledObject* InstanceOf(const Object* object) {
    return object != nullptr ? object->GetComponent<PooledObject>() : nullptr;
}

}  // namespace

void Pool::RegisterTemplate(std::string name, Factory factory) {
    if (name.empty()) {
        Log::Error("Pool: a template needs a name; not registered");
        return;
    }
    if (PoolSystem* pool = PoolSystem::Current("RegisterTemplate")) {
        pool->Register(std::move(name), std::move(factory));
    }
}

bool Pool::HasTemplate(std::string_view name) {
    const World* world = World::Current();
    PoolSystem* pool = world != nullptr ? world->FindService<PoolSystem>() : nullptr;
    return pool != nullptr && pool->Find(name) != nullptr;
}

Object* Pool::Spawn(std::string_view name, glm::vec3 position, glm::quat rotation,
                    Transform* parent) {
    PoolSystem* pool = PoolSystem::Current("Spawn");
    return pool != nullptr ? pool->Spawn(name, position, rotation, parent) : nullptr;
}

Object* Pool::Spawn(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                    Transform* parent) {
    if (!objectTemplate.IsSet()) {
        Log::Error("Pool: spawn of an object template that is not set; nothing spawned");
        return nullptr;
    }
    return Spawn(objectTemplate.name, position, rotation, parent);
}

void Pool::Despawn(Object* object) {
    if (object == nullptr || object->IsDestroyed()) return;
    PooledObject* instance = InstanceOf(object);
    if (instance == nullptr) {
        Log::Error("Pool: '{}' does not come from the pool; destroyed instead", object->name);
        Object::Destroy(object);
        return;
    }
    instance->pool->Despawn(*instance);
}

void Pool::Despawn(Object* object, float delaySeconds) {
    // Written as a negation so that a NaN delay also returns the object at once.
    if (!(delaySeconds > 0.0f)) {
        Despawn(object);
        return;
    }
    if (object == nullptr || object->IsDestroyed()) return;
    PooledObject* instance = InstanceOf(object);
    if (instance == nullptr) {
        Log::Error("Pool: '{}' does not come from the pool; destroyed instead", object->name);
        Object::Destroy(object, delaySeconds);
        return;
    }
    // An idle instance gets no timer: the call would stay pending into its next life, since only a
    // return cancels it.
    if (!instance->spawned) return;
    // Hosted by the instance's marker, whose delayed calls a return cancels: a later life of the
    // object is never cut short by an earlier one's return.
    instance->Invoke([instance] { instance->pool->Despawn(*instance); }, delaySeconds);
}

int Pool::Preload(std::string_view name, int count) {
    PoolSystem* pool = PoolSystem::Current("Preload");
    if (pool == nullptr) return 0;
    Template* t = pool->Find(name);
    if (t == nullptr) {
        Log::Error("Pool: no template named '{}'; nothing preloaded", name);
        return 0;
    }
    return pool->Preload(*t, count);
}

bool Pool::IsSpawned(const Object* object) {
    const PooledObject* instance = InstanceOf(object);
    return instance != nullptr && instance->spawned && !object->IsDestroyed();
}

int Pool::SpawnedCount(std::string_view name) {
    const World* world = World::Current();
    PoolSystem* pool = world != nullptr ? world->FindService<PoolSystem>() : nullptr;
    const Template* t = pool != nullptr ? pool->Find(name) : nullptr;
    return t != nullptr ? t->spawned : 0;
}

int Pool::DespawnedCount(std::string_view name) {
    const World* world = World::Current();
    PoolSystem* pool = world != nullptr ? world->FindService<PoolSystem>() : nullptr;
    const Template* t = pool != nullptr ? pool->Find(name) : nullptr;
    return t != nullptr ? static_cast<int>(t->idle.size()) : 0;
}
