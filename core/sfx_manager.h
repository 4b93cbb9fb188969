// The game's one-shot sounds: the button, coins collected and spent, collectibles, keys, the
// interface clicks and the flappy level, each on one audio source at its own volume. It follows
// the hub's button and collectible events and the key balance by itself; the other sounds are
// asked for by the gameplay that makes them.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/behaviour.h"

class AudioSource;
class ICollectible;

class SFXManager : public Behaviour {
public:
    /// The registered instance, else the scene's (which then registers); nullptr when there is
    /// none.
    static SFXManager* Instance();

    AudioSource* fxPlayer = nullptr;

    // The clips (the game's synthesized ones unless set) and their volumes (linear gain).
    const AudioClip* onButtonPressFx = nullptr;
    float onButtonPressFx_volume = 0.6f;
    const AudioClip* onButtonReleaseFx = nullptr;
    float onButtonReleaseFx_volume = 0.4f;
    const AudioClip* onCollectCoinFx = nullptr;
    float onCollectCoinFx_volume = 0.35f;
    const AudioClip* onSpendCoinsFx = nullptr;
    float onSpendCoinsFx_volume = 0.5f;
    const AudioClip* onCollectCollectibleFx = nullptr;
    float onCollectCollectibleFx_volume = 0.7f;
    const AudioClip* onCollectKeyFx = nullptr;
    float onCollectKeyFx_volume = 0.7f;
    const AudioClip* onUIinteractionFx = nullptr;
    float onUIinteractionFx_volume = 0.5f;
    const AudioClip* flappyCoinScoreFx = nullptr;
    float flappyCoinScoreFx_volume = 0.6f;
    const AudioClip* flappyCoinDeathFx = nullptr;
    float flappyCoinDeathFx_volume = 0.7f;
    const AudioClip* flappyCoinFlapFx = nullptr;
    float flappyCoinFlapFx_volume = 0.5f;

    /// Finds or adds the audio source and fills in the clips not set.
    void Awake() override;
    /// Registers and starts following the hub and the key balance.
    void Start() override;
    void OnDestroy() override;

    void ButtonPressFX();
    void ButtonReleaseFX();
    void CollectibleLootFx(ICollectible* collectible);
    void CollectKeyFX();
    void CollectCoinFX();
    void SpendCoinFX();
    void UIInteractionFX();
    void FlappyCoinFlap();
    void FlappyCoinScore();
    void FlappyCoinDeath();
    /// Any clip at `volume` (linear gain) on the effects source.
    void PlayClipOneShot(const AudioClip* clip, float volume);

private:
    bool subscribed = false;
};
