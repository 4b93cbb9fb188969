// The developer's tools on the debug console: hide the whole interface (and the banner) for a
// clean recording, add money in large amounts, and level the push button up for free. Interface
// groups join the hiding through a DebugCanvasGroup on their object.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

#include <string>
#include <vector>

class CanvasGroup;

class DebugUtilities : public Behaviour {
public:
    /// The last one created.
    static DebugUtilities* Instance() { return Singleton<DebugUtilities>::Get(); }

    /// The interface groups the hiding affects.
    std::vector<CanvasGroup*> uis;
    /// 1: the interface shows; 0: it is hidden.
    float uiAlpha = 1.0f;

    /// Registers an interface group; false when there are no debug utilities.
    static bool AddUI(CanvasGroup* ui);
    /// The console's names of the commands, in the order they are registered.
    static const std::vector<std::string>& CommandNames();

    void Awake() override;
    /// Registers the commands with the debug console.
    void Start() override;
    /// Removes them all.
    void OnDestroy() override;

    /// Hides the interface and the banner, or shows both again.
    void ToggleUI();
    /// Adds 5000 / 20000 times the highest push value.
    void AddCurrentX5000();
    void AddCurrentX20000();
    /// Adds 1e9 / 999e75.
    void Add1Billion();
    void AddALOT();
    /// One / five free button levels.
    void CoinLevelUp1();
    void CoinLevelUp5();

private:
    void AddHighestPushValues(double times);
};

/// Puts its object's interface group under the debug utilities' hiding; with none present,
/// the group is made plain (shown, interactable, touch-blocking) and removed.
class DebugCanvasGroup : public Behaviour {
public:
    void Awake() override;
    /// Takes its group off the list.
    void OnDestroy() override;

private:
    CanvasGroup* registered = nullptr;
};
