/*
 * Keeps the active animation pair as an index into keyAnimPairs, which Init sets and ActivePair
 * turns into a pointer.
 */
#include "core/button_anim_manager.h"

#include "platform/engine/object.h"
#include "platform/engine/singleton.h"

ButtonAnimManager* ButtonAnimManager::Instance() {
    return Singleton<ButtonAnimManager>::Get();
}

void ButtonAnimManager::Awake() {
    Singleton<ButtonAnimManager>::Register(this, SingletonPolicy::Overwrite);
    Object::DontDestroyOnLoad(gameObject());
}

void ButtonAnimManager::Init(std::string_view key) {
    // The first pair is the default; with duplicate names the earliest match wins, and an empty
    // list leaves -1.
    activeIndex = keyAnimPairs.empty() ? -1 : 0;
    for (size_t i = 0; i < keyAnimPairs.size(); ++i) {
        if (keyAnimPairs[i].name == key) {
            activeIndex = static_cast<int>(i);
            break;
        }
    }
}

const KeyAnimPair* ButtonAnimManager::ActivePair() const {
    if (activeIndex < 0 || activeIndex >= static_cast<int>(keyAnimPairs.size())) return nullptr;
    return &keyAnimPairs[static_cast<size_t>(activeIndex)];
}
