/*
 * Assembles the shop window and the two offer windows as trees of widgets under the overlay
 * canvas. Build adds the icons first and then the manager, because BuildList and
 * BuildRemoveAdsOffer push their ShopItemUI items into its vectors as they lay them out, and the
 * order of these pushes fixes an item's index. Rows come from ItemRow, which leaves titles and
 * icons to its caller and gives the item pointers to its price, reward and background widgets.
 * Positions are constants in canvas units, with y growing upwards. The presses handled in this
 * code just close a window or hide an offer.
 */
#include "monetisation/shop_window.h"

#include "monetisation/purchase_manager.h"
#include "monetisation/rewarded_inter_window.h"
#include "monetisation/shop_item_ui.h"
#include "monetisation/shop_manager.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/render/animator.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/window_builder.h"
#include "ui/window_icons.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Index: [Palette and pieces] [Icons] [Shop window] [Offers]

namespace {

//-------------------------------------------------------------------------------------------------
// [SECTION] Palette and pieces
//-------------------------------------------------------------------------------------------------

// Canvas units of the 720x1280 portrait overlay.
constexpr glm::vec2 kShopCard{680.0f, 1100.0f};
constexpr float kRowHeight = 150.0f;
constexpr float kSectionHeight = 60.0f;
// Centred in a row of 150, a well of 120 leaves 15 free above and below. The icon piles have to
// stay within its half width of 60.
constexpr float kIconWell = 120.0f;
constexpr glm::vec2 kPriceSize{184.0f, 92.0f};
// Where a frame's own close button sits on its card (the window frames' place).
constexpr glm::vec2 kCloseSize{84.0f, 84.0f};
constexpr glm::vec2 kClosePosition{26.0f, 30.0f};

// The windows' inks on their cream cards.
constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kSoftInk{0.5f, 0.38f, 0.28f, 1.0f};
constexpr glm::vec4 kAmountInk{0.85f, 0.42f, 0.1f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRowRim{0.86f, 0.74f, 0.58f, 1.0f};
constexpr glm::vec4 kRowShadow{0.35f, 0.2f, 0.08f, 0.22f};
constexpr glm::vec4 kRowBottom{0.98f, 0.95f, 0.9f, 1.0f};
constexpr glm::vec4 kWellTop{0.88f, 0.94f, 1.0f, 1.0f};
constexpr glm::vec4 kWellBottom{0.7f, 0.8f, 0.95f, 1.0f};
// An alpha of 0.96 lets the covered list shine through very faintly.
constexpr glm::vec4 kCover{0.98f, 0.92f, 0.8f, 0.96f};
constexpr glm::vec4 kBadge{0.9f, 0.2f, 0.3f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.3f, 1.0f};
constexpr glm::vec4 kOutline{0.24f, 0.12f, 0.05f, 0.9f};
// The free chest's price pill: a pale face tinted by its state.
constexpr glm::vec4 kPaleFace{0.78f, 0.78f, 0.8f, 1.0f};
constexpr glm::vec4 kChestReady{1.0f, 0.62f, 0.16f, 1.0f};
constexpr glm::vec4 kChestWaiting{0.66f, 0.66f, 0.7f, 1.0f};
constexpr glm::vec4 kChestLip{0.45f, 0.33f, 0.27f, 1.0f};

std::string Phrase(const char* name, const char* english) {
    return Localization::Get(name, english);
}

/// The store's title of a product (the settings'), or `fallback`.
std::string ProductTitle(const std::string& id, const std::string& fallback) {
    // An unknown id and a known one with a blank title both end at `fallback`, so a row still gets
    // a name when the settings say nothing about its product.
    const auto& products = Services::Settings().purchases.products;
    const auto found = products.find(id);
    return found != products.end() && !found->second.title.empty() ? found->second.title : fallback;
}

// The insets count inwards from the parent's lower left and upper right corners, so a negative one
// reaches beyond the parent. ItemRow's shadow uses -5 at the bottom and 5 at the top: it keeps the
// row's height but lies 5 lower.
void Stretch(Image* image, glm::vec2 insetMin, glm::vec2 insetMax) {
    image->rectTransform()->SetStretch(insetMin, insetMax);
}

/// A window frame of the game's style that no window manager slot owns: it closes itself.
WindowFrame OwnFrame(Object* canvas, const std::string& name, const char* titlePhrase,
                     glm::vec2 cardSize) {
    WindowFrame frame =
        WindowBuilder::Frame(canvas, GuiWindow::Store, titlePhrase, cardSize, false);
    // Both offers are built with the same GuiWindow::Store, so the object's name is what tells
    // their frames apart.
    frame.root->name = name;
    frame.closeButton = WindowBuilder::LookButton(frame.panel, "Close", {1.0f, 1.0f}, kCloseSize,
                                                  kClosePosition, ButtonLook::Red, "\u2717", 48.0f);
    // The handler copies the root pointer, since `frame` is a local that is gone by the time of a
    // press. It deactivates the root and destroys nothing, so activating the root opens the window
    // again.
    Object* root = frame.root;
    frame.closeButton->onClick.Subscribe(frame.closeButton, [root] {
        Services::Haptics().LightImpact();
        root->SetActive(false);
    });
    return frame;
}

/// `offsets.size()` copies of a sprite piled in a box, `offsets` (canvas units) back to front.
void IconPile(Object* box, const Sprite* sprite, float size, std::span<const glm::vec2> offsets) {
    // The pieces become siblings in the order of `offsets`, later ones over earlier ones. They
    // ignore the pointer, so a press or drag on a picture goes to what lies beneath. The span is
    // read during the call and not kept, so a caller may pass a local array.
    for (size_t i = 0; i < offsets.size(); ++i) {
        Image* piece = WindowBuilder::Panel(box, fmt::format("Icon {}", i), {0.5f, 0.5f},
                                            glm::vec2(size), offsets[i], kWhite);
        piece->sprite = sprite;
        piece->preserveAspect = true;
        piece->raycastTarget = false;
    }
}

// Hands back its argument so that a label can be created, outlined and assigned in one expression,
// as the coin-rain reward does.
Text* Outlined(Text* text, float width = 2.5f) {
    text->outlineWidth = width;
    text->outlineColor = kOutline;
    text->shadow = true;
    return text;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Icons
//-------------------------------------------------------------------------------------------------

/// The coins of coin item `pack` (0 is the free chest): the bigger the pack, the bigger the pile.
void CoinPackIcon(Object* well, int pack) {
    // `pack` must be 0 to 5: 0 returns early with the chest, and the others read entry pack - 1 of
    // a table of five without a check. An atlas must be current too, as the pointer is used at
    // once.
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (pack == 0) {
        const std::array<glm::vec2, 1> chest{glm::vec2(0.0f, 2.0f)};
        IconPile(well, atlas->Find(ShopWindow::kChestSprite), 104.0f, chest);
        return;
    }
    static const std::array<std::vector<glm::vec2>, 5> piles{{
        {{0.0f, 0.0f}},
        {{-14.0f, 10.0f}, {14.0f, -10.0f}},
        {{0.0f, 16.0f}, {-20.0f, -14.0f}, {20.0f, -14.0f}},
        {{-14.0f, 18.0f}, {16.0f, 16.0f}, {-22.0f, -16.0f}, {22.0f, -16.0f}},
        {{0.0f, 30.0f},
         {-15.0f, 6.0f},
         {15.0f, 6.0f},
         {-30.0f, -19.0f},
         {0.0f, -19.0f},
         {30.0f, -19.0f}},
    }};
    // A single coin is drawn at 88, the piles at 58 so that they fit. Pack 5 reads the last entry,
    // six coins in rows of one, two and three; the outermost lie 30 from the centre and reach 30 +
    // 29 = 59, just within the well's 60.
    IconPile(well, atlas->Find(SpriteAtlas::kGoldCoin), pack == 1 ? 88.0f : 58.0f,
             piles[static_cast<size_t>(pack - 1)]);
}

// `pack` counts from 0 here and indexes the table directly, where the coin packs need pack - 1.
// The picture shows one, two or three keys as a measure of the pack, not its content of 3, 6 or 9.
// Three keys are drawn at 70 instead of 80, so the outer ones reach 18 + 35 = 53 from the centre.
void KeyPackIcon(Object* well, int pack) {
    static const std::array<std::vector<glm::vec2>, 3> fans{{
        {{0.0f, 0.0f}},
        {{-14.0f, 8.0f}, {14.0f, -8.0f}},
        {{-18.0f, 10.0f}, {0.0f, 0.0f}, {18.0f, -10.0f}},
    }};
    IconPile(well, SpriteAtlas::Current()->Find(ShopWindow::kKeySprite), pack == 2 ? 70.0f : 80.0f,
             fans[static_cast<size_t>(pack)]);
}

/// The free chest's pulse while it can be claimed.
std::shared_ptr<const AnimatorController> WiggleController() {
    // Built on the first call and shared from then on; the pointer to const keeps one user of the
    // controller from changing it for the others.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto built = std::make_shared<AnimatorController>("ShopItemWiggle");
        built->AddParameter("wiggle", AnimatorParameterType::Bool);
        built->AddState("Idle", 1.0f, true);
        built->AddState("Wiggle", 0.8f, true, [](float t) {
            AnimationPose pose;
            // One full sine turn while t runs from 0 to 1: 0 at the start, 0.06 at t = 0.25, -0.06
            // at t = 0.75 and 0 again at the end, so the looping state repeats without a jump.
            pose.scale = glm::vec3(0.06f * std::sin(t * 6.2831853f));
            return pose;
        });
        built->SetDefaultState("Idle");
        // The two transitions test one parameter in opposite ways, so the state follows `wiggle`
        // in both directions and there is no trigger to reset.
        built->AddTransition("Idle", "Wiggle").When(AnimatorConditionMode::If, "wiggle");
        built->AddTransition("Wiggle", "Idle").When(AnimatorConditionMode::IfNot, "wiggle");
        return built;
    }();
    return controller;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Shop window
//-------------------------------------------------------------------------------------------------

struct Row {
    // The widgets of a finished row that its caller still has to fill or adjust, returned by value
    // as plain pointers.
    ShopItemUI* item = nullptr;
    Object* well = nullptr;
    Text* title = nullptr;
    // The same text that item->rewardDisplay points to, kept here so that a row without a reward
    // can use the line for a caption.
    Text* reward = nullptr;
};

/// One item of the list: a card with an icon well, a title and a reward line, and the price
/// pill that is the item's button. The row is the item: its name begins with the item's number.
Row ItemRow(Object* list, const std::string& name, ShopUIType type, ButtonLook look) {
    Row row;
    // Children are made from back to front: shadow, rim, card, then the well, the labels and the
    // price pill. Moving one of these calls changes what covers what.
    Object* object = Object::Create(name, list);
    RectTransform::Of(object)->sizeDelta = {0.0f, kRowHeight};
    Stretch(WindowBuilder::Panel(object, "Shadow", {0.5f, 0.5f}, {}, {}, kRowShadow, 26.0f),
            {0.0f, -5.0f}, {0.0f, 5.0f});
    Stretch(WindowBuilder::Panel(object, "Rim", {0.5f, 0.5f}, {}, {}, kRowRim, 26.0f), {}, {});
    // The card lies 3 inside the rim and its corner radius is 3 smaller (26 - 3 = 23), which keeps
    // the border equally wide around the corners.
    Image* card = WindowBuilder::Panel(object, "Card", {0.5f, 0.5f}, {}, {}, kWhite, 23.0f);
    card->gradient = VertexGradient::TopBottom(kWhite, kRowBottom);
    Stretch(card, glm::vec2(3.0f), glm::vec2(3.0f));

    Image* well = WindowBuilder::Panel(object, "Icon Well", {0.0f, 0.5f}, glm::vec2(kIconWell),
                                       {16.0f, 0.0f}, kWhite, 24.0f);
    well->gradient = VertexGradient::TopBottom(kWellTop, kWellBottom);
    well->raycastTarget = false;
    row.well = well->gameObject();
    row.title = WindowBuilder::Label(object, "Name", {0.0f, 0.5f}, {250.0f, 44.0f}, {152.0f, 24.0f},
                                     "", 32.0f, kInk, TextAlignment::Left, true);
    // Titles come from the settings or a translation, so their length isn't known here; the text
    // may shrink to stay within its 250 units.
    row.title->autoSize = true;
    row.reward =
        WindowBuilder::Label(object, "Reward", {0.0f, 0.5f}, {250.0f, 40.0f}, {152.0f, -22.0f}, "",
                             32.0f, kAmountInk, TextAlignment::Left, true);
    row.reward->autoSize = true;

    Text* price = nullptr;
    // LookButton hands the label back through its last argument, so `price` can be used only after
    // this call.
    Button* button = WindowBuilder::LookButton(object, "Price", {1.0f, 0.5f}, kPriceSize,
                                               {-18.0f, 4.0f}, look, "", 36.0f, &price);
    // Long prices and words shrink to fit rather than break.
    price->wordWrap = false;
    row.item = object->AddComponent<ShopItemUI>(type);
    row.item->priceDisplay = price;
    row.item->rewardDisplay = row.reward;
    // The cast is unchecked and relies on the button's target graphic being an Image. BuildList
    // later recolours this image for the free chest and finds the pill through its parent.
    row.item->backgroundImage = static_cast<Image*>(button->targetGraphic);
    return row;
}

void SectionHeader(Object* list, const std::string& text) {
    Object* header = Object::Create(text + " Header", list);
    RectTransform::Of(header)->sizeDelta = {0.0f, kSectionHeight};
    WindowBuilder::Label(header, "Label", {0.0f, 0.5f}, {420.0f, 46.0f}, {10.0f, -2.0f}, text,
                         34.0f, kInk, TextAlignment::Left, true);
    Stretch(WindowBuilder::Panel(header, "Rule", {0.5f, 0.0f}, {}, {}, kRowRim, 1.5f), {6.0f, 6.0f},
            {6.0f, kSectionHeight - 9.0f});
}

/// A ribbon over a row's top-right corner ("BEST VALUE").
void Badge(Object* row, const std::string& text) {
    // Created after ItemRow has finished, so it lies over the card and the rim. The offset of 16
    // lifts it above the row's upper edge.
    Image* badge = WindowBuilder::Panel(row, "Badge", {1.0f, 1.0f}, {164.0f, 36.0f},
                                        {-28.0f, 16.0f}, kBadge, 18.0f);
    badge->raycastTarget = false;
    WindowBuilder::Label(badge->gameObject(), "Label", {0.5f, 0.5f}, {152.0f, 30.0f}, {}, text,
                         22.0f, kWhite, TextAlignment::Center, true);
}

// Fills the scrolling list in display order: gold, keys, extras. The manager must exist
// beforehand, as each row's item is appended to one of its three vectors.
void BuildList(Object* card, ShopManager* manager) {
    Object* scroll = Object::Create("Store List", card);
    // The inset of 78 at the top keeps the list below the title. ConnectingCover uses the same
    // four numbers, so change both together or part of the list stays uncovered.
    RectTransform::Of(scroll)->SetStretch({26.0f, 26.0f}, {26.0f, 78.0f});
    Object* content = Object::Create("Store Items", scroll);
    RectTransform* rows = RectTransform::Of(content);
    // Anchors and pivot sit at the viewport's top edge, so the content grows downwards and the
    // list begins with its first row. A size delta of 0 makes it as wide as the viewport; the
    // height comes from the layout's fitContent.
    rows->anchorMin = {0.0f, 1.0f};
    rows->anchorMax = {1.0f, 1.0f};
    rows->pivot = {0.5f, 1.0f};
    rows->sizeDelta = glm::vec2(0.0f);
    LayoutGroup* layout = content->AddComponent<LayoutGroup>();
    layout->spacing = 14.0f;
    layout->padding = {4.0f, 4.0f, 6.0f, 20.0f};
    layout->fitContent = true;
    ScrollView* view = scroll->AddComponent<ScrollView>();
    view->SetViewport(RectTransform::Of(scroll));
    view->SetContent(rows);

    SectionHeader(content, Phrase("shop_section_gold", "Gold"));
    // Indexed by `pack`: entry 0 is the English default of a translated phrase, the others stand
    // in for products without a title in the settings. A higher kCoinPackCount needs more entries
    // here and in CoinPackIcon's piles.
    static constexpr std::array<const char*, 6> kCoinTitles{"Free Chest",    "Pouch of Gold",
                                                            "Sack of Gold",  "Chest of Gold",
                                                            "Vault of Gold", "Mountain of Gold"};
    // The bound is inclusive because item 0 is the free chest and the products follow as 1 to
    // kCoinPackCount.
    for (int pack = 0; pack <= PurchaseManager::kCoinPackCount; ++pack) {
        Row row = ItemRow(content, fmt::format("{} Coin Pack", pack), ShopUIType::CoinPack,
                          ButtonLook::Green);
        CoinPackIcon(row.well, pack);
        if (pack == 0) {
            row.title->text = Phrase("shop_free_chest", kCoinTitles[0]);
            // The chest is paid with a video: the ad buttons' badge on its well.
            Image* video = WindowBuilder::Panel(row.well, "Video", {1.0f, 1.0f}, {48.0f, 48.0f},
                                                {12.0f, 12.0f}, kWhite);
            video->sprite = SpriteAtlas::Current()->Find(WindowIcons::kVideo);
            video->preserveAspect = true;
            video->raycastTarget = false;
            // A pale face the item tints: orange when the chest can be claimed, grey while
            // it waits.
            row.item->backgroundImage->gradient = VertexGradient::TopBottom(kWhite, kPaleFace);
            row.item->normalColor = kChestReady;
            row.item->disabledColor = kChestWaiting;
            // backgroundImage is the button's face, so its parent is the pill as a whole. The
            // animator goes on the pill to make lip and face pulse together.
            Object* pill =
                row.item->backgroundImage->gameObject()->transform().Parent()->gameObject();
            // The button's lip (its first image) in a shade that suits both states.
            pill->GetComponentInChildren<Image>(true)->color = kChestLip;
            row.item->anim = pill->AddComponent<Animator>();
            row.item->anim->SetController(WiggleController());
        } else {
            // Coin product ids end in the pack's own number, since the chest has taken 0: pack 1
            // gives the prefix followed by 1.
            const std::string id = fmt::format("{}{}", PurchaseManager::kCoinPackPrefix, pack);
            row.title->text = ProductTitle(id, kCoinTitles[static_cast<size_t>(pack)]);
        }
        if (pack == 3) Badge(row.item->gameObject(), Phrase("shop_badge_popular", "POPULAR"));
        // Compared with the count instead of a fixed number, so the ribbon stays on the last pack
        // when the count changes.
        if (pack == PurchaseManager::kCoinPackCount) {
            Badge(row.item->gameObject(), Phrase("shop_badge_best_value", "BEST VALUE"));
        }
        // Appending in loop order makes the index in the vector equal to the pack number and keeps
        // the free chest at index 0.
        manager->coinPackItems.push_back(row.item);
    }

    SectionHeader(content, Phrase("shop_section_keys", "Keys"));
    for (int pack = 0; pack < PurchaseManager::kKeyPackCount; ++pack) {
        Row row = ItemRow(content, fmt::format("{} Key Pack", pack), ShopUIType::KeyPack,
                          ButtonLook::Blue);
        KeyPackIcon(row.well, pack);
        // Key packs count from 0 but their product ids from 1, so pack 0 has the id that ends in
        // 1.
        const std::string id = fmt::format("{}{}", PurchaseManager::kKeyPackPrefix, pack + 1);
        // Without a title in the settings the name is made from the reward table: pack 1 becomes
        // "6 Keys".
        row.title->text = ProductTitle(
            id, fmt::format("{} Keys", ShopManager::kKeyPackRewards[static_cast<size_t>(pack)]));
        manager->keyPackItems.push_back(row.item);
    }

    SectionHeader(content, Phrase("shop_section_extras", "Extras"));
    Row noAds = ItemRow(content, "Remove Ads", ShopUIType::RemoveAds, ButtonLook::Purple);
    noAds.title->text = ProductTitle(PurchaseManager::removeAdsProductId, "No Ads");
    // ItemRow has linked the item to the reward line. Clearing the link reserves the line for the
    // fixed caption below, which the item then has no pointer to overwrite.
    noAds.item->rewardDisplay = nullptr;
    noAds.reward->text = Phrase("shop_no_ads_caption", "No banner, no breaks");
    noAds.reward->color = kSoftInk;
    const std::array<glm::vec2, 1> centre{glm::vec2(0.0f)};
    IconPile(noAds.well, SpriteAtlas::Current()->Find(ShopWindow::kNoAdsSprite), 100.0f, centre);
    manager->removeAdItems.push_back(noAds.item);
}

/// Covers the list, and keeps its buttons from being pressed, until the store is ready.
Object* ConnectingCover(Object* card) {
    // Has to be created after the list to lie above it. Unlike the icons and badges it stays a
    // raycast target, and that is what stops presses from reaching the rows.
    Image* cover =
        WindowBuilder::Panel(card, "Store Connecting", {0.5f, 0.5f}, {}, {}, kCover, 26.0f);
    Stretch(cover, {26.0f, 26.0f}, {26.0f, 78.0f});
    WindowBuilder::Label(cover->gameObject(), "Label", {0.5f, 0.5f}, {520.0f, 120.0f}, {},
                         Phrase("shop_connecting", "Connecting to the store…"), 36.0f, kSoftInk,
                         TextAlignment::Center, true);
    return cover->gameObject();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Offers
//-------------------------------------------------------------------------------------------------

Object* BuildRemoveAdsOffer(Object* canvas, ShopManager* manager) {
    WindowFrame frame =
        OwnFrame(canvas, "Remove Ads Offer", "remove_ads_offer_title", {600.0f, 760.0f});
    Image* icon = WindowBuilder::Panel(frame.panel, "Icon", {0.5f, 1.0f}, {220.0f, 220.0f},
                                       {0.0f, -84.0f}, kWhite);
    icon->sprite = SpriteAtlas::Current()->Find(ShopWindow::kNoAdsSprite);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    WindowBuilder::Label(frame.panel, "Pitch", {0.5f, 0.5f}, {520.0f, 150.0f}, {0.0f, 0.0f},
                         Phrase("remove_ads_offer_pitch",
                                "Play without breaks:\nno banner, no interstitials,\nevery ad "
                                "reward at once."),
                         32.0f, kSoftInk, TextAlignment::Center);

    // The buy button sits on the offer itself, so that buying hides the whole offer with it.
    Text* price = nullptr;
    // Placed from the root's centre: 110 high at -214, it ends at -269, and the later button, 64
    // high at -326, begins at -294, so 25 stay free between the two.
    Button* buy =
        WindowBuilder::LookButton(frame.root, "Remove Ads Button", {0.5f, 0.5f}, {380.0f, 110.0f},
                                  {0.0f, -214.0f}, ButtonLook::Green, "", 48.0f, &price);
    ShopItemUI* item = buy->gameObject()->AddComponent<ShopItemUI>(ShopUIType::RemoveAds);
    // Sets this item apart from the list's remove-ads row, since here a whole offer surrounds the
    // button.
    item->isPromo = true;
    item->priceDisplay = price;
    item->backgroundImage = static_cast<Image*>(buy->targetGraphic);
    // Comes second in the vector, after the list's row, because Build runs BuildList first.
    manager->removeAdItems.push_back(item);

    Text* laterLabel = nullptr;
    Button* later = WindowBuilder::LookButton(
        frame.root, "Maybe Later", {0.5f, 0.5f}, {260.0f, 64.0f}, {0.0f, -326.0f},
        ButtonLook::Plain, Phrase("remove_ads_offer_later", "Maybe later"), 28.0f, &laterLabel);
    Object* root = frame.root;
    later->onClick.Subscribe(later, [root] {
        Services::Haptics().LightImpact();
        root->SetActive(false);
    });
    return frame.root;
}

}  // namespace

void ShopWindow::AddSprites() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    // Without a current atlas nothing happens. The no-ads icon stands for all three shop icons: it
    // is added last, so once it is found the chest and the key are there too.
    if (atlas == nullptr || atlas->Find(kNoAdsSprite) != nullptr) return;
    // The free chest's row needs the video icon, so the window icons are registered here if this
    // atlas doesn't have it yet.
    if (atlas->Find(WindowIcons::kVideo) == nullptr) WindowIcons::Register(*atlas);
    atlas->AddItemSprite(kChestSprite, ItemShape::Chest, SpriteArt::kWood, SpriteArt::kGold);
    atlas->AddItemSprite(kKeySprite, ItemShape::Key, SpriteArt::kGold);
    atlas->AddItemSprite(kNoAdsSprite, [](PixelCanvas& canvas) {
        const glm::vec4 ink{0.24f, 0.26f, 0.34f, 1.0f};
        const glm::vec4 red{0.9f, 0.18f, 0.2f, 1.0f};
        const auto disc = [](glm::vec2 q) { return Sdf::Circle(q, glm::vec2(0.0f), 0.84f); };
        // Sampling at q minus the offset moves the disc 0.03 to the right and 0.06 down, a shadow
        // that the disc painted next covers except at its edge. Later fills paint over earlier
        // ones, so the red sign has to come last.
        canvas.Fill([&](glm::vec2 q) { return disc(q - glm::vec2(0.03f, -0.06f)); },
                    glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), 6.0f);
        // Maps q.y from -1 … 1 to 0 … 1, so the disc goes from pale grey at the bottom to white at
        // the top.
        canvas.Fill(disc, [](glm::vec2 q) {
            return glm::mix(glm::vec4(0.86f, 0.87f, 0.92f, 1.0f), glm::vec4(1.0f),
                            glm::clamp(q.y * 0.5f + 0.5f, 0.0f, 1.0f));
        });
        // "AD" in strokes.
        canvas.Fill(
            [](glm::vec2 q) {
                const float a = Sdf::Union(Sdf::Capsule(q, {-0.52f, -0.3f}, {-0.3f, 0.32f}, 0.07f),
                                           Sdf::Capsule(q, {-0.3f, 0.32f}, {-0.08f, -0.3f}, 0.07f));
                const float bar = Sdf::Capsule(q, {-0.42f, -0.06f}, {-0.18f, -0.06f}, 0.06f);
                const float stem = Sdf::Capsule(q, {0.1f, -0.3f}, {0.1f, 0.32f}, 0.07f);
                // The bowl of the D is a circle's outline cut by a half-plane: 0.12 - q.x is
                // negative, which means inside, where x is above 0.12, so the right part remains.
                // The circle spans 0.01 ± 0.31, from -0.3 to 0.32, and so meets both ends of the
                // stem.
                const float bowl = Sdf::Intersect(
                    Sdf::Outline(Sdf::Circle(q, {0.14f, 0.01f}, 0.31f), 0.07f), 0.12f - q.x);
                return Sdf::Union(Sdf::Union(a, bar), Sdf::Union(stem, bowl));
            },
            ink);
        canvas.Fill(
            [](glm::vec2 q) {
                const float ring = Sdf::Outline(Sdf::Circle(q, glm::vec2(0.0f), 0.76f), 0.09f);
                // The end points lie 0.56 * 1.414 = 0.79 from the centre and their round caps
                // would reach about 0.88, past the disc's 0.84; the intersection trims the slash
                // at 0.8.
                const float slash =
                    Sdf::Intersect(Sdf::Capsule(q, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.085f),
                                   Sdf::Circle(q, glm::vec2(0.0f), 0.8f));
                return Sdf::Union(ring, slash);
            },
            red);
    });
}

ShopWindows ShopWindow::Build(Object* canvas) {
    // Icons come first, because the builders below look sprites up while they run and store the
    // pointers they get.
    AddSprites();
    ShopWindows built;
    built.manager = Object::Create("Shop Manager", canvas)->AddComponent<ShopManager>();
    // The window manager's own frame: its close button toggles the store slot.
    const WindowFrame frame =
        WindowBuilder::Frame(canvas, GuiWindow::Store, "shop_window_title", kShopCard);
    BuildList(frame.panel, built.manager);
    built.manager->shopInitOverlay = ConnectingCover(frame.panel);
    built.storeWindow = frame.root;
    built.removeAdsOffer = BuildRemoveAdsOffer(canvas, built.manager);
    return built;
}

RewardedInterWindow* ShopWindow::BuildRewardedInterWindow(Object* canvas) {
    AddSprites();
    WindowFrame frame =
        OwnFrame(canvas, "Coin Rain Offer", "coin_rain_offer_title", {600.0f, 700.0f});
    RewardedInterWindow* offer = frame.root->AddComponent<RewardedInterWindow>();

    // Fully transparent, it only serves as a box for the coins: the drops' offsets count from its
    // centre, so moving it moves the whole rain.
    Object* rain = WindowBuilder::Panel(frame.panel, "Rain", {0.5f, 1.0f}, {440.0f, 210.0f},
                                        {0.0f, -100.0f}, glm::vec4(0.0f))
                       ->gameObject();
    static const std::array<glm::vec2, 7> drops{
        glm::vec2(-160.0f, 62.0f), glm::vec2(-64.0f, 82.0f),   glm::vec2(40.0f, 52.0f),
        glm::vec2(150.0f, 74.0f),  glm::vec2(-112.0f, -30.0f), glm::vec2(0.0f, -52.0f),
        glm::vec2(116.0f, -24.0f)};
    IconPile(rain, SpriteAtlas::Current()->Find(SpriteAtlas::kGoldCoin), 78.0f, drops);

    offer->rewardDisplay = Outlined(
        WindowBuilder::Label(frame.panel, "Reward", {0.5f, 0.5f}, {520.0f, 96.0f}, {0.0f, -20.0f},
                             "", 68.0f, kGold, TextAlignment::Center, true),
        3.0f);
    // A long amount at size 68 could outgrow the 520 units, so the text may shrink.
    offer->rewardDisplay->autoSize = true;
    WindowBuilder::Label(
        frame.panel, "Pitch", {0.5f, 0.5f}, {520.0f, 100.0f}, {0.0f, -140.0f},
        Phrase("coin_rain_offer_pitch", "After a short ad, a rain of coins\npours onto the table."),
        30.0f, kSoftInk, TextAlignment::Center);
    Button* go = WindowBuilder::LookButton(frame.panel, "Continue", {0.5f, 0.0f}, {320.0f, 100.0f},
                                           {0.0f, 44.0f}, ButtonLook::Green,
                                           Phrase("coin_rain_offer_continue", "Great!"), 44.0f);
    // Continue goes through the component's HideWindow, while the close button from OwnFrame just
    // deactivates the root, so the two presses take different paths.
    go->onClick.Subscribe(go, [offer] {
        Services::Haptics().LightImpact();
        offer->HideWindow();
    });
    return offer;
}
