// The autoplay bot in the arcade bonus levels. It takes the flappy coin's and the daily bonus's
// invitations when the game offers them (watching the video they ask for). In the flappy coin
// it starts the run and flaps
// whenever the coin would sink below the middle of the next gap; it hits the notes of the rhythm
// game as they reach the end of the track. It keeps count of the runs played and their best
// scores for the run summary (scenes/bot_bonus_levels.h).
#pragma once

class GameEventsManager;

class BotArcade {
public:
    /// The bot's finger on the bonus levels' buttons.
    static constexpr int kFinger = 13;

    /// Seconds the bot waits for the video an invitation asks for before it lets the window go.
    static constexpr double kOfferPatience = 6.0;

    /// Plays one frame of the shown arcade level; false when none is shown (the table, the pig).
    static bool PlayFrame();
    /// On the table: starts the flappy coin or the daily bonus whose invitation is open; true
    /// while it is busy with one (false, once the video it asked for never came, to close it).
    static bool TakeOffer(double now);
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
    /// When the open invitation was taken (negative: none taken).
    double offerTakenAt = -1.0;
    bool PlayRhythm();
};
