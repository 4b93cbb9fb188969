// Notices of an outside service waiting for the next frame. Real services answer asynchronously;
// ours post their answers here and deliver them from their Tick, on the frame loop, so a caller
// never sees a notice raised inside its own request.
#pragma once

#include <functional>
#include <vector>

class NoticeQueue {
public:
    void Post(std::function<void()> notice) { pending.push_back(std::move(notice)); }

    /// Runs the notices posted before this call, in order; those they post wait for the next.
    void Deliver() {
        std::vector<std::function<void()>> due;
        due.swap(pending);
        for (auto& notice : due)
            notice();
    }

    bool Empty() const { return pending.empty(); }

private:
    std::vector<std::function<void()>> pending;
};
