/*
 * Weighs a video's payout against the bot's recent income. OnLooted and OnPushed add to the
 * current slot of a ring of one-second slots, Tick moves the ring on with play time alone, and the
 * two rates average it for WorthGold and WorthPresses. Tick has to run for the rates to be more
 * than zero.
 */
#include "scenes/bot_videos.h"

#include "monetisation/ads_manager.h"
#include "platform/engine/world.h"
#include "platform/services/services.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

BotVideos* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotVideos>() : nullptr;
}

}  // namespace

// Negative settings count as zero, so neither part can shorten the other.
double BotVideos::VideoSeconds() {
    const AdSettings& ads = Services::Settings().ads;
    return std::max(0.0, ads.rewardedSeconds) + std::max(0.0, ads.loadLatencySeconds);
}

BigNumber BotVideos::GoldPerSecond() {
    const BotVideos* bot = Current();
    if (bot == nullptr || bot->played <= 0.0) return {};
    BigNumber total;
    for (const Second& second : bot->seconds)
        total += second.gold;
    // Early in a run the divisor is the time played: after 12 s the total is divided by 12, not
    // 60.
    return total / std::min(bot->played, static_cast<double>(kWindowSeconds));
}

double BotVideos::PushesPerSecond() {
    const BotVideos* bot = Current();
    if (bot == nullptr || bot->played <= 0.0) return 0.0;
    int total = 0;
    for (const Second& second : bot->seconds)
        total += second.pushes;
    return total / std::min(bot->played, static_cast<double>(kWindowSeconds));
}

bool BotVideos::WorthGold(const BigNumber& payout) {
    return payout > GoldPerSecond() * (VideoSeconds() * kMargin);
}

// At 2 pushes a second and a 30 s video, the bar is 2 * 30 * 10 = 600, and exactly 600 is not
// enough. With no pushes yet, any positive number passes.
bool BotVideos::WorthPresses(double presses) {
    return presses > PushesPerSecond() * VideoSeconds() * kMargin;
}

void BotVideos::Watching(const std::string& kind) {
    BotVideos* bot = Current();
    // A tap with no video ready shows a line instead, and a player without ads is paid at once.
    if (bot != nullptr && AdsManager::WatchingAd) ++bot->watched[kind];
}

void BotVideos::Tick(double deltaSeconds, bool watchingAd) {
    BotVideos* bot = Current();
    // Written as a negation so that a NaN frame time is turned away along with zero and negative
    // ones.
    if (bot == nullptr || !(deltaSeconds > 0.0)) return;
    if (watchingAd) {
        bot->adSeconds += deltaSeconds;
        return;
    }
    bot->played += deltaSeconds;
    bot->intoSecond += deltaSeconds;
    // A long frame can pass several seconds: 2.5 s from a fresh slot opens two slots and leaves
    // 0.5.
    while (bot->intoSecond >= 1.0) {
        bot->intoSecond -= 1.0;
        bot->current = (bot->current + 1) % kWindowSeconds;
        // The slot now reached holds the oldest second, so it is emptied before anything is added
        // to it.
        bot->seconds[bot->current] = Second{};
    }
}

void BotVideos::OnLooted(const BigNumber& amount) {
    if (BotVideos* bot = Current()) bot->seconds[bot->current].gold += amount;
}

void BotVideos::OnPushed() {
    if (BotVideos* bot = Current()) ++bot->seconds[bot->current].pushes;
}

void BotVideos::WriteSummary(nlohmann::json& summary) {
    const BotVideos* bot = Current();
    if (bot == nullptr) return;
    nlohmann::json kinds = nlohmann::json::object();
    for (const auto& [kind, count] : bot->watched)
        kinds[kind] = count;
    summary["videos_watched"] = std::move(kinds);
    summary["ad_seconds"] = bot->adSeconds;
}
