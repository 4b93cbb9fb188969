/*
 * Plays short sounds through one audio source. Awake finds the source and fills in missing clips,
 * Start then registers the instance and subscribes to the events, and OnDestroy undoes the
 * subscriptions. The named methods, whether reached by an event or called by gameplay code, pair a
 * clip with its volume and hand both to PlayClipOneShot, which drops the request when the clip or
 * the source is missing.
 */
#include "core/sfx_manager.h"

#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"
#include "platform/engine/singleton.h"

namespace {

void FillIn(const AudioClip*& clip, const char* name) {
    // A clip set beforehand stays. Just the address is stored, so the clip behind it has to
    // outlive this manager.
    if (clip == nullptr) clip = &AudioClips::Get(name);
}

}  // namespace

SFXManager* SFXManager::Instance() {
    if (SFXManager* registered = Singleton<SFXManager>::Get()) return registered;
    // Covers calls made before Start has registered the instance; registering the find here spares
    // later calls the scene search.
    SFXManager* found = Object::FindObjectOfType<SFXManager>();
    if (found != nullptr) Singleton<SFXManager>::Register(found, SingletonPolicy::KeepFirst);
    return found;
}

void SFXManager::Awake() {
    if (fxPlayer == nullptr) fxPlayer = GetComponent<AudioSource>();
    if (fxPlayer == nullptr) fxPlayer = gameObject()->AddComponent<AudioSource>();
    FillIn(onButtonPressFx, "press");
    FillIn(onButtonReleaseFx, "release");
    FillIn(onCollectCoinFx, "coin");
    FillIn(onSpendCoinsFx, "spend");
    FillIn(onCollectCollectibleFx, "collectible");
    FillIn(onCollectKeyFx, "key");
    FillIn(onUIinteractionFx, "click");
    FillIn(flappyCoinScoreFx, "score");
    FillIn(flappyCoinDeathFx, "death");
    FillIn(flappyCoinFlapFx, "flap");
}

void SFXManager::Start() {
    Singleton<SFXManager>::Register(this, SingletonPolicy::KeepFirst);
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnButtonPressed.Subscribe(this, &SFXManager::ButtonPressFX);
        hub->OnButtonReleased.Subscribe(this, &SFXManager::ButtonReleaseFX);
        hub->OnCollectibleLooted.Subscribe(this, &SFXManager::CollectibleLootFx);
    }
    PlayerCurrency::OnPlayerKeyBalanceChanged.Subscribe(this, &SFXManager::CollectKeyFX);
    subscribed = true;
}

void SFXManager::OnDestroy() {
    // Start may not have run before the destruction, and then there is nothing to undo.
    if (!subscribed) return;
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnButtonPressed.Unsubscribe(this, &SFXManager::ButtonPressFX);
        hub->OnButtonReleased.Unsubscribe(this, &SFXManager::ButtonReleaseFX);
        hub->OnCollectibleLooted.Unsubscribe(this, &SFXManager::CollectibleLootFx);
    }
    PlayerCurrency::OnPlayerKeyBalanceChanged.Unsubscribe(this, &SFXManager::CollectKeyFX);
}

void SFXManager::ButtonPressFX() {
    PlayClipOneShot(onButtonPressFx, onButtonPressFx_volume);
}

void SFXManager::ButtonReleaseFX() {
    PlayClipOneShot(onButtonReleaseFx, onButtonReleaseFx_volume);
}

void SFXManager::CollectibleLootFx(ICollectible* collectible) {
    (void)collectible;
    PlayClipOneShot(onCollectCollectibleFx, onCollectCollectibleFx_volume);
}

// The event passes no amount, so this cannot tell a gained key from a spent one.
void SFXManager::CollectKeyFX() {
    PlayClipOneShot(onCollectKeyFx, onCollectKeyFx_volume);
}

// SpawnManager::LootHaptic calls this at its own limited pace, so a sweep over many coins does not
// start one sound per coin.
void SFXManager::CollectCoinFX() {
    PlayClipOneShot(onCollectCoinFx, onCollectCoinFx_volume);
}

void SFXManager::SpendCoinFX() {
    PlayClipOneShot(onSpendCoinsFx, onSpendCoinsFx_volume);
}

void SFXManager::UIInteractionFX() {
    PlayClipOneShot(onUIinteractionFx, onUIinteractionFx_volume);
}

void SFXManager::FlappyCoinFlap() {
    PlayClipOneShot(flappyCoinFlapFx, flappyCoinFlapFx_volume);
}

void SFXManager::FlappyCoinScore() {
    PlayClipOneShot(flappyCoinScoreFx, flappyCoinScoreFx_volume);
}

void SFXManager::FlappyCoinDeath() {
    PlayClipOneShot(flappyCoinDeathFx, flappyCoinDeathFx_volume);
}

void SFXManager::PlayClipOneShot(const AudioClip* clip, float volume) {
    if (clip == nullptr || fxPlayer == nullptr) return;
    fxPlayer->PlayOneShot(*clip, volume);
}
