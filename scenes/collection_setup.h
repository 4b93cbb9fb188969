// The collection's part of the game scene: a pool template for every figurine of the collection
// data (a pickup that drops on the table), the collection window with its entries, the main
// screen's collection icon in the goals' column, and the collection manager wired to the icons
// (the key count's icon is the key icon) and to the table's effects.
#pragma once

#include <string>

struct GameSceneParts;
class CollectionManager;

class CollectionSetup {
public:
    /// The pool template name of the figurine of kind `id`.
    static std::string TemplateName(int id);
    /// Registers (or replaces) the figurines' pool templates.
    static void RegisterTemplates();
    /// Adds the collection to a game scene whose windows and main screen are built.
    static CollectionManager* Build(GameSceneParts& parts);
};
