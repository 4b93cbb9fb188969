// The game's windows, built from code the way the scene's designers lay them out: a dimmed
// backdrop, a cream card with a title ribbon and a close button, and inside it the upgrades
// list with the push button's own row, the reward windows with their ad button, timing bar and
// delayed claim button, the help window's coin ladder, and the menu buttons of the main screen
// that open them. Other subsystems build their windows with the same frame and pieces and plug
// them into the window manager (see gui_manager.h).
//
// Units are canvas units of the 720x1280 overlay (y up). Windows are built closed.
#pragma once

#include "platform/ui/graphic.h"
#include "ui/gui_manager.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

class Button;
class Canvas;
class HelpUI;
class Image;
class Object;
class RankRewardUI;
class Text;
class UpgradeUI;
enum class TextAlignment;

/// What a window frame is made of.
struct WindowFrame {
    /// The window itself (the slot's object): a dimmed backdrop over the whole canvas that
    /// keeps touches off the table while it is open.
    Object* root = nullptr;
    /// The card in the middle; content goes under it (its rectangle is `panelSize`).
    Object* panel = nullptr;
    Text* title = nullptr;
    /// Closes the window through its slot's toggle (nullptr for a window without one).
    Button* closeButton = nullptr;
};

/// The colour pairs (top, bottom) of the windows' buttons.
enum class ButtonLook { Green, Blue, Purple, Orange, Red, Plain };

class WindowBuilder {
public:
    /// A window manager on `managers` with every window and menu button of the presentation,
    /// on `canvas` (the icons are painted first). Other windows plug in before the first frame.
    static GUIManager* Build(Canvas* canvas, Object* managers);

    /// An empty, closed window in the game's style for `slot`, plugged into `gui` when given.
    /// `titlePhrase` is translated. The close button toggles the slot.
    static WindowFrame Frame(Object* canvas, GuiWindow slot, const std::string& titlePhrase,
                             glm::vec2 panelSize, bool closable = true, GUIManager* gui = nullptr);

    // Pieces in the windows' style. Each is a new object under `parent`, anchored (with its
    // pivot) at `anchor` of the parent, `size` large, offset by `position`.

    /// A plain rounded panel in a colour.
    static Image* Panel(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                        glm::vec2 position, glm::vec4 color, float cornerRadius = 0.0f);
    /// A panel with a darker rim `edge` units wide behind it, its face in `face` (the rim is
    /// the returned face's parent, so both move together).
    static Image* RimmedPanel(Object* parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 size, glm::vec2 position, float radius, glm::vec4 rim,
                              float edge, VertexGradient face);
    /// An icon from the atlas (no sprite, a plain square, when `sprite` was never painted).
    static Image* Icon(Object* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 anchor, glm::vec2 size, glm::vec2 position);
    /// A vertical scrolling list whose rows are laid out `spacing` apart; returns the content
    /// the rows go in.
    static Object* ScrollingList(Object* parent, glm::vec2 anchor, glm::vec2 size,
                                 glm::vec2 position, float spacing);
    /// A text that does not catch the pointer.
    static Text* Label(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 position, const std::string& text, float fontSize, glm::vec4 color,
                       TextAlignment alignment, bool bold = false);
    /// The face of a button in a look: its top colour to its bottom colour.
    static VertexGradient LookFace(ButtonLook look);
    /// A rounded button in a look, with a white label filling it (returned in `label`).
    static Button* LookButton(Object* parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 size, glm::vec2 position, ButtonLook look,
                              const std::string& text = {}, float fontSize = 36.0f,
                              Text** label = nullptr);

    /// One cost row of the upgrades list (the window manager's row template).
    static Object* BuildUpgradeRow();
    /// The upgrades window: the push button's reward row over the scrolling list of rows.
    static UpgradeUI* BuildUpgradesWindow(GUIManager& gui, Object* canvas);
    /// A reward window for `slot` (with a timing bar when the data says so).
    static RankRewardUI* BuildRewardWindow(GUIManager& gui, Object* canvas, GuiWindow slot,
                                           const std::string& titlePhrase);
    /// The help window with the coin ladder.
    static HelpUI* BuildHelpWindow(GUIManager& gui, Object* canvas);
    /// The main screen's upgrades and help buttons, and the notification dot.
    static void BuildMenuButtons(GUIManager& gui, Object* canvas);
};
