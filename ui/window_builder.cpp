/*
 * Builds the menu buttons and windows in code, as trees of objects with their components wired
 * together. Build registers the icons, adds the GUIManager and passes it to one builder per part.
 * Each window starts from Frame, which makes a backdrop and a card, hands the root to the manager
 * under its slot and hides it; the builder then fills the card and connects the buttons to the
 * window's component. Upgrade and exchange rows are not built here but handed over as factory
 * functions. Panel, Label, Icon and LookButton are the pieces the rest is made from.
 */
#include "ui/window_builder.h"

#include "core/coin_xchange_display.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/help_ui.h"
#include "ui/interstitial_ui_click.h"
#include "ui/notification_dot.h"
#include "ui/rank_reward_ui.h"
#include "ui/reward_window_data.h"
#include "ui/slider_multiplier.h"
#include "ui/upgrade_ui.h"
#include "ui/window_icons.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>

// [SECTION] Palette and pieces
// [SECTION] Frame
// [SECTION] Upgrades window
// [SECTION] Reward windows
// [SECTION] Help window
// [SECTION] Menu buttons

namespace {

// [SECTION] Palette and pieces

constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kSoftInk{0.5f, 0.38f, 0.28f, 1.0f};
constexpr glm::vec4 kOutline{0.24f, 0.12f, 0.05f, 0.9f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The alpha of 0.66 dims what lies behind an open window without hiding it.
constexpr glm::vec4 kBackdrop{0.03f, 0.04f, 0.09f, 0.66f};
constexpr glm::vec4 kCardEdge{0.55f, 0.34f, 0.17f, 1.0f};
constexpr glm::vec4 kCardTop{1.0f, 0.97f, 0.9f, 1.0f};
constexpr glm::vec4 kCardBottom{0.97f, 0.88f, 0.72f, 1.0f};
constexpr glm::vec4 kRowShadow{0.35f, 0.2f, 0.08f, 0.22f};
constexpr glm::vec4 kGoldText{1.0f, 0.93f, 0.45f, 1.0f};
constexpr glm::vec4 kGoldTextDeep{1.0f, 0.66f, 0.12f, 1.0f};

// The two ends of a button face's vertical gradient. LookButton also darkens the bottom colour for
// the lip.
struct LookColors {
    glm::vec4 top;
    glm::vec4 bottom;
};

LookColors ColorsOf(ButtonLook look) {
    switch (look) {
        case ButtonLook::Green:
            return {{0.55f, 0.9f, 0.33f, 1.0f}, {0.2f, 0.63f, 0.16f, 1.0f}};
        case ButtonLook::Blue:
            return {{0.4f, 0.76f, 1.0f, 1.0f}, {0.14f, 0.46f, 0.9f, 1.0f}};
        case ButtonLook::Purple:
            return {{0.78f, 0.52f, 1.0f, 1.0f}, {0.5f, 0.24f, 0.86f, 1.0f}};
        case ButtonLook::Orange:
            return {{1.0f, 0.72f, 0.25f, 1.0f}, {0.95f, 0.42f, 0.1f, 1.0f}};
        case ButtonLook::Red:
            return {{1.0f, 0.42f, 0.36f, 1.0f}, {0.82f, 0.14f, 0.12f, 1.0f}};
        case ButtonLook::Plain:
            return {{0.86f, 0.76f, 0.62f, 1.0f}, {0.74f, 0.6f, 0.45f, 1.0f}};
    }
    // Reached only by a value outside the enum, which then gives a plain white face.
    return {kWhite, kWhite};
}

/// A button whose face and lip turn grey while it cannot be pressed, so that locked and
/// maxed rows read as such whatever their colour.
class GreyingButton : public Button {
public:
    // Both images are children of the button's own object, set by LookButton. A null one is
    // skipped in the transition.
    Image* face = nullptr;
    Image* lip = nullptr;
    // The look to go back to when the button can be pressed again. It has to be copied from the
    // finished face and lip, otherwise the first transition would paint over their colours.
    VertexGradient normalFace;
    glm::vec4 normalLip{1.0f};

protected:
    // Gradient and lip are exchanged here, and the base class then does its usual transition on
    // targetGraphic. UpgradeUI::SetBuyable reaches this through `interactable`.
    void DoStateTransition(SelectionState state, bool instant) override {
        const bool disabled = state == SelectionState::Disabled;
        if (face != nullptr) face->gradient = disabled ? kDisabledFace : normalFace;
        if (lip != nullptr) lip->color = disabled ? kDisabledLip : normalLip;
        Button::DoStateTransition(state, instant);
    }

private:
    static inline const VertexGradient kDisabledFace =
        VertexGradient::TopBottom({0.8f, 0.79f, 0.78f, 1.0f}, {0.58f, 0.56f, 0.55f, 1.0f});
    static constexpr glm::vec4 kDisabledLip{0.38f, 0.36f, 0.35f, 1.0f};
};

// The offsets in these layouts count on the anchor being the element's own pivot too: with anchor
// {0.5, 1.0} an element hangs from its top edge, so y = -70 puts that edge 70 units below the
// parent's. Calling it again on a placed object moves it, which is how captions make room for
// icons.
RectTransform* Place(Object* object, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetFixed(anchor, size, position);
    return rect;
}

Object* Child(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 position) {
    Object* object = Object::Create(name, parent);
    Place(object, anchor, size, position);
    return object;
}

void Outlined(Text* text, float width = 2.5f) {
    text->outlineWidth = width;
    text->outlineColor = kOutline;
}

/// The toggle of a slot as a click handler.
void ClosesSlot(Button* button, GuiWindow slot) {
    // The manager is looked up at the click, not captured, so a missing one makes the click do
    // nothing. Toggle closes the window because its close button can only be pressed while it is
    // open.
    button->onClick.Subscribe(button, std::function<void()>([slot] {
                                  if (GUIManager* gui = GUIManager::Active()) gui->Toggle(slot);
                              }));
}

}  // namespace

// `size` is the face; the rim is added around it. A 680 x 1100 card with an edge of 7 takes 694 x
// 1114 in its parent, and `position` places that larger rectangle.
Image* WindowBuilder::RimmedPanel(Object* parent, const std::string& name, glm::vec2 anchor,
                                  glm::vec2 size, glm::vec2 position, float radius, glm::vec4 rim,
                                  float edge, VertexGradient face) {
    // Adding the edge to the radius keeps the two rounded corners concentric, so the rim is
    // equally wide around them.
    Image* back =
        Panel(parent, name, anchor, size + glm::vec2(2.0f * edge), position, rim, radius + edge);
    Image* front =
        Panel(back->gameObject(), name + " Face", {0.5f, 0.5f}, size, {0.0f, 0.0f}, kWhite, radius);
    front->gradient = face;
    front->raycastTarget = false;
    // The face is returned, not the rim, so children hung on it are placed relative to the inner
    // area.
    return front;
}

Image* WindowBuilder::Icon(Object* parent, const std::string& name, const std::string& sprite,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    Image* image = Panel(parent, name, anchor, size, position, kWhite);
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    // Looked up once, at build time: a sprite registered in the atlas later does not reach this
    // image. With no atlas the image has no sprite.
    image->sprite = atlas != nullptr ? atlas->Find(sprite) : nullptr;
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// The outer object is the fixed viewport and the inner one the moving content. The content is
// returned, because rows have to be its children to be laid out and scrolled.
Object* WindowBuilder::ScrollingList(Object* parent, glm::vec2 anchor, glm::vec2 size,
                                     glm::vec2 position, float spacing) {
    Object* list = Child(parent, "List", anchor, size, position);
    ScrollView* scroll = list->AddComponent<ScrollView>();
    Object* content = Object::Create("Content", list);
    RectTransform* rect = RectTransform::Of(content);
    // Anchored across the top edge with the pivot there too, so the content is as wide as the list
    // and grows downwards as rows are added. Its height starts at 0 and is left to the layout
    // group.
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    LayoutGroup* layout = content->AddComponent<LayoutGroup>();
    layout->spacing = spacing;
    layout->padding = {10.0f, 10.0f, 8.0f, 24.0f};
    layout->fitContent = true;
    scroll->SetViewport(RectTransform::Of(list));
    scroll->SetContent(rect);
    return content;
}

// Leaves raycastTarget as the component sets it, so callers that use a panel as mere decoration
// switch it off themselves.
Image* WindowBuilder::Panel(Object* parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 position, glm::vec4 color,
                            float cornerRadius) {
    Image* image = Child(parent, name, anchor, size, position)->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Text* WindowBuilder::Label(Object* parent, const std::string& name, glm::vec2 anchor,
                           glm::vec2 size, glm::vec2 position, const std::string& text,
                           float fontSize, glm::vec4 color, TextAlignment alignment, bool bold) {
    Text* label = Child(parent, name, anchor, size, position)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    // Captions lie on top of buttons; as tap targets they would catch the taps meant for the
    // button below.
    label->raycastTarget = false;
    return label;
}

VertexGradient WindowBuilder::LookFace(ButtonLook look) {
    const LookColors colors = ColorsOf(look);
    return VertexGradient::TopBottom(colors.top, colors.bottom);
}

Button* WindowBuilder::LookButton(Object* parent, const std::string& name, glm::vec2 anchor,
                                  glm::vec2 size, glm::vec2 position, ButtonLook look,
                                  const std::string& text, float fontSize, Text** label) {
    const LookColors colors = ColorsOf(look);
    // Rounding follows the shorter side: a 280 x 110 button gets 110 * 0.3 = 33 units.
    const float radius = std::min(size.x, size.y) * 0.3f;
    Object* root = Child(parent, name, anchor, size, position);
    // The dark lip under the face gives the button its depth.
    Image* lip = Panel(root, "Lip", {0.5f, 0.5f}, size, {0.0f, -6.0f},
                       glm::vec4(glm::vec3(colors.bottom) * 0.55f, 1.0f), radius);
    // Created after the lip so that it is drawn over it. Both have the same size and the lip sits
    // 6 units lower, so a 6-unit strip of it shows.
    Image* face = Panel(root, "Face", {0.5f, 0.5f}, size, {0.0f, 0.0f}, kWhite, radius);
    face->gradient = VertexGradient::TopBottom(colors.top, colors.bottom);
    GreyingButton* button = root->AddComponent<GreyingButton>();
    button->targetGraphic = face;
    button->face = face;
    button->lip = lip;
    // Copied from the finished images, so this must come after the gradient and the lip colour are
    // set.
    button->normalFace = face->gradient;
    button->normalLip = lip->color;
    // The grey comes from the swapped gradient. A white tint leaves it as it is, where another
    // colour would darken it a second time.
    button->colors.disabledColor = kWhite;
    // A caption is also made for a caller that passes `label` to fill it later, as the price
    // button does. The free pill asks for neither and adds its own text.
    if (!text.empty() || label != nullptr) {
        // 20 units less than the button leaves a margin of 10 on each side. Longer texts shrink to
        // fit, down to size 16.
        Text* caption = Label(root, "Label", {0.5f, 0.5f}, size - glm::vec2(20.0f), {0.0f, 0.0f},
                              text, fontSize, kWhite, TextAlignment::Center, true);
        Outlined(caption);
        caption->autoSize = true;
        caption->fontSizeMin = 16.0f;
        if (label != nullptr) *label = caption;
    }
    return button;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Frame
//-------------------------------------------------------------------------------------------------

WindowFrame WindowBuilder::Frame(Object* canvas, GuiWindow slot, const std::string& titlePhrase,
                                 glm::vec2 panelSize, bool closable, GUIManager* gui) {
    WindowFrame frame;
    // The root is named after its slot and stretched over the whole canvas, so the backdrop on it
    // covers everything behind the card.
    frame.root = Object::Create(std::string(GUIManager::WindowName(slot)), canvas);
    RectTransform::Of(frame.root)->SetStretch();
    frame.root->AddComponent<Image>()->color = kBackdrop;

    Image* card = RimmedPanel(frame.root, "Card", {0.5f, 0.5f}, panelSize, {0.0f, -10.0f}, 40.0f,
                              kCardEdge, 7.0f, VertexGradient::TopBottom(kCardTop, kCardBottom));
    // The card's face is the parent for the window's content, so the builders' offsets count from
    // inside the rim.
    frame.panel = card->gameObject();

    // Hangs from the card's top edge but 40 units higher, so the ribbon sticks out above the card
    // and covers its upper part.
    Image* ribbon = RimmedPanel(frame.panel, "Ribbon", {0.5f, 1.0f}, {480.0f, 92.0f}, {0.0f, 40.0f},
                                30.0f, kCardEdge, 6.0f,
                                VertexGradient::TopBottom(ColorsOf(ButtonLook::Orange).top,
                                                          ColorsOf(ButtonLook::Orange).bottom));
    frame.title = Label(ribbon->gameObject(), "Title", {0.5f, 0.5f}, {450.0f, 80.0f}, {0.0f, 2.0f},
                        Localization::Get(titlePhrase), 48.0f, kWhite, TextAlignment::Center, true);
    Outlined(frame.title, 3.0f);
    frame.title->shadow = true;
    frame.title->autoSize = true;

    // The reward windows pass false here, so their claim buttons are the only buttons they have.
    if (closable) {
        frame.closeButton = LookButton(frame.panel, "Close", {1.0f, 1.0f}, {84.0f, 84.0f},
                                       {12.0f, 30.0f}, ButtonLook::Red, "\u2717", 48.0f);
        ClosesSlot(frame.closeButton, slot);
    }
    // The manager gets the root before it is hidden and shows it later through the slot. Without a
    // manager the window is built but not registered.
    if (gui != nullptr) gui->SetWindow(slot, frame.root);
    frame.root->SetActive(false);
    return frame;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Upgrades window
//-------------------------------------------------------------------------------------------------

namespace {

// Shared by the row, its shadow and its card, so that the three stay the same size.
constexpr glm::vec2 kRowSize{620.0f, 184.0f};

/// The free-level pill: a video badge and "Free".
Object* FreePill(Object* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                 UpgradeUI* row) {
    // The parts follow the pill's size. At 150 x 52 the badge is 52 - 8 = 44 units square and the
    // label 150 - 52 - 10 = 88 wide, in size 52 * 0.55 = 28.6, so the larger pill of the reward
    // row needs no numbers of its own.
    Button* pill =
        WindowBuilder::LookButton(parent, "Free Buy", anchor, size, position, ButtonLook::Purple);
    WindowBuilder::Icon(pill->gameObject(), "Video", WindowIcons::kVideo, {0.0f, 0.5f},
                        glm::vec2(size.y - 8.0f), {10.0f, 0.0f});
    Text* label = WindowBuilder::Label(pill->gameObject(), "Label", {1.0f, 0.5f},
                                       {size.x - size.y - 10.0f, size.y}, {-10.0f, 0.0f},
                                       Localization::Get("general_free"), size.y * 0.55f, kWhite,
                                       TextAlignment::Center, true);
    Outlined(label);
    // The row is the subscriber, and FreeBuy picks the reward by the row's type, so one pill
    // serves both kinds of row.
    pill->onClick.Subscribe(row, &UpgradeUI::FreeBuy);
    // The object is returned, not the button, because UpgradeUI shows and hides the pill as a
    // whole.
    return pill->gameObject();
}

}  // namespace

// A factory used in place of a prefab: each call makes a new row without a parent. The caller has
// to put it into the list and call UpgradeUI::Init, which gives it an upgrade and fills the texts
// left blank here.
Object* WindowBuilder::BuildUpgradeRow() {
    Object* row = Object::Create("Upgrade Row");
    Place(row, {0.5f, 1.0f}, kRowSize, {0.0f, 0.0f});
    UpgradeUI* ui = row->AddComponent<UpgradeUI>();
    ui->upgradeUIType = UpgradeUIType::DisplayCost;
    // The trailing space matters, since the row joins prefix and number directly: "Level " and 3
    // of 10 give "Level 3/10".
    ui->levelPrefix = "Level ";

    // Created first so that the card is drawn over it; being 5 units lower, it shows along the
    // bottom edge.
    Panel(row, "Shadow", {0.5f, 0.5f}, kRowSize, {0.0f, -5.0f}, kRowShadow, 26.0f)->raycastTarget =
        false;
    // The face is 6 units smaller than the row and the rim adds 3 on each side, so the card comes
    // out at exactly 620 x 184 again.
    Image* card = RimmedPanel(row, "Card", {0.5f, 0.5f}, kRowSize - glm::vec2(6.0f), {0.0f, 0.0f},
                              24.0f, {0.86f, 0.74f, 0.58f, 1.0f}, 3.0f,
                              VertexGradient::TopBottom(kWhite, {0.98f, 0.95f, 0.9f, 1.0f}));
    Object* face = card->gameObject();

    Image* well =
        Panel(face, "Icon Well", {0.0f, 0.5f}, {136.0f, 136.0f}, {16.0f, 0.0f}, kWhite, 26.0f);
    well->gradient =
        VertexGradient::TopBottom({0.88f, 0.94f, 1.0f, 1.0f}, {0.7f, 0.8f, 0.95f, 1.0f});
    well->raycastTarget = false;
    // No sprite yet: InitUI looks it up by the upgrade's icon name.
    ui->icon = Icon(well->gameObject(), "Icon", "", {0.5f, 0.5f}, {116.0f, 116.0f}, {0.0f, 0.0f});

    ui->title = Label(face, "Title", {0.0f, 1.0f}, {250.0f, 44.0f}, {168.0f, -14.0f}, "", 32.0f,
                      kInk, TextAlignment::Left, true);
    ui->title->autoSize = true;
    ui->level = Label(face, "Level", {0.0f, 1.0f}, {250.0f, 30.0f}, {168.0f, -56.0f}, "", 24.0f,
                      {0.85f, 0.42f, 0.1f, 1.0f}, TextAlignment::Left, true);
    ui->infoDescription = Label(face, "Description", {0.0f, 1.0f}, {256.0f, 86.0f},
                                {168.0f, -88.0f}, "", 19.0f, kSoftInk, TextAlignment::TopLeft);
    ui->infoDescription->autoSize = true;
    ui->infoDescription->fontSizeMin = 14.0f;

    // LookButton hands its caption back through this pointer. It becomes valueDisplay, so the
    // price, the lock text and the maximum are all written on the button itself, and UpdateCostRow
    // sets its font size for each state.
    Text* price = nullptr;
    ui->buyUpgradeButton = LookButton(face, "Buy", {1.0f, 0.5f}, {172.0f, 96.0f}, {-16.0f, -26.0f},
                                      ButtonLook::Green, "", 35.0f, &price);
    ui->valueDisplay = price;
    ui->buyUpgradeButton->onClick.Subscribe(ui, &UpgradeUI::BuyUpgrade);
    ui->freeBuyButton = FreePill(face, {1.0f, 1.0f}, {150.0f, 52.0f}, {-27.0f, -12.0f}, ui);
    // Hidden until UpdateCostRow finds this row's upgrade on offer.
    ui->freeBuyButton->SetActive(false);
    return row;
}

UpgradeUI* WindowBuilder::BuildUpgradesWindow(GUIManager& gui, Object* canvas) {
    const WindowFrame frame =
        Frame(canvas, GuiWindow::Upgrades, "upgrades_window_title", {680.0f, 1100.0f}, true, &gui);

    // The push button's own row: its level, its progress in presses and the push value.
    Image* card = RimmedPanel(
        frame.panel, "Button Value", {0.5f, 1.0f}, {620.0f, 250.0f}, {0.0f, -76.0f}, 28.0f,
        {0.9f, 0.6f, 0.2f, 1.0f}, 4.0f,
        VertexGradient::TopBottom({1.0f, 0.97f, 0.78f, 1.0f}, {1.0f, 0.85f, 0.5f, 1.0f}));
    Object* face = card->gameObject();
    // This row is part of the window and gets no Init call. Its DisplayReward type makes
    // UpgradeUI::Start fetch the upgrade and subscribe.
    UpgradeUI* row = face->AddComponent<UpgradeUI>();
    row->upgradeUIType = UpgradeUIType::DisplayReward;
    row->useProgressFill = true;
    row->levelPrefix = "";
    // Here the phrase goes into the heading over the number, so this row has a key of its own
    // instead of the one cost rows use.
    row->levelPhrase = "upgrade_button_level";

    // A radius of half the side, 75 of 150, turns the square into a disc.
    Image* glow = Panel(face, "Glow", {0.0f, 1.0f}, {150.0f, 150.0f}, {14.0f, -14.0f},
                        {1.0f, 1.0f, 1.0f, 0.55f}, 75.0f);
    glow->raycastTarget = false;
    row->icon = Icon(glow->gameObject(), "Icon", "", {0.5f, 0.5f}, {136.0f, 136.0f}, {0.0f, 0.0f});
    row->levelTitle = Label(face, "Level Title", {0.0f, 1.0f}, {250.0f, 36.0f}, {178.0f, -20.0f},
                            "", 26.0f, kSoftInk, TextAlignment::Left, true);
    // The same size as kRewardLevelSize, which the Available state sets again; the Max state uses
    // a smaller one for its word.
    row->level = Label(face, "Level", {0.0f, 1.0f}, {250.0f, 90.0f}, {178.0f, -52.0f}, "", 67.5f,
                       {1.0f, 0.55f, 0.1f, 1.0f}, TextAlignment::Left, true);
    row->level->gradient = VertexGradient::TopBottom(kGoldText, kGoldTextDeep);
    Outlined(row->level, 3.0f);

    Label(face, "Push Value Title", {1.0f, 1.0f}, {200.0f, 36.0f}, {-20.0f, -20.0f},
          Localization::Get("upgrade_push_value"), 26.0f, kSoftInk, TextAlignment::Center, true);
    Icon(face, "Coin", std::string(SpriteAtlas::kGoldCoin), {1.0f, 1.0f}, {56.0f, 56.0f},
         {-160.0f, -64.0f});
    row->valueDisplay = Label(face, "Push Value", {1.0f, 1.0f}, {140.0f, 60.0f}, {-20.0f, -62.0f},
                              "", 44.0f, kInk, TextAlignment::Left, true);
    row->valueDisplay->autoSize = true;

    Image* track = Panel(face, "Progress", {0.0f, 0.0f}, {380.0f, 44.0f}, {20.0f, 24.0f},
                         {0.36f, 0.24f, 0.14f, 0.35f}, 22.0f);
    track->raycastTarget = false;
    // 8 units smaller than the track both ways, which leaves an even border of 4 around the fill.
    Image* fill = Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {372.0f, 36.0f}, {0.0f, 0.0f},
                        kWhite, 18.0f);
    fill->gradient = VertexGradient::TopBottom(ColorsOf(ButtonLook::Green).top,
                                               ColorsOf(ButtonLook::Green).bottom);
    // As a filled image the bar is cut off horizontally at fillAmount instead of being resized, so
    // UpdateRewardRow only has to write the fraction. It starts empty until the first redraw.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    row->progressFill = fill;
    Icon(track->gameObject(), "Level Icon", std::string(SpriteAtlas::kLevelIcon), {1.0f, 0.5f},
         {64.0f, 64.0f}, {24.0f, 0.0f});
    row->freeBuyButton = FreePill(face, {1.0f, 0.0f}, {180.0f, 60.0f}, {-20.0f, 20.0f}, row);
    row->freeBuyButton->SetActive(false);

    // The card above ends 76 + 258 = 334 units below the panel's top, rim included, so a list
    // starting at 340 clears it by 6. It ends at 1075 of the panel's 1100.
    gui.upgradesWindowContent =
        &ScrollingList(frame.panel, {0.5f, 1.0f}, {660.0f, 735.0f}, {0.0f, -340.0f}, 14.0f)
             ->transform();
    // The address of the factory, not a finished row: the manager calls it for each row it needs.
    gui.upgradeUIprefab = &WindowBuilder::BuildUpgradeRow;
    return row;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Reward windows
//-------------------------------------------------------------------------------------------------

namespace {

/// The colour of a zone by its rank (0 the worst, at the ends) among `count`.
glm::vec4 ZoneColor(size_t rank, size_t count) {
    // Worst, middle and best colour, with the ranks spread evenly over the two steps between them.
    // Of five zones, rank 1 gives 1 / 4 * 2 = 0.5, halfway between the first two colours.
    constexpr std::array<glm::vec4, 3> kZones{glm::vec4{0.98f, 0.45f, 0.2f, 1.0f},
                                              glm::vec4{1.0f, 0.8f, 0.2f, 1.0f},
                                              glm::vec4{0.35f, 0.85f, 0.3f, 1.0f}};
    // A single zone gets the best colour; the division below would otherwise be by zero.
    if (count <= 1) return kZones[2];
    const float at = static_cast<float>(rank) / static_cast<float>(count - 1) * 2.0f;
    // The best rank gives exactly 2.0. Capping the index at 1 keeps low + 1 inside the array, and
    // the mix weight of 1 still yields the last colour.
    const size_t low = std::min<size_t>(static_cast<size_t>(at), 1);
    return glm::mix(kZones[low], kZones[low + 1], at - static_cast<float>(low));
}

/// A zone's stretch of the bar between fractions `from` and `to`, with its multiplier above.
/// Better zones are hatched more densely (none for the worst), and a dark line parts each
/// stretch from the one on its left, so the zones read without their colours.
void ZoneStretch(Object* bar, float from, float to, glm::vec4 color, float multiplier,
                 size_t rank) {
    Object* zone = Object::Create("Zone", bar);
    RectTransform* rect = RectTransform::Of(zone);
    // Anchors are fractions of the bar, so the stretch needs no width of its own: 0.2 to 0.5 on a
    // 540-unit bar covers 108 to 270. The height is the bar's less 14, which leaves 7 units above
    // and below.
    rect->anchorMin = {from, 0.0f};
    rect->anchorMax = {to, 1.0f};
    rect->sizeDelta = {0.0f, -14.0f};
    Image* image = zone->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    // The bar has a fixed size, so its sizeDelta is its real width. A stretch from 0.2 to 0.5 is
    // 0.3 * 540 = 162 units wide.
    const float width = (to - from) * RectTransform::Of(bar)->sizeDelta.x;
    if (rank > 0) {
        // The hatching is clipped to the zone; the label above it is not.
        Object* pattern = Object::Create("Pattern", zone);
        RectTransform::Of(pattern)->SetStretch();
        pattern->AddComponent<RectMask>();
        // Rank 1 has a stripe every 36 units, rank 2 every 18, rank 3 every 12. Rank 0 never gets
        // here, which also avoids dividing by zero.
        const float spacing = 36.0f / static_cast<float>(rank);
        const glm::quat slant = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 0, 1));
        // Starts before the zone and runs past its end, because slanted stripes centred just
        // outside still cross its corners. The mask cuts off what sticks out.
        for (float x = spacing * 0.5f - 20.0f; x < width + 20.0f; x += spacing) {
            Image* stripe = WindowBuilder::Panel(pattern, "Hatch", {0.0f, 0.5f}, {5.0f, 90.0f},
                                                 {x, 0.0f}, {1.0f, 1.0f, 1.0f, 0.45f});
            stripe->raycastTarget = false;
            stripe->transform().SetLocalRotation(slant);
        }
    }
    // The stretch at the bar's left end has no neighbour there, so it gets no line.
    if (from > 0.0f) {
        WindowBuilder::Panel(zone, "Divider", {0.0f, 0.5f}, {4.0f, 60.0f}, {0.0f, 0.0f}, kOutline)
            ->raycastTarget = false;
    }
    // Hung from a point 48 units above the zone's top edge, the 40-unit label clears the zone by
    // 8. The format drops needless zeros: 2 reads "x2" and 1.5 reads "x1.5".
    Text* label = WindowBuilder::Label(zone, "Multiplier", {0.5f, 1.0f}, {120.0f, 40.0f},
                                       {0.0f, 48.0f}, fmt::format("x{:g}", multiplier), 34.0f,
                                       kWhite, TextAlignment::Center, true);
    Outlined(label, 3.0f);
}

/// The timing bar of a reward window: the zones by the data, and the sliding marker.
SliderMultiplier* TimingBar(Object* parent, RankRewardUI* window, const RewardWindowData& data) {
    constexpr glm::vec2 kBarSize{540.0f, 58.0f};
    Image* back = WindowBuilder::Panel(parent, "Timing Bar", {0.5f, 1.0f}, kBarSize,
                                       {0.0f, -480.0f}, {0.25f, 0.15f, 0.08f, 1.0f}, 16.0f);
    back->raycastTarget = false;
    Object* bar = back->gameObject();
    // Each zone covers distances (previous chance, its chance] from the nearer end: one
    // stretch at each end of the bar, which meet in the middle for the last zone.
    const std::vector<SliderArea>& areas = data.timingBarAreas;
    float previous = 0.0f;
    // Areas are taken in order from the ends to the middle, and the index serves as the rank.
    // Chances 0.2 and 0.35 before a last area give 0 to 0.2 and 0.8 to 1, then 0.2 to 0.35 and
    // 0.65 to 0.8, then 0.35 to 0.65. Once the middle is reached, later areas are not drawn.
    for (size_t i = 0; i < areas.size() && previous < 0.5f; ++i) {
        // The last area is drawn up to the middle whatever its chance says, so the bar has no gap
        // there.
        const float reach = i + 1 == areas.size() ? 0.5f : std::min(areas[i].chance, 0.5f);
        const glm::vec4 color = ZoneColor(i, areas.size());
        // At the middle the left and right stretches touch, so one piece is drawn instead of two
        // with a line and a label each.
        if (reach >= 0.5f) {
            ZoneStretch(bar, previous, 1.0f - previous, color, areas[i].multiplier, i);
        } else if (reach > previous) {
            // An area whose chance is not above the previous one has no width and is left out.
            ZoneStretch(bar, previous, reach, color, areas[i].multiplier, i);
            ZoneStretch(bar, 1.0f - reach, 1.0f - previous, color, areas[i].multiplier, i);
        }
        previous = std::max(previous, reach);
    }
    Slider* slider = bar->AddComponent<Slider>();
    // The player must not drag the marker; the slider is handed to SliderMultiplier below.
    slider->interactable = false;
    // Made after the zones, so it is drawn over them. At 92 units it is taller than the 58-unit
    // bar and sticks out at both edges.
    Image* marker = WindowBuilder::Panel(bar, "Marker", {0.5f, 0.5f}, {24.0f, 92.0f}, {0.0f, 0.0f},
                                         kOutline, 10.0f);
    marker->raycastTarget = false;
    Image* core = WindowBuilder::Panel(marker->gameObject(), "Marker Face", {0.5f, 0.5f},
                                       {14.0f, 82.0f}, {0.0f, 0.0f}, kWhite, 6.0f);
    core->raycastTarget = false;
    slider->handleRect = RectTransform::Of(marker->gameObject());

    // Gets the same areas the zones were drawn from, along with the window it works for. It sits
    // on the bar's object, so it lives and goes with the bar.
    SliderMultiplier* multiplier = bar->AddComponent<SliderMultiplier>();
    multiplier->slider = slider;
    multiplier->relatedUI = window;
    multiplier->areas = areas;
    multiplier->speed = data.timingBarSpeed;
    multiplier->easeIntensity = data.timingBarEaseIntensity;
    return multiplier;
}

}  // namespace

RankRewardUI* WindowBuilder::BuildRewardWindow(GUIManager& gui, Object* canvas, GuiWindow slot,
                                               const std::string& titlePhrase) {
    const RewardWindowData& data = RewardWindowData::Get();
    // The data decides by slot whether the window has a timing bar, and the prize's position
    // depends on it.
    const bool timingBar = data.HasTimingBar(slot);
    const WindowFrame frame = Frame(canvas, slot, titlePhrase, {640.0f, 860.0f}, false, &gui);
    RankRewardUI* window = frame.root->AddComponent<RankRewardUI>();
    window->normalClaimShowDelay = data.normalClaimShowDelay;
    window->multipliers = data.multipliers;

    // The prize: a glowing coin over the amount; smaller over an itemised account.
    Object* panel = frame.panel;
    const bool itemised = slot == GuiWindow::OfflineReward;
    const float scale = itemised ? 0.6f : 1.0f;
    // With a bar the prize moves up: at full size the amount starts at -70 - 270 = -340 and ends
    // at -440, and the 40 units down to the bar at -480 are left for the multiplier labels. The
    // bar's value wins for an itemised window too.
    const float prizeY = timingBar ? -70.0f : (itemised ? -60.0f : -110.0f);
    // Two translucent discs on one centre: where they overlap the glow is stronger, so it fades
    // outwards in steps.
    for (const float size : {300.0f * scale, 230.0f * scale}) {
        // Centred on the coin below (its middle is 150 units under prizeY at full size).
        Panel(panel, "Glow", {0.5f, 1.0f}, {size, size},
              {0.0f, prizeY - 150.0f * scale + size * 0.5f}, {1.0f, 0.92f, 0.55f, 0.3f},
              size * 0.5f)
            ->raycastTarget = false;
    }
    Icon(panel, "Prize", std::string(SpriteAtlas::kGoldCoin), {0.5f, 1.0f},
         {190.0f * scale, 190.0f * scale}, {0.0f, prizeY - 55.0f * scale});
    window->rewardDisplay =
        Label(panel, "Reward", {0.5f, 1.0f}, {580.0f, 100.0f}, {0.0f, prizeY - 270.0f * scale}, "",
              70.0f, kWhite, TextAlignment::Center, true);
    window->rewardDisplay->gradient = VertexGradient::TopBottom(kGoldText, kGoldTextDeep);
    window->rewardDisplay->autoSize = true;
    window->rewardDisplay->shadow = true;
    Outlined(window->rewardDisplay, 3.5f);
    // Only the offline window gets this text, so code that uses detailsText on other windows has
    // to allow for its absence.
    if (itemised) {
        window->detailsText = Label(panel, "Itemised", {0.5f, 1.0f}, {580.0f, 290.0f},
                                    {0.0f, prizeY - 270.0f * scale - 115.0f}, "", 25.0f, kSoftInk,
                                    TextAlignment::Top);
        window->detailsText->autoSize = true;
        window->detailsText->fontSizeMin = 16.0f;
    }
    // The result is not needed, as the SliderMultiplier already holds the window.
    if (timingBar) TimingBar(panel, window, data);

    Text* adLabel = nullptr;
    Button* adButton = LookButton(panel, "Claim With Ad", {0.5f, 0.0f}, {470.0f, 140.0f},
                                  {0.0f, 150.0f}, ButtonLook::Green, "", 38.0f, &adLabel);
    Icon(adButton->gameObject(), "Video", WindowIcons::kVideo, {0.0f, 0.5f}, {92.0f, 92.0f},
         {22.0f, 0.0f});
    // Moves the caption from the middle to the right to clear the video icon. On the 470-unit
    // button the icon covers 22 to 114 and the caption 116 to 456.
    Place(adLabel->gameObject(), {1.0f, 0.5f}, {340.0f, 124.0f}, {-14.0f, 0.0f});
    adLabel->lineSpacing = -0.1f;
    window->adClaimText = adLabel;
    adButton->onClick.Subscribe(window, &RankRewardUI::CollectWithAd);

    Text* claimLabel = nullptr;
    Button* claim =
        LookButton(panel, "Claim", {0.5f, 0.0f}, {260.0f, 76.0f}, {0.0f, 42.0f}, ButtonLook::Plain,
                   Localization::Get("general_claim"), 32.0f, &claimLabel);
    // LookButton gives white text with a dark outline; on the pale face dark ink without an
    // outline is used instead. It has to be changed after the button is built.
    claimLabel->outlineWidth = 0.0f;
    claimLabel->color = kInk;
    claim->onClick.Subscribe(window, &RankRewardUI::CollectReward);
    window->normalClaimButton = claim->gameObject();
    // The plain claim starts hidden. The window holds both this object and normalClaimShowDelay
    // for showing it later.
    window->normalClaimButton->SetActive(false);
    return window;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Help window
//-------------------------------------------------------------------------------------------------

namespace {

// Makes one parentless row per call, like BuildUpgradeRow; HelpUI gets it as its prefab.
Object* ExchangeRow() {
    constexpr glm::vec2 kSize{580.0f, 96.0f};
    Object* row = Object::Create("Exchange Row");
    Place(row, {0.5f, 1.0f}, kSize, {0.0f, 0.0f});
    Image* card = WindowBuilder::Panel(row, "Card", {0.5f, 0.5f}, kSize, {0.0f, 0.0f},
                                       {1.0f, 1.0f, 1.0f, 0.75f}, 22.0f);
    card->raycastTarget = false;
    // Right-aligned here and left-aligned in the other text, so both sides read outwards from the
    // middle. The boxes end at -5 and start at 15, a gap of 20 that does not change with the
    // length of the numbers.
    Text* left = WindowBuilder::Label(row, "Coins", {0.5f, 0.5f}, {270.0f, 80.0f}, {-140.0f, 0.0f},
                                      "", 40.0f, kInk, TextAlignment::Right, true);
    Text* right = WindowBuilder::Label(row, "Coin", {0.5f, 0.5f}, {270.0f, 80.0f}, {150.0f, 0.0f},
                                       "", 40.0f, kInk, TextAlignment::Left, true);
    // The component takes both texts on creation, so they have to exist first.
    row->AddComponent<CoinXChangeDisplay>(left, right);
    return row;
}

}  // namespace

HelpUI* WindowBuilder::BuildHelpWindow(GUIManager& gui, Object* canvas) {
    const WindowFrame frame =
        Frame(canvas, GuiWindow::Help, "help_window_title", {660.0f, 1060.0f}, true, &gui);
    Label(frame.panel, "Intro", {0.5f, 1.0f}, {580.0f, 120.0f}, {0.0f, -70.0f},
          Localization::Get("help_window_intro"), 28.0f, kSoftInk, TextAlignment::Center);
    // Sits on the panel inside the window's root, so it is hidden and shown together with the
    // window.
    HelpUI* help = frame.panel->AddComponent<HelpUI>();
    // The intro ends 70 + 120 = 190 units below the panel's top, so the list starts 6 units under
    // it and ends at 1036 of 1060.
    help->targetContent =
        &ScrollingList(frame.panel, {0.5f, 1.0f}, {620.0f, 840.0f}, {0.0f, -196.0f}, 10.0f)
             ->transform();
    help->coinXchangeRatePrefab = &ExchangeRow;
    return help;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Menu buttons
//-------------------------------------------------------------------------------------------------

void WindowBuilder::BuildMenuButtons(GUIManager& gui, Object* canvas) {
    Object* menu = Object::Create("Menu Buttons", canvas);
    // Stretched over the canvas, so the buttons' anchors refer to the canvas edges: one sits at
    // the bottom centre, the other at the top left.
    RectTransform::Of(menu)->SetStretch();

    Text* upgradesLabel = nullptr;
    Button* upgrades = LookButton(
        menu, "Upgrades Button", {0.5f, 0.0f}, {280.0f, 110.0f}, {0.0f, 40.0f}, ButtonLook::Orange,
        Localization::Get("upgrades_window_title"), 38.0f, &upgradesLabel);
    Icon(upgrades->gameObject(), "Icon", std::string(SpriteAtlas::kLevelIcon), {0.0f, 0.5f},
         {76.0f, 76.0f}, {16.0f, 0.0f});
    // The caption is moved to the right side to make room for the icon at the left.
    Place(upgradesLabel->gameObject(), {1.0f, 0.5f}, {180.0f, 90.0f}, {-12.0f, 0.0f});
    // The manager is the subscriber, so it has to exist before the menu is built; Build creates it
    // first.
    upgrades->onClick.Subscribe(&gui, &GUIManager::ToggleUpgradesWindow);
    upgrades->gameObject()->AddComponent<InterstitialUIClick>();

    Button* help = LookButton(menu, "Help Button", {0.0f, 1.0f}, {84.0f, 84.0f}, {24.0f, -34.0f},
                              ButtonLook::Blue, "?", 50.0f);
    help->onClick.Subscribe(&gui, &GUIManager::ToggleHelpWindow);
    help->gameObject()->AddComponent<InterstitialUIClick>();

    // Offset by 12 units both ways from the top right corner, so the dot sticks out of the button.
    // Half the side as radius makes it round.
    Image* dot = Panel(upgrades->gameObject(), "Notification Dot", {1.0f, 1.0f}, {44.0f, 44.0f},
                       {12.0f, 12.0f}, kWhite, 22.0f);
    dot->gradient =
        VertexGradient::TopBottom(ColorsOf(ButtonLook::Red).top, ColorsOf(ButtonLook::Red).bottom);
    // The dot covers a corner of the button, and taps there should still open the window.
    dot->raycastTarget = false;
    Outlined(Label(dot->gameObject(), "Mark", {0.5f, 0.5f}, {44.0f, 44.0f}, {0.0f, 1.0f}, "!",
                   32.0f, kWhite, TextAlignment::Center, true),
             2.0f);
    dot->gameObject()->AddComponent<NotificationDot>();
    // A static call that names no dot, made once the component is in place, so the menu starts
    // without a mark.
    NotificationDot::ToggleNotification(false);
}

GUIManager* WindowBuilder::Build(Canvas* canvas, Object* managers) {
    // Must come before the builders: Icon looks its sprite up while the windows are built, and the
    // video badge on the pills and ad buttons would otherwise be missing.
    if (SpriteAtlas* atlas = SpriteAtlas::Current()) WindowIcons::Register(*atlas);
    GUIManager* gui = managers->AddComponent<GUIManager>();
    Object* root = canvas->gameObject();
    // The menu is created before the windows, so an open window is drawn over its buttons.
    BuildMenuButtons(*gui, root);
    BuildUpgradesWindow(*gui, root);
    BuildHelpWindow(*gui, root);
    // The five reward windows come from one builder and differ by slot and title, plus what the
    // builder and the data derive from the slot.
    BuildRewardWindow(*gui, root, GuiWindow::OfflineReward, "reward_title_offline");
    BuildRewardWindow(*gui, root, GuiWindow::MissionReward, "reward_title_mission");
    BuildRewardWindow(*gui, root, GuiWindow::VaultReward, "reward_title_vault");
    BuildRewardWindow(*gui, root, GuiWindow::PiggyReward, "reward_title_piggy");
    BuildRewardWindow(*gui, root, GuiWindow::BonusReward, "reward_title_bonus");
    return gui;
}
