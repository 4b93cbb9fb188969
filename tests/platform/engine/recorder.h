// A behaviour that writes every hook it receives into a shared list, as "name:Hook".
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"

#include <functional>
#include <string>
#include <vector>

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
public:
    Recorder(Journal* journal, std::string label) : journal(journal), label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnSpawn() override { Note("OnSpawn"); }
    void OnDespawn() override { Note("OnDespawn"); }

    /// Extra work for Update (runs after the note).
    std::function<void()> onUpdate;

private:
    void Note(const char* hook) { journal->push_back(label + ":" + hook); }
    Journal* journal;
    std::string label;
};

/// A behaviour with no per-frame hooks, to host routines.
class Host : public Behaviour {};
