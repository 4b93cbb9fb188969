// The collection window: every figurine with its pieces owned out of its maximum (greyed out
// until the first piece), the collection's fill bar with its percentage, and the push-value
// bonus the pieces give; and the main screen's collection icon that opens it, where taken pieces
// fly to.
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

class Button;
class CollectionManager;
class Collectible;
class GUIManager;
class ICollectible;
class Image;
class Object;
class Text;
struct CollectionData;

class CollectionUI : public Behaviour {
public:
    /// The object name of the main screen's collection button.
    static constexpr const char* kButton = "Collection Button";

    /// One count text per entry, index = id.
    std::vector<Text*> uiElementsSorted;
    Image* collectionFillImage = nullptr;
    Text* completitionPercentageText = nullptr;
    Text* buttonValuePercentageRewardText = nullptr;
    /// The phrase of the bonus line, with {0} for the bonus push value.
    std::string percentageButtonPushValue = "collection_push_value_bonus";

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void UpdateAllElements();
    void UpdateElement(ICollectible* element);
    void UpdateText();

    /// The collection window, closed, on `canvas` (the overlay canvas's object), plugged into
    /// `gui`, with one entry per kind of `data`; the entries are returned in id order for the
    /// collection manager.
    static CollectionUI* BuildWindow(Object* canvas, GUIManager& gui, const CollectionData& data,
                                     std::vector<Collectible*>& entries);
    /// The main screen's collection button under `parent`, at `position` from the top right
    /// corner.
    static Button* BuildButton(Object* parent, glm::vec2 position, GUIManager& gui);

private:
    void WriteCount(size_t id);

    bool subscribed = false;
};
