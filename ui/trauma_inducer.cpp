/*
 * Looks up the main camera's receiver when none is set, keeps it and sends it stress.
 */
#include "ui/trauma_inducer.h"

#include "platform/engine/object.h"
#include "platform/render/camera.h"
#include "platform/services/services.h"
#include "ui/stress_receiver.h"

void TraumaInducer::SendTrauma() {
    if (stressReceiver == nullptr) {
        if (const Camera* camera = Camera::Main()) {
            stressReceiver = camera->GetComponent<StressReceiver>();
        }
    }
    if (stressReceiver != nullptr) stressReceiver->InduceStress(Stress);
    // The pulse comes even without a receiver or with reduced motion on.
    Services::Haptics().MediumImpact();
}
