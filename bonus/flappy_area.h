// The flappy coin's play area, built from code: its camera and sky, the ground and the ceiling,
// the coin character with its eyes, the pipe pairs and flap puffs it makes, the flap button, the
// score and prize captions, and the run's manager beside the area (it outlives area switches).
//
// Layout (world units, local to the area, y up, the camera looking along +z): the course runs
// from x = +5.5 (pipes appear) to x = -5.5 (pipes go) between the ground at y = -2.7 and the
// ceiling at y = 4.8; the coin flies at x = -1.8; the button sits under the ground's edge.
#pragma once

class Camera;
class FlappyButton;
class FlappyCoinManager;
class FlappyPlayer;
class Object;

struct FlappyAreaParts {
    FlappyCoinManager* manager = nullptr;
    FlappyPlayer* player = nullptr;
    FlappyButton* button = nullptr;
    Camera* camera = nullptr;
};

class FlappyArea {
public:
    /// Fills the (inactive) area root with the level; the manager goes on an object of its own
    /// outside the area. `buttonLayer` is the physics layer of the game's buttons.
    static FlappyAreaParts Build(Object* area, int buttonLayer);
};
