// The rhythm game's play area, built from code: a stage with a long track that runs from the far
// end toward the player, the hit ring at its near end and the reach zone around it, the hit
// button before it, the notes and their bursts (pool templates), the bar patterns, the combo,
// score, prize and time captions, the music player, and the run's manager beside the area (it
// outlives area switches).
//
// Layout (world units, local to the area): the track lies on y = 0 along z, from the notes'
// start at z = 19 to the ring at z = 0; the button stands at z = -3.3; the camera looks down the
// track from behind the button.
#pragma once

class Camera;
class Object;
class RhythmButton;
class RhythmManager;

struct RhythmAreaParts {
    RhythmManager* manager = nullptr;
    RhythmButton* button = nullptr;
    Camera* camera = nullptr;
};

class RhythmArea {
public:
    /// Pool template of the note.
    static constexpr const char* kBeatTemplate = "Rhythm Beat";

    /// Fills the (inactive) area root with the level; the manager goes on an object of its own
    /// outside the area. `buttonLayer` is the physics layer of the game's buttons.
    static RhythmAreaParts Build(Object* area, int buttonLayer);
};
