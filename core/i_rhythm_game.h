// What the play areas need to know of the rhythm game: while it plays, its area stays shown.
#pragma once

class IRhythmGame {
public:
    virtual ~IRhythmGame() = default;
    /// A run is under way (from its start to its reward).
    virtual bool IsPlaying() const = 0;
};
