// The map: one entry per world, the last world at the top and world 0 at the bottom, on
// alternating sides joined by a road, and the total income per second of every world. The
// entries are built once, the first time the map is shown; the total is written each time.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/pool/pool.h"

#include <vector>

class GUIManager;
class Object;
class Text;
class Transform;
class WorldUI;

class MapWindow : public Behaviour {
public:
    /// Builds one entry (an object with a WorldUI); WorldUI::BuildEntry when not set.
    Pool::Factory entryTemplate;
    /// The scrolling list that receives the entries, in order.
    Transform* content = nullptr;
    /// The total income of all worlds.
    Text* cpsText = nullptr;

    /// Builds the entries on the first showing, then writes the total income.
    void OnEnable() override;

    /// The entries in list order (the last world first); empty until built.
    const std::vector<WorldUI*>& Entries() const { return entries; }

    /// The map window, closed, on `canvas` (the overlay canvas's object) in the windows' style:
    /// the total income over a scrolling list of the entries. Plugged into `gui` when given.
    static MapWindow* BuildWindow(Object* canvas, GUIManager* gui = nullptr);

private:
    void BuildEntries();
    void WriteTotalIncome();

    std::vector<WorldUI*> entries;
};
