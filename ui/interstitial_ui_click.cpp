/*
 * Listens to the button on its own object and adds one to the window manager's count per click,
 * until it is destroyed.
 */
#include "ui/interstitial_ui_click.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "ui/gui_manager.h"

void InterstitialUIClick::Awake() {
    button = GetComponent<Button>();
    if (button == nullptr) {
        Log::Error("InterstitialUIClick: '{}' has no button; its clicks are not counted",
                   gameObject()->name);
        return;
    }
    button->onClick.Subscribe(this, &InterstitialUIClick::Click);
}

void InterstitialUIClick::OnDestroy() {
    // The button is on this object, so it goes no sooner than this counter.
    if (button != nullptr) button->onClick.UnsubscribeAll(this);
}

void InterstitialUIClick::Click() {
    // The count lives in the window manager, so the counting buttons share it; a click without a
    // manager is dropped.
    if (GUIManager* gui = Singleton<GUIManager>::Get()) {
        gui->SetInterstitialUiClicks(gui->InterstitialUiClicks() + 1);
    }
}
