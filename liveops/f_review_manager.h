// The in-app review prompt asked for after a bonus level's reward. Built with the live
// operations; until then no review is requested.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"
#include "ui/i_review_prompt.h"

class FReviewManager : public Behaviour, public IReviewPrompt {
public:
    static FReviewManager* Instance() { return Singleton<FReviewManager>::Get(); }

    void Awake() override {
        Singleton<FReviewManager>::Register(this, SingletonPolicy::KeepFirst);
        Hook<IReviewPrompt>::Register(this);
    }

    /// Starts the two-step review request.
    void RequestReviewFromUser() override {}
};
