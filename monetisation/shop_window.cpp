#include "monetisation/shop_window.h"

#include "monetisation/purchase_manager.h"
#include "monetisation/rewarded_inter_window.h"
#include "monetisation/shop_item_ui.h"
#include "monetisation/shop_manager.h"
#include "platform/engine/object.h"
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
#include "progression/panel_widgets.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Layout, in canvas units of the 720x1280 portrait screen.
constexpr glm::vec2 kShopPanelSize{660.0f, 1120.0f};
constexpr float kRowHeight = 128.0f;
constexpr float kSectionHeight = 58.0f;
constexpr float kIconBox = 104.0f;
constexpr glm::vec2 kPriceSize{196.0f, 80.0f};

constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.08f, 0.7f};
constexpr glm::vec4 kPanelTop{0.2f, 0.23f, 0.38f, 1.0f};
constexpr glm::vec4 kPanelBottom{0.1f, 0.11f, 0.19f, 1.0f};
constexpr glm::vec4 kIconWell{0.12f, 0.13f, 0.22f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.3f, 1.0f};
constexpr glm::vec4 kGoldTop{1.0f, 0.95f, 0.55f, 1.0f};
constexpr glm::vec4 kGoldBottom{1.0f, 0.64f, 0.1f, 1.0f};
constexpr glm::vec4 kSoftText{0.78f, 0.8f, 0.9f, 1.0f};
constexpr glm::vec4 kOutline{0.08f, 0.06f, 0.12f, 1.0f};
constexpr glm::vec4 kBadge{0.93f, 0.28f, 0.38f, 1.0f};

/// The store's title of a product (the settings'), or `fallback`.
std::string ProductTitle(const std::string& id, const char* fallback) {
    const auto& products = Services::Settings().purchases.products;
    const auto found = products.find(id);
    return found != products.end() && !found->second.title.empty() ? found->second.title
                                                                   : std::string(fallback);
}

/// A vertical gradient over a panel's colour (white, so the gradient is the colour).
Image* GradientPanel(Object* object, glm::vec4 top, glm::vec4 bottom, float cornerRadius) {
    Image* image = AddPanel(object, glm::vec4(1.0f), cornerRadius);
    image->gradient = VertexGradient::TopBottom(top, bottom);
    return image;
}

Text* Title(Object* parent, const std::string& text, glm::vec2 position, float size = 58.0f) {
    Text* title = AddLabel(parent, "Title", {0.5f, 1.0f}, {440.0f, 80.0f}, position, size);
    title->text = text;
    title->bold = true;
    title->gradient = VertexGradient::TopBottom(kGoldTop, kGoldBottom);
    title->outlineWidth = 3.0f;
    title->outlineColor = kOutline;
    title->shadow = true;
    return title;
}

/// A full-screen dimmed layer that keeps taps from reaching the table under a window.
Object* Backdrop(const std::string& name, Object* canvas) {
    Object* window = Object::Create(name, canvas);
    RectTransform::Of(window)->SetStretch();
    AddPanel(window, kBackdrop, 0.0f);
    return window;
}

/// A round close button in a panel's top-right corner.
Button* CloseButton(Object* panel) {
    Text* label = nullptr;
    Button* close = AddButton(panel, "Close", {1.0f, 1.0f}, {76.0f, 76.0f}, {-18.0f, -18.0f},
                              PanelColors::kClose, "X", &label);
    close->gameObject()->GetComponent<Image>()->cornerRadius = 38.0f;
    label->bold = true;
    return close;
}

/// Closes a window that no window manager slot owns, with the window toggles' pulse.
void CloseOnClick(Button* button, Object* window) {
    button->onClick.Subscribe(button, [window] {
        Services::Haptics().LightImpact();
        window->SetActive(false);
    });
}

/// The green price pill of an item, with its price label.
Image* PricePill(Object* row, Text** price) {
    Object* pill = PanelElement("Price", row, {1.0f, 0.5f}, kPriceSize, {-16.0f, 0.0f});
    Image* image = AddPanel(pill, PanelColors::kBuy, kPriceSize.y * 0.5f);
    *price = AddLabel(pill, "Price Label", {0.5f, 0.5f}, kPriceSize - glm::vec2(24.0f, 16.0f),
                      glm::vec2(0.0f), 36.0f);
    (*price)->bold = true;
    (*price)->shadow = true;
    return image;
}

/// `count` copies of a sprite piled in an icon box: `offsets` (canvas units) back to front.
void IconPile(Object* box, const Sprite* sprite, float size, std::span<const glm::vec2> offsets) {
    for (size_t i = 0; i < offsets.size(); ++i) {
        Object* piece =
            PanelElement(fmt::format("Icon {}", i), box, {0.5f, 0.5f}, glm::vec2(size), offsets[i]);
        Image* image = piece->AddComponent<Image>();
        image->sprite = sprite;
        image->preserveAspect = true;
        image->raycastTarget = false;
    }
}

Object* IconBox(Object* row) {
    Object* box = PanelElement("Icon", row, {0.0f, 0.5f}, glm::vec2(kIconBox), {14.0f, 0.0f});
    AddPanel(box, kIconWell, 22.0f)->raycastTarget = false;
    return box;
}

/// The coins of coin pack `pack` (0 is the free chest): the bigger the pack, the bigger the pile.
void CoinPackIcon(Object* box, int pack) {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (pack == 0) {
        const std::array<glm::vec2, 1> chest{glm::vec2(0.0f, 2.0f)};
        IconPile(box, atlas->Find(ShopWindow::kChestSprite), 92.0f, chest);
        return;
    }
    static const std::array<std::vector<glm::vec2>, 5> piles{{
        {{0.0f, 0.0f}},
        {{-13.0f, 9.0f}, {13.0f, -9.0f}},
        {{0.0f, 14.0f}, {-18.0f, -12.0f}, {18.0f, -12.0f}},
        {{-12.0f, 16.0f}, {14.0f, 14.0f}, {-20.0f, -14.0f}, {20.0f, -14.0f}},
        {{0.0f, 26.0f},
         {-13.0f, 5.0f},
         {13.0f, 5.0f},
         {-26.0f, -17.0f},
         {0.0f, -17.0f},
         {26.0f, -17.0f}},
    }};
    const std::vector<glm::vec2>& pile = piles[static_cast<size_t>(pack - 1)];
    IconPile(box, atlas->Find(SpriteAtlas::kGoldCoin), pack == 1 ? 76.0f : 52.0f, pile);
}

void KeyPackIcon(Object* box, int pack) {
    static const std::array<std::vector<glm::vec2>, 3> fans{{
        {{0.0f, 0.0f}},
        {{-12.0f, 6.0f}, {12.0f, -6.0f}},
        {{-20.0f, 10.0f}, {0.0f, 0.0f}, {20.0f, -10.0f}},
    }};
    IconPile(box, SpriteAtlas::Current()->Find(ShopWindow::kKeySprite), 70.0f,
             fans[static_cast<size_t>(pack)]);
}

/// A small ribbon over a row's top-right corner ("BEST VALUE").
void Badge(Object* row, const std::string& text) {
    Object* badge = PanelElement("Badge", row, {1.0f, 1.0f}, {168.0f, 34.0f}, {-30.0f, 14.0f});
    AddPanel(badge, kBadge, 17.0f)->raycastTarget = false;
    Text* label =
        AddLabel(badge, "Badge Label", {0.5f, 0.5f}, {156.0f, 28.0f}, glm::vec2(0.0f), 22.0f);
    label->text = text;
    label->bold = true;
}

struct RowTexts {
    Text* title = nullptr;
    Text* reward = nullptr;
};

/// One item row of the list: background, icon well, title and reward lines, price pill. The
/// row is the item (its name starts with the item's number) and its whole area is the button.
ShopItemUI* ItemRow(Object* list, const std::string& name, ShopUIType type, RowTexts& texts) {
    Object* row = Object::Create(name, list);
    RectTransform::Of(row)->sizeDelta = {0.0f, kRowHeight};
    AddPanel(row, PanelColors::kRow, 24.0f);
    texts.title = AddLabel(row, "Name", {0.0f, 0.5f}, {250.0f, 42.0f}, {134.0f, 22.0f}, 30.0f,
                           TextAlignment::Left);
    texts.title->bold = true;
    texts.reward = AddLabel(row, "Reward", {0.0f, 0.5f}, {250.0f, 40.0f}, {134.0f, -22.0f}, 32.0f,
                            TextAlignment::Left);
    texts.reward->color = kGold;

    // The button first, so that the item finds it when it wakes.
    Button* button = row->AddComponent<Button>();
    ShopItemUI* item = row->AddComponent<ShopItemUI>();
    item->uiType = type;
    item->backgroundImage = PricePill(row, &item->priceDisplay);
    button->targetGraphic = item->backgroundImage;
    return item;
}

Object* SectionHeader(Object* list, const std::string& text) {
    Object* header = Object::Create(text + " Header", list);
    RectTransform::Of(header)->sizeDelta = {0.0f, kSectionHeight};
    Text* label = AddLabel(header, "Label", {0.0f, 0.5f}, {400.0f, 44.0f}, {8.0f, -4.0f}, 34.0f,
                           TextAlignment::Left);
    label->text = text;
    label->bold = true;
    label->color = kGold;
    label->shadow = true;
    Object* rule = PanelElement("Rule", header, {0.0f, 0.0f}, {596.0f, 3.0f}, {8.0f, 4.0f});
    AddPanel(rule, glm::vec4(kGold.r, kGold.g, kGold.b, 0.35f), 1.5f)->raycastTarget = false;
    return header;
}

/// The free chest's pulse while it can be claimed.
std::shared_ptr<const AnimatorController> WiggleController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto built = std::make_shared<AnimatorController>("ShopItemWiggle");
        built->AddParameter("wiggle", AnimatorParameterType::Bool);
        built->AddState("Idle", 1.0f, true);
        built->AddState("Wiggle", 0.8f, true, [](float t) {
            AnimationPose pose;
            pose.scale = glm::vec3(0.045f * std::sin(t * 6.2831853f));
            return pose;
        });
        built->SetDefaultState("Idle");
        built->AddTransition("Idle", "Wiggle").When(AnimatorConditionMode::If, "wiggle");
        built->AddTransition("Wiggle", "Idle").When(AnimatorConditionMode::IfNot, "wiggle");
        return built;
    }();
    return controller;
}

void BuildList(Object* panel, ShopManager* manager) {
    Object* scroll = Object::Create("Store List", panel);
    RectTransform::Of(scroll)->SetStretch({22.0f, 22.0f}, {22.0f, 128.0f});
    Object* content = Object::Create("Store Items", scroll);
    RectTransform* contentRect = RectTransform::Of(content);
    LayoutGroup* layout = content->AddComponent<LayoutGroup>();
    layout->spacing = 12.0f;
    layout->padding = {0.0f, 0.0f, 4.0f, 16.0f};
    layout->fitContent = true;
    ScrollView* view = scroll->AddComponent<ScrollView>();
    view->SetContent(contentRect);

    RowTexts texts;
    SectionHeader(content, "Gold");
    static constexpr std::array<const char*, 6> kCoinNames{"Free Chest",    "Pouch of Gold",
                                                           "Sack of Gold",  "Chest of Gold",
                                                           "Vault of Gold", "Mountain of Gold"};
    for (int pack = 0; pack <= PurchaseManager::kCoinPackCount; ++pack) {
        const std::string id = fmt::format("{}{}", PurchaseManager::kCoinPackPrefix, pack);
        ShopItemUI* item =
            ItemRow(content, fmt::format("{} Coin Pack", pack), ShopUIType::CoinPack, texts);
        texts.title->text = pack == 0 ? kCoinNames[0] : ProductTitle(id, kCoinNames[pack]);
        CoinPackIcon(IconBox(item->gameObject()), pack);
        item->rewardDisplay = texts.reward;
        if (pack == 0) {
            item->normalColor = PanelColors::kFree;
            Animator* wiggle = item->backgroundImage->gameObject()->AddComponent<Animator>();
            wiggle->SetController(WiggleController());
            item->anim = wiggle;
        }
        if (pack == 3) Badge(item->gameObject(), "POPULAR");
        if (pack == PurchaseManager::kCoinPackCount) Badge(item->gameObject(), "BEST VALUE");
        manager->coinPackItems.push_back(item);
    }

    SectionHeader(content, "Keys");
    static constexpr std::array<const char*, 3> kKeyNames{"3 Keys", "6 Keys", "9 Keys"};
    for (int pack = 0; pack < PurchaseManager::kKeyPackCount; ++pack) {
        const std::string id = fmt::format("{}{}", PurchaseManager::kKeyPackPrefix, pack + 1);
        ShopItemUI* item =
            ItemRow(content, fmt::format("{} Key Pack", pack), ShopUIType::KeyPack, texts);
        texts.title->text = ProductTitle(id, kKeyNames[static_cast<size_t>(pack)]);
        KeyPackIcon(IconBox(item->gameObject()), pack);
        item->rewardDisplay = texts.reward;
        manager->keyPackItems.push_back(item);
    }

    SectionHeader(content, "Extras");
    ShopItemUI* noAds = ItemRow(content, "Remove Ads", ShopUIType::RemoveAds, texts);
    texts.title->text = ProductTitle(PurchaseManager::removeAdsProductId, "No Ads");
    texts.reward->text = "No banner, no breaks";
    texts.reward->color = kSoftText;
    texts.reward->fontSize = 26.0f;
    const std::array<glm::vec2, 1> centre{glm::vec2(0.0f)};
    IconPile(IconBox(noAds->gameObject()), SpriteAtlas::Current()->Find(ShopWindow::kNoAdsSprite),
             88.0f, centre);
    manager->removeAdItems.push_back(noAds);
}

Object* InitOverlay(Object* panel) {
    Object* overlay = Object::Create("Store Connecting", panel);
    RectTransform::Of(overlay)->SetStretch({22.0f, 22.0f}, {22.0f, 128.0f});
    AddPanel(overlay, glm::vec4(kPanelBottom.r, kPanelBottom.g, kPanelBottom.b, 0.94f), 24.0f);
    Text* label =
        AddLabel(overlay, "Label", {0.5f, 0.5f}, {520.0f, 120.0f}, glm::vec2(0.0f), 36.0f);
    label->text = "Connecting to the store…";
    label->color = kSoftText;
    return overlay;
}

Object* BuildRemoveAdsOffer(Object* canvas, ShopManager* manager) {
    Object* offer = Backdrop("Remove Ads Offer", canvas);
    Object* panel = PanelElement("Panel", offer, {0.5f, 0.5f}, {600.0f, 780.0f}, {0.0f, 20.0f});
    GradientPanel(panel, kPanelTop, kPanelBottom, 32.0f);
    Title(panel, "NO MORE ADS", {0.0f, -36.0f});
    CloseOnClick(CloseButton(panel), offer);

    Object* icon = PanelElement("Icon", panel, {0.5f, 1.0f}, {230.0f, 230.0f}, {0.0f, -136.0f});
    Image* image = icon->AddComponent<Image>();
    image->sprite = SpriteAtlas::Current()->Find(ShopWindow::kNoAdsSprite);
    image->preserveAspect = true;
    image->raycastTarget = false;

    Text* pitch = AddLabel(panel, "Pitch", {0.5f, 0.5f}, {520.0f, 170.0f}, {0.0f, -96.0f}, 32.0f);
    pitch->text = "Play without breaks:\nno banner, no interstitials,\nevery ad reward at once.";
    pitch->color = kSoftText;
    pitch->autoSize = false;

    // The buy button sits on the offer itself, so that buying hides the whole offer with it.
    Object* buy =
        PanelElement("Remove Ads Button", offer, {0.5f, 0.5f}, {380.0f, 104.0f}, {0.0f, -244.0f});
    GradientPanel(buy, {0.42f, 0.86f, 0.38f, 1.0f}, {0.18f, 0.58f, 0.2f, 1.0f}, 52.0f);
    buy->AddComponent<Button>();
    ShopItemUI* item = buy->AddComponent<ShopItemUI>();
    item->uiType = ShopUIType::RemoveAds;
    item->isPromo = true;
    item->priceDisplay =
        AddLabel(buy, "Price Label", {0.5f, 0.5f}, {340.0f, 80.0f}, glm::vec2(0.0f), 46.0f);
    item->priceDisplay->bold = true;
    item->priceDisplay->shadow = true;
    manager->removeAdItems.push_back(item);

    Text* laterLabel = nullptr;
    Button* later = AddButton(offer, "Maybe Later", {0.5f, 0.5f}, {260.0f, 56.0f}, {0.0f, -334.0f},
                              glm::vec4(0.0f), "Maybe later", &laterLabel);
    laterLabel->color = kSoftText;
    CloseOnClick(later, offer);
    offer->SetActive(false);
    return offer;
}

}  // namespace

void ShopWindow::AddSprites() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas == nullptr || atlas->Find(kNoAdsSprite) != nullptr) return;
    atlas->AddItemSprite(kChestSprite, ItemShape::Chest, SpriteArt::kWood, SpriteArt::kGold);
    atlas->AddItemSprite(kKeySprite, ItemShape::Key, SpriteArt::kGold);
    atlas->AddItemSprite(kNoAdsSprite, [](PixelCanvas& canvas) {
        const glm::vec4 ink{0.24f, 0.26f, 0.34f, 1.0f};
        const glm::vec4 red{0.9f, 0.18f, 0.2f, 1.0f};
        const auto disc = [](glm::vec2 q) { return Sdf::Circle(q, glm::vec2(0.0f), 0.84f); };
        canvas.Fill([&](glm::vec2 q) { return disc(q - glm::vec2(0.03f, -0.06f)); },
                    glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), 6.0f);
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
                const float bowl = Sdf::Intersect(
                    Sdf::Outline(Sdf::Circle(q, {0.14f, 0.01f}, 0.31f), 0.07f), 0.12f - q.x);
                return Sdf::Union(Sdf::Union(a, bar), Sdf::Union(stem, bowl));
            },
            ink);
        canvas.Fill(
            [](glm::vec2 q) {
                const float ring = Sdf::Outline(Sdf::Circle(q, glm::vec2(0.0f), 0.76f), 0.09f);
                const float slash =
                    Sdf::Intersect(Sdf::Capsule(q, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.085f),
                                   Sdf::Circle(q, glm::vec2(0.0f), 0.8f));
                return Sdf::Union(ring, slash);
            },
            red);
    });
}

ShopWindows ShopWindow::Build(Object* canvas) {
    AddSprites();
    ShopWindows built;
    built.manager = Object::Create("Shop Manager", canvas)->AddComponent<ShopManager>();

    Object* window = Backdrop("Store Window", canvas);
    Object* panel = PanelElement("Panel", window, {0.5f, 0.5f}, kShopPanelSize, {0.0f, -10.0f});
    GradientPanel(panel, kPanelTop, kPanelBottom, 32.0f);
    Title(panel, "SHOP", {0.0f, -26.0f}, 64.0f);
    Button* close = CloseButton(panel);
    close->onClick.Subscribe(close, [window] {
        if (GUIManager* gui = Singleton<GUIManager>::Get()) {
            gui->Hide(GuiWindow::Store);
            return;
        }
        Services::Haptics().LightImpact();
        window->SetActive(false);
    });
    BuildList(panel, built.manager);
    built.manager->shopInitOverlay = InitOverlay(panel);
    window->SetActive(false);
    built.storeWindow = window;
    built.removeAdsOffer = BuildRemoveAdsOffer(canvas, built.manager);
    return built;
}

RewardedInterWindow* ShopWindow::BuildRewardedInterWindow(Object* canvas) {
    Object* window = Backdrop("Coin Rain Offer", canvas);
    RewardedInterWindow* offer = window->AddComponent<RewardedInterWindow>();
    Object* panel = PanelElement("Panel", window, {0.5f, 0.5f}, {600.0f, 660.0f}, {0.0f, 20.0f});
    GradientPanel(panel, kPanelTop, kPanelBottom, 32.0f);
    Title(panel, "COIN RAIN!", {0.0f, -36.0f});

    Object* rain = PanelElement("Rain", panel, {0.5f, 1.0f}, {420.0f, 200.0f}, {0.0f, -120.0f});
    static const std::array<glm::vec2, 7> drops{
        glm::vec2(-150.0f, 60.0f), glm::vec2(-60.0f, 80.0f),   glm::vec2(40.0f, 50.0f),
        glm::vec2(140.0f, 72.0f),  glm::vec2(-110.0f, -30.0f), glm::vec2(0.0f, -50.0f),
        glm::vec2(110.0f, -24.0f)};
    IconPile(rain, SpriteAtlas::Current()->Find(SpriteAtlas::kGoldCoin), 74.0f, drops);

    offer->rewardDisplay =
        AddLabel(panel, "Reward", {0.5f, 0.5f}, {520.0f, 90.0f}, {0.0f, -40.0f}, 68.0f);
    offer->rewardDisplay->bold = true;
    offer->rewardDisplay->color = kGold;
    offer->rewardDisplay->outlineWidth = 3.0f;
    offer->rewardDisplay->outlineColor = kOutline;

    Text* pitch = AddLabel(panel, "Pitch", {0.5f, 0.5f}, {520.0f, 100.0f}, {0.0f, -140.0f}, 30.0f);
    pitch->text = "After a short ad, a rain of coins\npours onto the table.";
    pitch->color = kSoftText;
    pitch->autoSize = false;

    Text* label = nullptr;
    Button* go = AddButton(panel, "Continue", {0.5f, 0.0f}, {320.0f, 96.0f}, {0.0f, 48.0f},
                           PanelColors::kBuy, "GREAT!", &label);
    go->gameObject()->GetComponent<Image>()->cornerRadius = 48.0f;
    label->bold = true;
    label->shadow = true;
    go->onClick.Subscribe(go, [offer] {
        Services::Haptics().LightImpact();
        offer->HideWindow();
    });
    window->SetActive(false);
    return offer;
}
