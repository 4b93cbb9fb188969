// The arcade window's cards, one per bonus level: its picture, its title and a play control
// (plain, or with a video badge when the card costs a rewarded video). Playing a card enters its
// level, or opens the daily bonus as coming from the arcade (which starts it at once), and
// closes the arcade.
#pragma once

#include "platform/engine/behaviour.h"

#include <string>

class Image;
class Object;
class Text;

/// Which level a card starts.
enum class ArcadeGame {
    PiggyBank = 0,
    DailyBonus = 1,
    FlappyCoin = 2,
    FlappyDunk = 3,  ///< no such level exists: its card plays nothing
};

/// One card's designer data.
struct ArcadeData {
    /// The picture's sprite name in the interface atlas.
    std::string screenshot;
    std::string title_phrase;
    /// Playing costs a rewarded video first.
    bool rewardAdPlay = false;
    ArcadeGame game = ArcadeGame::PiggyBank;

    /// The title in the current language ("FALLBACK!" when the phrase is missing).
    std::string title() const;
};

class ArcadeUI : public Behaviour {
public:
    /// The video placement is this prefix followed by the card's title.
    static constexpr const char* kPlacementPrefix = "Arcade ";

    Image* screenshot = nullptr;
    Text* title = nullptr;
    Object* playButton = nullptr;
    Object* playWithAdButton = nullptr;
    ArcadeData data;

    /// Shows the picture, the title and the play control that applies now.
    void OnEnable() override;
    /// The card's play controls: plays at once, or after the video when the card costs one.
    void PlayButton();

private:
    void Play();
};
