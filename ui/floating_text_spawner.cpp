/*
 * Writes a message on a pooled object and moves it upwards frame by frame until the pool takes it
 * back. World and overlay texts both go through Show, which spawns the object, replaces its rise
 * and books its return. World texts get their spread before spawning, overlay texts are placed
 * afterwards through their rectangle.
 */
#include "ui/floating_text_spawner.h"

#include "platform/engine/object.h"
#include "platform/engine/singleton.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

FloatingTextSpawner* FloatingTextSpawner::Active() {
    return Singleton<FloatingTextSpawner>::Find("FloatingTextSpawner");
}

void FloatingTextSpawner::Awake() {
    Singleton<FloatingTextSpawner>::Register(this, SingletonPolicy::KeepFirst);
}

void FloatingTextSpawner::SpawnFloatingText(const std::string& textToShow, bool addRandomX,
                                            bool addRandomY) {
    glm::vec3 position =
        floatingTextParent != nullptr ? floatingTextParent->Position() : transform().Position();
    if (addRandomX) position.x += Random::Range(-minMaxX, minMaxX);
    if (addRandomY) position.y += Random::Range(0.0f, offsetY);
    Show(textToShow, position, floatingTextParent, false);
}

void FloatingTextSpawner::SpawnOverlayFloatingText(const std::string& textToShow, float xOffset,
                                                   float yOffset) {
    // The zero position is only a filler: the anchored position set below decides where the text
    // sits.
    Object* text = Show(textToShow, glm::vec3(0.0f), overlayFloatingTextParent, true);
    if (text == nullptr) return;
    RectTransform* rect = RectTransform::Of(text);
    rect->anchoredPosition = glm::vec2(xOffset, yOffset);
}

void FloatingTextSpawner::SpawnOverlayFloatingText(const std::string& textToShow, bool addRandomX,
                                                   bool addRandomY) {
    const float x = addRandomX ? Random::Range(-minMaxX, minMaxX) : 0.0f;
    const float y = addRandomY ? Random::Range(-offsetY, offsetY) : 0.0f;
    SpawnOverlayFloatingText(textToShow, x, y);
}

Object* FloatingTextSpawner::Show(const std::string& textToShow, glm::vec3 position,
                                  Transform* parent, bool overlay) {
    Object* object =
        Pool::Spawn(floatingTextPrefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    if (object == nullptr) return nullptr;
    // On the overlay the element is laid out by its rectangle, at the canvas's own scale.
    if (overlay) object->transform().SetLocalScale(glm::vec3(1.0f));
    if (Text* text = object->GetComponentInChildren<Text>()) text->text = textToShow;
    // The pool can hand back an object whose last rise has not yet noticed that it was inactive.
    // That loop would carry on beside the new one and double the speed, so it is stopped first.
    auto running = runningRises.find(object);
    if (running != runningRises.end()) StopRoutine(running->second);
    runningRises[object] = StartRoutine(Rise(object, overlay));
    // The lifetime also sets the height: at 5 units per second for 2.5 seconds a world text climbs
    // about 12.5 units.
    Pool::Despawn(object, kLifetime);
    return object;
}

Routine FloatingTextSpawner::Rise(Object* text, bool overlay) {
    // Despawning is what ends the rise: the loop stops at the first check that finds the text
    // inactive.
    while (text->ActiveInHierarchy()) {
        if (overlay) {
            RectTransform::Of(text)->anchoredPosition.y += overlayFloatSpeed * Time::deltaTime();
        } else {
            text->transform().Translate(glm::vec3(0.0f, floatSpeed * Time::deltaTime(), 0.0f),
                                        true);
        }
        co_await EndOfFrame{};
    }
}
