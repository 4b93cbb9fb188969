/*
 * Holds progress as one store flag per step and works out readiness and the step count by walking
 * OB_ORDER.
 */
#include "core/onboarding_steps.h"

#include "platform/store/prefs.h"

bool OnboardingSteps::IsReady(std::string_view key) {
    for (std::string_view step : OB_ORDER) {
        // Compared before the step's own flag is read, so a step already done is still ready.
        if (step == key) return true;
        if (!GetStatus(step)) return false;
    }
    return false;
}

void OnboardingSteps::SetStatus(std::string_view key) {
    Prefs::SetInt(key, 1);
}

bool OnboardingSteps::GetStatus(std::string_view key) {
    return Prefs::GetFlag(key);
}

int OnboardingSteps::StepsDone() {
    int done = 0;
    // Stops at the first gap: with steps 0, 1 and 3 done the result is 2.
    while (done < static_cast<int>(OB_ORDER.size()) && GetStatus(OB_ORDER[done]))
        ++done;
    return done;
}
