#include "core/fair_clock.h"

#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <string>

using namespace std::chrono;

namespace {

// Steps smaller than this are the device's own fine adjustments, not a clock that was set.
constexpr milliseconds kSlack = seconds(2);

struct FairState {
    bool started = false;
    std::string storedText;  // what the store held or was given last: another value is a new store
    milliseconds storedMs{0};
    milliseconds latestMs{0};  // the latest time given, milliseconds since 1970
    milliseconds offset{0};    // game time minus device time, never negative
    milliseconds lastDeviceMs{0};
    steady_clock::time_point lastSteady;
    int backSteps = 0;
};

FairState& State() {
    static FairState state;
    return state;
}

milliseconds DeviceMs() {
    return Clock::UtcNow().ToTimePoint().time_since_epoch();
}

std::optional<milliseconds> ParseMs(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    // Within the calendar DateTime can hold (years 1 to 9999).
    const milliseconds ms(value);
    if (ms < DateTime{1, 1, 1}.ToTimePoint().time_since_epoch() ||
        ms > DateTime{9999, 12, 31}.ToTimePoint().time_since_epoch())
        return std::nullopt;
    return ms;
}

void ReportBack(FairState& state, milliseconds behind) {
    ++state.backSteps;
    Log::Error(
        "Clock: the device's clock went back {} (to {}); the game's clock carries on from {}",
        DescribeSpan(behind),
        DateTime::FromTimePoint(DateTime::TimePoint(state.latestMs - behind)).ToString(),
        DateTime::FromTimePoint(DateTime::TimePoint(state.latestMs)).ToString());
}

void Store(FairState& state) {
    state.storedMs = state.latestMs;
    state.storedText = std::to_string(state.latestMs.count());
    Prefs::SetString(FairClock::FAIR_CLOCK_LATEST, state.storedText);
}

// A new run, or a store that was replaced (loaded, reset, imported): start from what it holds.
void Start(FairState& state, const std::string& text, milliseconds device) {
    state.started = true;
    state.offset = milliseconds(0);
    state.latestMs = device;
    const std::optional<milliseconds> latest = ParseMs(text);
    if (!text.empty() && !latest)
        Log::Error("Store: {} holds \"{}\", not a time; using the device's clock",
                   FairClock::FAIR_CLOCK_LATEST, text);
    if (latest && *latest > device) {
        state.latestMs = *latest;
        state.offset = *latest - device;
        if (state.offset > kSlack) ReportBack(state, state.offset);
    }
    state.lastDeviceMs = device;
    state.lastSteady = steady_clock::now();
    Store(state);
}

milliseconds Now() {
    FairState& state = State();
    const milliseconds device = DeviceMs();
    const std::string text = Prefs::GetString(FairClock::FAIR_CLOCK_LATEST);
    if (!state.started || text != state.storedText) {
        Start(state, text, device);
        return state.latestMs;
    }
    const steady_clock::time_point steady = steady_clock::now();
    const milliseconds deviceStep = device - state.lastDeviceMs;
    const milliseconds realStep = duration_cast<milliseconds>(steady - state.lastSteady);
    state.lastDeviceMs = device;
    state.lastSteady = steady;
    // A clock set right again after being set back: the game's clock is already ahead, so the
    // jump forward first takes up that lead.
    if (state.offset > milliseconds(0) && deviceStep > realStep + kSlack)
        state.offset -= std::min(state.offset, deviceStep - realStep);
    milliseconds now = device + state.offset;
    if (now < state.latestMs) {
        const milliseconds behind = state.latestMs - now;
        state.offset += behind;
        now = state.latestMs;
        if (behind > kSlack) ReportBack(state, behind);
    }
    state.latestMs = now;
    if (now - state.storedMs >= seconds(1)) Store(state);
    return now;
}

}  // namespace

DateTime FairClock::UtcNow() {
    return DateTime::FromTimePoint(DateTime::TimePoint(Now()));
}

DateTime FairClock::LocalNow() {
    const milliseconds zone = round<minutes>(Clock::LocalNow() - Clock::UtcNow());
    return UtcNow() + zone;
}

long long FairClock::AheadOfDeviceMs() {
    Now();
    return State().offset.count();
}

int FairClock::BackStepsSeen() {
    return State().backSteps;
}
