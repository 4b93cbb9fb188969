// The in-app review prompt: after the player collects the reward of a bonus level (a reward
// window marked as a bonus reward, claimed without the video), the game asks the platform's
// review service to show its rating dialog. Whether the dialog appears is the service's call;
// the game runs the two-step request (ask for a review flow, then launch it) and logs each step.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/services/review_service.h"
#include "ui/i_review_prompt.h"

#include <optional>

class FReviewManager : public Behaviour, public IReviewPrompt {
public:
    static FReviewManager* Instance() { return Singleton<FReviewManager>::Get(); }

    void Awake() override;
    /// Takes the review service's client.
    void Start() override;

    /// Logs "Requesting review..." and starts the request on the level manager's object, so
    /// that it outlives the windows being closed. Every call starts a request of its own.
    void RequestReviewFromUser() override;

    /// The review flow's token while a flow is launched (none before and after).
    const std::optional<ReviewInfo>& PlayReviewInfo() const { return playReviewInfo; }

private:
    static Routine RequestReview();

    ReviewService* reviewManager = nullptr;
    std::optional<ReviewInfo> playReviewInfo;
};
