/*
 * Plays scripted fingers as a list of step functions that belongs to the running world, each
 * called once per frame until it returns true. The public calls only append a step; nothing
 * reaches Input until Pump runs at the start of a frame, just before Input applies its queue, so
 * what a step queues counts in that same frame. The last position given to each finger id is
 * remembered, which is why a release needs only the id.
 */
#include "platform/input/scripted_input.h"

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The running world's scripted fingers: gestures that play one step per frame.
class ScriptedSource {
public:
    /// A step returns true when its gesture is over.
    using Step = std::function<bool(ScriptedSource&)>;

    static ScriptedSource* Current() {
        World* world = World::Current();
        if (world == nullptr) {
            Log::Error("ScriptedInput needs a running world; ignored");
            return nullptr;
        }
        ScriptedSource& source = world->Service<ScriptedSource>();
        // Hooked once per source: a second pump would play every gesture two steps per frame.
        if (!source.hooked) {
            source.hooked = true;
            Input::AddSource([&source] { source.Pump(); });
        }
        return &source;
    }

    void Add(Step step) { gestures.push_back(std::move(step)); }
    bool Busy() const { return !gestures.empty(); }

    void Down(int id, glm::vec2 position) {
        Remember(id, position);
        Input::QueueDown(id, position);
    }
    void MoveTo(int id, glm::vec2 position) {
        Remember(id, position);
        Input::QueueMove(id, position);
    }
    // Positions are kept after a release, so lifting a finger twice queues a second up, which
    // Input ignores; only an id that never went down or moved is an error here.
    void Up(int id) {
        const std::optional<glm::vec2> at = LastPosition(id);
        if (!at) {
            Log::Error("ScriptedInput: finger {} was never pressed; release ignored", id);
            return;
        }
        Input::QueueUp(id, *at);
    }

private:
    void Pump() {
        // Gestures added by listeners during this frame start on the next one.
        std::vector<Step> running;
        // The list is emptied before the steps run, so a step that adds a gesture grows `gestures`
        // and not the vector being walked.
        running.swap(gestures);
        std::vector<Step> unfinished;
        for (Step& step : running) {
            if (!step(*this)) unfinished.push_back(std::move(step));
        }
        // Older gestures stay ahead of new ones: with A and B running, A finishing and C added
        // meanwhile, the list becomes B, C.
        unfinished.insert(unfinished.end(), std::make_move_iterator(gestures.begin()),
                          std::make_move_iterator(gestures.end()));
        gestures = std::move(unfinished);
    }

    void Remember(int id, glm::vec2 position) {
        for (auto& [known, at] : positions) {
            if (known == id) {
                at = position;
                return;
            }
        }
        positions.emplace_back(id, position);
    }
    std::optional<glm::vec2> LastPosition(int id) const {
        for (const auto& [known, at] : positions) {
            if (known == id) return at;
        }
        return std::nullopt;
    }

    bool hooked = false;
    std::vector<Step> gestures;
    std::vector<std::pair<int, glm::vec2>> positions;
};

void Add(ScriptedSource::Step step) {
    if (ScriptedSource* source = ScriptedSource::Current()) source->Add(std::move(step));
}

}  // namespace

void ScriptedInput::Press(int id, glm::vec2 position) {
    Add([id, position](ScriptedSource& s) {
        s.Down(id, position);
        return true;
    });
}

void ScriptedInput::Move(int id, glm::vec2 position) {
    Add([id, position](ScriptedSource& s) {
        s.MoveTo(id, position);
        return true;
    });
}

void ScriptedInput::Release(int id) {
    Add([id](ScriptedSource& s) {
        s.Up(id);
        return true;
    });
}

void ScriptedInput::Tap(glm::vec2 position, int id) {
    Add([id, position, pressed = false](ScriptedSource& s) mutable {
        if (!pressed) {
            s.Down(id, position);
            pressed = true;
            return false;
        }
        s.Up(id);
        return true;
    });
}

void ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, float seconds, int id) {
    // The negated comparison also catches NaN; an infinite duration would never finish.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::Error("ScriptedInput::Drag needs a duration of 0 s or more (got {}); using 0",
                   seconds);
        seconds = 0.0f;
    }
    // A negative `elapsed` means not yet down. The down frame sets it to 0 without adding its own
    // frame time, so a 0.1 s drag at 0.05 s per frame is down, then halfway, then at `to` and
    // lifted.
    Add([id, from, to, seconds, elapsed = -1.0f](ScriptedSource& s) mutable {
        if (elapsed < 0.0f) {
            s.Down(id, from);
            elapsed = 0.0f;
            return false;
        }
        elapsed += Time::unscaledDeltaTime();
        // Frame times are sums of binary fractions: allow for their rounding.
        if (elapsed >= seconds - 1e-5f) {
            // The move must come first, because Up lifts the finger at its last remembered
            // position.
            s.MoveTo(id, to);
            s.Up(id);
            return true;
        }
        s.MoveTo(id, from + (to - from) * (elapsed / seconds));
        return false;
    });
}

// With no world or no source the answer is false, without the error that Current logs.
bool ScriptedInput::Busy() {
    const World* world = World::Current();
    const ScriptedSource* source =
        world != nullptr ? world->FindService<ScriptedSource>() : nullptr;
    return source != nullptr && source->Busy();
}
