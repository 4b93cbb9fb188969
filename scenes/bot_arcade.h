// The autoplay bot in the arcade bonus levels. In the flappy coin it starts the run and flaps
// whenever the coin would sink below the middle of the next gap; it hits the notes of the rhythm
// game as they reach the end of the track. It keeps count of the runs played and their best
// scores for the run summary (scenes/bot_bonus_levels.h).
#pragma once

class GameEventsManager;

class BotArcade {
public:
    /// The bot's finger on the bonus levels' buttons.
    static constexpr int kFinger = 13;

    /// Plays one frame of the shown arcade level; false when none is shown (the table, the pig).
    static bool PlayFrame();
    /// Starts counting the runs of a game scene's hub (once per hub).
    static void Follow(GameEventsManager* hub);

    int flappyPlayed = 0;
    int flappyBest = 0;
    int rhythmPlayed = 0;
    double rhythmBest = 0.0;

private:
    void OnFlappyCoinPlayed(int score);
    void OnBonusLevelPlayed();
    bool PlayFlappy();
    bool PlayRhythm();
};
