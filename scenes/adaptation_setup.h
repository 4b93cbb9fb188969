// The feature reveal's part of the game scene: which controls of the main screen make up each of
// its eleven groups, and the reveal itself on the level manager's object.
//
//   store          the shop's button            worlds      the map button
//   missions       the missions button          achievements the achievements button
//   collection     the collection button        arcade      the bonus-level entry: the arcade
//                                                            button and the pig, daily-bonus and
//                                                            flappy buttons beside it
//   value boost    the 2x value button          repeat ads  the free gifts' button
//   boost rewards  the boost offers' slots      upgrades    the upgrades button
//   companions     the companions button
#pragma once

struct GameSceneParts;
class Adaptation;

class AdaptationSetup {
public:
    /// Adds the reveal to a game scene whose main screen, rewards and goals are built.
    static Adaptation* Build(GameSceneParts& parts);
};
