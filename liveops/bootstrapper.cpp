/*
 * Runs the start-up as one coroutine, so the order of its lines is the order of the boot: a wait
 * holds back all that follows it. The component pointers may be null, in which case their step is
 * skipped, and the game scene is requested last, once the pools have been filled.
 */
#include "liveops/bootstrapper.h"

#include "core/ab_testing_manager.h"
#include "core/button_anim_manager.h"
#include "core/material_manager.h"
#include "liveops/analytics_init.h"
#include "liveops/attribution_handler.h"
#include "liveops/game_notification_manager.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"

#include <functional>
#include <memory>

void Bootstrapper::Start() {
    StartRoutine(Boot());
}

Routine Bootstrapper::Boot() {
    if (analyticsInit != nullptr) {
        analyticsInit->Init();
    } else {
        Log::Error("Bootstrapper: no analytics initialiser set; analytics stays off");
    }
    if (attributionHandler != nullptr) {
        attributionHandler->Init();
        // The predicate holds its own copy of the handler pointer, so polling it does not go
        // through this object.
        co_await WaitUntil(
            [handler = attributionHandler] { return handler->AuthorizationCallbackReceived(); });
    } else {
        Log::Error("Bootstrapper: no attribution handler set; attribution stays off");
    }

    if (gnm != nullptr) co_await gnm->Init();
    // anim_type is read only after this wait, so the buttons get the value in force once it ends.
    co_await ABTestingManager::WaitForAnalyticsServer();
    if (bam != nullptr) bam->Init(ABTestingManager::anim_type.Get());

    // The SDK calls back on a later frame, when this object may already be gone: the flag is
    // shared with the callback rather than kept here.
    auto socialReady = std::make_shared<bool>(false);
    Services::Social().Initialize([socialReady] { *socialReady = true; });
    const std::function<bool()> socialDone = [socialReady] { return *socialReady; };
    co_await WaitUntil(socialDone);

    if (mm != nullptr) mm->Initialize();
    for (const ObjectTemplate& pool : poolsToPreload)
        Pool::Preload(pool.name, preloadAmount);

    SceneManager::LoadScene(GAME_SCENE_INDEX);
}
