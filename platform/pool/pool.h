// The object pool: coins, effects, pickups and runners come and go by the hundred, so they are
// taken from the pool and returned to it instead of being built and destroyed each time.
// A template is a named factory that builds an object hierarchy; Spawn reuses a returned
// instance of it (or builds one), places it, activates it and calls OnSpawn on every behaviour
// of its hierarchy; Despawn calls OnDespawn, deactivates it and keeps it for the next Spawn.
//
// Lifetime across scenes. The pool belongs to the running world and is kept across scene loads,
// and so are the returned (idle) instances, which wait inactive under its hidden root object: a
// template preloaded in the bootstrap scene serves the game scene. A spawned instance belongs to
// the scene it was placed in: when that scene is unloaded it is destroyed with it (placed under
// a scene object or at the root alike), and the pool forgets it. Return it first to keep it.
//
// A spawned object parented under another pooled object goes wherever that object goes; a pooled
// object must not be destroyed by hand (the pool forgets it when it is, but it is not reused).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <string_view>

class Object;
class Transform;

/// The template a game field refers to ("an object template"): the name it was registered
/// under. An empty name is no template.
struct ObjectTemplate {
    std::string name;

    bool IsSet() const { return !name.empty(); }
};

class Pool {
public:
    /// Builds a fresh instance of a template (an object with its components and children).
    using Factory = std::function<Object*()>;

    /// Registers (or replaces) the factory of `name`. Instances built by an earlier factory of
    /// that name stay in the pool and are reused, so a scene that registers its templates again
    /// when it is rebuilt keeps the preloaded ones.
    static void RegisterTemplate(std::string name, Factory factory);
    static bool HasTemplate(std::string_view name);

    /// Takes an instance of the template (a returned one when there is one, else a new one),
    /// puts it under `parent` (nullptr: the scene root) at the world `position` and `rotation`
    /// with the template's own scale, activates it and calls OnSpawn on every behaviour of its
    /// hierarchy. An unknown template, or a factory that builds nothing, gives nullptr and one
    /// error line.
    static Object* Spawn(std::string_view name, glm::vec3 position = glm::vec3(0.0f),
                         glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                         Transform* parent = nullptr);
    static Object* Spawn(const ObjectTemplate& objectTemplate, glm::vec3 position = glm::vec3(0.0f),
                         glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                         Transform* parent = nullptr);

    /// Returns a spawned object at once: OnDespawn on every behaviour of its hierarchy, then it
    /// is deactivated and kept under the pool's root. An object already returned is left alone;
    /// an object that does not come from the pool is destroyed, with an error line.
    static void Despawn(Object* object);
    /// Returns the object after `delaySeconds` of game time (0 or less: at once). When the
    /// object is returned before that (and perhaps spawned again), the delayed return does
    /// nothing. Several delayed returns: the earliest counts.
    static void Despawn(Object* object, float delaySeconds);

    /// Builds instances of the template, inactive and idle in the pool (no OnSpawn, no
    /// OnDespawn), until it has `count` instances in all. Returns how many were built.
    static int Preload(std::string_view name, int count);

    /// Whether `object` is a pool instance that is out of the pool now.
    static bool IsSpawned(const Object* object);
    /// Instances of the template out of the pool now, and waiting in it.
    static int SpawnedCount(std::string_view name);
    static int DespawnedCount(std::string_view name);
};
