/*
 * Purchase and rating questions are answered inside the call from the public fields, while an ad
 * keeps its callback in adClosed until Tick has counted its seconds down.
 */
#include "platform/services/service_dialogs.h"

#include <utility>

void HeadlessServiceDialogs::ShowAd(const std::string&, bool, double seconds,
                                    std::function<void(bool completed)> onClosed) {
    // A second ad replaces the first, which counts as closed early.
    if (adClosed) std::exchange(adClosed, nullptr)(false);
    adSecondsLeft = seconds;
    adClosed = std::move(onClosed);
}

void HeadlessServiceDialogs::ConfirmPurchase(const std::string&, const std::string&,
                                             std::function<void(bool confirmed)> onAnswer) {
    onAnswer(confirmPurchases);
}

void HeadlessServiceDialogs::AskRating(std::function<void(int stars)> onAnswer) {
    onAnswer(ratingStars);
}

void HeadlessServiceDialogs::Tick(double realSeconds) {
    if (!adClosed) return;
    adSecondsLeft -= realSeconds;
    // adClosed is emptied before the callback runs, so the callback can open another ad without it
    // being wiped afterwards.
    if (adSecondsLeft <= 0.0) std::exchange(adClosed, nullptr)(true);
}
