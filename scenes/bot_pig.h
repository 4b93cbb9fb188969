// The autoplay bot in the piggy-bank level: it takes the pig when the game offers it (the pig's
// invitation, or its menu button wiggling because a fill is affordable) and the fill leaves most
// of its gold for the table, feeds it by holding space, bowls when the arrow is over the green
// block, and goes back to the table when it is out of gold. It closes the invitations it does
// not take at once, as a player dismisses a pop-up. It counts its bowls for the run summary.
#pragma once

#include "core/big_number.h"

class GameEventsManager;

class BotPig {
public:
    /// Seconds the bot waits for the perfect block under the arrow before bowling anyway.
    static constexpr double kArrowPatience = 4.0;
    /// The bot fills the pig only with this many times the missing gold in hand.
    static constexpr double kSpareGold = 3.0;
    /// Seconds of holding space that the pig takes nothing from before the bot lets go and
    /// presses again (a press that came while the pig took no presses is never held).
    static constexpr double kIdleHold = 2.0;

    /// Follows a new game scene's hub (the pig's bowls).
    static void Follow(GameEventsManager* hub);
    /// One frame while the pig area shows: plays it, or goes back to the table.
    static void Play(double now);
    /// On the table: takes the pig when it is offered now; true when it did.
    static bool TakeOffer();
    /// An invitation window on the table: taken when the bot wants the level, else closed at
    /// once. True when it dealt with one.
    static bool AnswerInvitations();

    /// Bowls so far, and the best multiplier among them.
    int pigPlayed = 0;
    float pigBestMultiplier = 0.0f;

private:
    static BotPig& Current();
    void FollowHub(GameEventsManager* hub);
    void OnPigBowled();
    void PlayPig(double now);
    void ReleaseSpace();

    GameEventsManager* followedHub = nullptr;
    bool holdingSpace = false;
    double readySince = -1.0;
    /// While feeding: the gold the pig still missed when it last took some, and since when.
    double feedingSince = -1.0;
    BigNumber missingWhenFed;
};
