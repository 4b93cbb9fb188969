// The review request a claimed bonus reward asks for; the review prompt registers itself as
// Hook<IReviewPrompt>.
#pragma once

class IReviewPrompt {
public:
    virtual ~IReviewPrompt() = default;
    /// Starts the review request.
    virtual void RequestReviewFromUser() = 0;
};
