// Texts that float up and fade away: amounts over the table in the world, and short messages
// on the screen overlay ("Come again tomorrow!", "No ads ready", the rhythm ratings). Texts come
// from the pool; each pooled text object has at most one rise running.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/pool/pool.h"

#include <string>
#include <unordered_map>

class Object;
class Transform;

class FloatingTextSpawner : public Behaviour {
public:
    /// The registered spawner, else the scene's; nullptr after the error line "Instance not
    /// found! Name: FloatingTextSpawner" when there is none.
    static FloatingTextSpawner* Active();

    /// Seconds a text stays out of the pool.
    static constexpr float kLifetime = 2.5f;

    /// A text that floats up (a world-space canvas with a Text).
    ObjectTemplate floatingTextPrefab{"FloatingText"};
    /// Where world texts start, and the overlay element overlay texts start from.
    Transform* floatingTextParent = nullptr;
    Transform* overlayFloatingTextParent = nullptr;
    /// Rising speed of world texts (world units per second) and of overlay texts (canvas units
    /// per second).
    float floatSpeed = 5.0f;
    float overlayFloatSpeed = 1.0f;
    /// Random spread: ± minMaxX sideways; 0 … offsetY up for world texts, ± offsetY for
    /// overlay texts.
    float minMaxX = 0.5f;
    float offsetY = 0.1f;

    void Awake() override;

    /// A world text at floatingTextParent, randomly spread when asked.
    void SpawnFloatingText(const std::string& textToShow, bool addRandomX, bool addRandomY);
    /// An overlay text at overlayFloatingTextParent moved by the offsets (canvas units).
    void SpawnOverlayFloatingText(const std::string& textToShow, float xOffset, float yOffset);
    /// An overlay text with offsets drawn in ± minMaxX and ± offsetY when asked.
    void SpawnOverlayFloatingText(const std::string& textToShow, bool addRandomX, bool addRandomY);

private:
    /// Takes a text from the pool, sets it and (re)starts its one rise.
    Object* Show(const std::string& textToShow, glm::vec3 position, Transform* parent,
                 bool overlay);
    Routine Rise(Object* text, bool overlay);

    /// The rise running for each pooled text object.
    std::unordered_map<const Object*, RoutineHandle> runningRises;
};
