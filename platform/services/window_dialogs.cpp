// [SECTION] Answers and countdown
// [SECTION] Drawing helpers
// [SECTION] Banner
// [SECTION] Purchase confirmation
// [SECTION] Rating
// [SECTION] Full-screen ad
#include "platform/services/window_dialogs.h"

#include "platform/render/render_system.h"
#include "platform/render/screen.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

//-----------------------------------------------------------------------------
// [SECTION] Answers and countdown
//-----------------------------------------------------------------------------

WindowDialogs::WindowDialogs() {
    // The callback holds this object's address, so the handle is kept for the destructor to remove
    // it before the object is gone.
    overlay = RenderSystem::AddOverlayDraw([this] { Draw(); });
}

WindowDialogs::~WindowDialogs() {
    RenderSystem::RemoveOverlayDraw(overlay);
}

void WindowDialogs::ShowAd(const std::string& networkName, bool rewarded, double seconds,
                           std::function<void(bool completed)> onClosed) {
    // An ad still open is closed as not completed, so its caller gets an answer before the new ad
    // takes over. The exchange empties onClosed before the call, so the old callback cannot run
    // twice.
    if (ad.onClosed) std::exchange(ad.onClosed, nullptr)(false);
    // The length goes in twice: once as the total, for the ring and the progress bar, and once as
    // the seconds left, which Tick counts down.
    ad = Ad{networkName, rewarded, seconds, seconds, 0.0, std::move(onClosed)};
}

void WindowDialogs::ConfirmPurchase(const std::string& productTitle, const std::string& priceText,
                                    std::function<void(bool confirmed)> onAnswer) {
    // A question still waiting is answered with false, as if it had been cancelled, before the new
    // one replaces it.
    if (purchase.onAnswer) std::exchange(purchase.onAnswer, nullptr)(false);
    purchase = Purchase{productTitle, priceText, std::move(onAnswer)};
}

void WindowDialogs::AskRating(std::function<void(int stars)> onAnswer) {
    // A rating request still waiting gets 0, the same answer as "Not now".
    if (rating.onAnswer) std::exchange(rating.onAnswer, nullptr)(0);
    rating.onAnswer = std::move(onAnswer);
}

void WindowDialogs::ShowBanner(BannerPosition position, glm::vec4 background) {
    banner = Banner{true, position, background};
}

// An open ad has two phases: first secondsLeft runs down, then linger runs up to kAdLingerSeconds
// and the ad closes by itself. The player can close it sooner in either phase.
void WindowDialogs::Tick(double realSeconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!ad.onClosed || !(realSeconds > 0.0)) return;
    if (ad.secondsLeft > 0.0) {
        // The value may end below zero and the surplus is not carried into the linger time. With
        // 0.1 left, a step of 0.25 gives -0.15, and lingering starts with the next tick.
        ad.secondsLeft -= realSeconds;
    } else {
        ad.linger += realSeconds;
        if (ad.linger >= kAdLingerSeconds) CloseAd();
    }
}

void WindowDialogs::CloseAd() {
    if (!ad.onClosed) return;
    // Closing with 3 seconds left reports false; once the countdown has reached zero, both the
    // player's click and the automatic close report true.
    const bool completed = ad.secondsLeft <= 0.0;
    // The callback is taken out before it runs, so a second CloseAd from inside it finds nothing
    // to close.
    std::exchange(ad.onClosed, nullptr)(completed);
}

void WindowDialogs::AnswerPurchase(bool confirmed) {
    // Does nothing when no question is waiting, so each question gets a single answer.
    if (purchase.onAnswer) std::exchange(purchase.onAnswer, nullptr)(confirmed);
}

void WindowDialogs::AnswerRating(int stars) {
    // The caller gets 0 to 5, where 0 means no rating was given.
    if (rating.onAnswer) std::exchange(rating.onAnswer, nullptr)(std::clamp(stars, 0, 5));
}

// Tells whether a point in screen pixels belongs to this layer. An open dialog claims the whole
// screen, not just its panel; a banner alone claims only its strip.
bool WindowDialogs::Covers(glm::vec2 screenPoint) const {
    if (AdShowing() || PurchaseShowing() || RatingShowing()) return true;
    if (!banner.shown) return false;
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // The strip grows with the 720x1280 reference layout: on a 1080x1920 screen the factor is
    // min(1.5, 1.5), so the strip is 1.5 times kBannerHeight.
    const float strip = kBannerHeight * std::min(width / 720.0f, height / 1280.0f);
    return banner.position == BannerPosition::TopCenter ? screenPoint.y <= strip
                                                        : screenPoint.y >= height - strip;
}

// Only presses are swallowed. Releases and movements return false, so a press that began before a
// dialog opened can still end normally.
bool WindowDialogs::Swallows(const SDL_Event& event) const {
    if (event.type == SDL_FINGERDOWN) {
        // SDL gives finger positions as fractions of the window, so 0.5 on a 1080-pixel-wide
        // screen becomes 540.
        return Covers({event.tfinger.x * static_cast<float>(Screen::width()),
                       event.tfinger.y * static_cast<float>(Screen::height())});
    }
    if (event.type != SDL_MOUSEBUTTONDOWN) return false;
    // Window coordinates to screen pixels (they differ on high-density displays).
    int width = 0;
    // Both sizes stay 0 when the window is not found, and the factors below then fall back to 1.
    int height = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(event.button.windowID)) {
        SDL_GetWindowSize(window, &width, &height);
    }
    // A window 800 units wide on a 1600-pixel screen gives a factor of 2, so a press at x = 100 is
    // tested at pixel 200.
    const float sx = width > 0 ? static_cast<float>(Screen::width()) / width : 1.0f;
    const float sy = height > 0 ? static_cast<float>(Screen::height()) / height : 1.0f;
    return Covers(
        {static_cast<float>(event.button.x) * sx, static_cast<float>(event.button.y) * sy});
}

void WindowDialogs::Draw() {
    // This clock drives the animations only. The ad's countdown runs on the seconds given to Tick.
    clock += ImGui::GetIO().DeltaTime;
    if (banner.shown) DrawBanner();
    // One dialog at a time, the ad over the others.
    if (AdShowing()) {
        // A purchase or rating asked for during an ad keeps its callback and appears once the ad
        // has closed.
        DrawAd();
    } else if (PurchaseShowing()) {
        DrawPurchase();
    } else if (RatingShowing()) {
        DrawRating();
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Drawing helpers
//-----------------------------------------------------------------------------

namespace {

constexpr const char* kCross = "\xE2\x9C\x95";  // U+2715

/// 0xRRGGBB with an alpha of 0 … 1.
ImU32 Rgb(uint32_t hex, float alpha = 1.0f) {
    // Adding 0.5 rounds to the nearest step instead of cutting off: an alpha of 0.5 gives 127.5 +
    // 0.5 = 128. The clamp keeps the result within a byte.
    return IM_COL32((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF,
                    static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f));
}

ImVec2 Offset(ImVec2 p, float dx, float dy) {
    return ImVec2(p.x + dx, p.y + dy);
}

/// The display's size and the scale of the 720x1280 reference layout on it.
struct Layout {
    ImVec2 size;
    // Pixels per reference unit; sizes in the drawing code are written in reference units and
    // multiplied by it.
    float scale;
    ImVec2 center;
};

Layout CurrentLayout() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The smaller ratio makes the layout fit both ways: 1440x1280 gives min(2, 1) = 1, so a
    // 600-unit panel is 600 pixels wide. The floor of 0.25 keeps sizes above zero in a tiny or
    // minimised window.
    const float scale = std::max(0.25f, std::min(size.x / 720.0f, size.y / 1280.0f));
    return {size, scale, ImVec2(size.x * 0.5f, size.y * 0.5f)};
}

ImFont* FontAt(float size, bool bold) {
    ImFont* font = RenderSystem::Font(size, bold);
    // ImGui's current font stands in when the render system has none at this size. Callers pass
    // the size separately as well, so the text is still drawn at the size asked for.
    return font != nullptr ? font : ImGui::GetFont();
}

ImVec2 TextSize(float size, bool bold, const std::string& text, float wrap = 0.0f) {
    // The huge maximum width means the text is not cut off; a wrap of 0 means no wrapping.
    return FontAt(size, bold)->CalcTextSizeA(size, 1e9f, wrap, text.c_str());
}

/// Text centred on `center`; wrapped to `wrap` pixels when given.
void CenteredText(ImDrawList* list, float size, bool bold, ImVec2 center, ImU32 color,
                  const std::string& text, float wrap = 0.0f) {
    ImFont* font = FontAt(size, bold);
    if (wrap <= 0.0f) {
        const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
        list->AddText(font, size, ImVec2(center.x - extent.x * 0.5f, center.y - extent.y * 0.5f),
                      color, text.c_str());
        return;
    }
    // Wrapped: each line centred on its own.
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, wrap, text.c_str());
    float y = center.y - extent.y * 0.5f;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    while (begin < end) {
        // ImGui wants a scale here rather than a size: drawing at 28 with a font built at 56
        // passes 0.5.
        const char* lineEnd = font->CalcWordWrapPositionA(size / font->FontSize, begin, end, wrap);
        // Forces progress when not even one character fits the width; otherwise the loop would not
        // end.
        if (lineEnd == begin) ++lineEnd;
        const ImVec2 line = font->CalcTextSizeA(size, 1e9f, 0.0f, begin, lineEnd);
        list->AddText(font, size, ImVec2(center.x - line.x * 0.5f, y), color, begin, lineEnd);
        y += size * 1.2f;
        begin = lineEnd;
        // Skips the blanks at the break, which would otherwise count towards the next line's width
        // and push it off centre.
        while (begin < end && *begin == ' ')
            ++begin;
    }
}

/// A full-screen (or strip) layer of the overlay: an ImGui window with no frame of its own.
void BeginLayer(const char* name, ImVec2 position, ImVec2 size, bool takesInput) {
    // Position and size apply to the next Begin, so they must be set before it. The caller has to
    // finish each layer with ImGui::End().
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    // Padding, border and rounding are set to zero so that the layer's drawing area is exactly the
    // rectangle asked for.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoNav;
    // Without inputs, ImGui lets the mouse pass through to whatever lies beneath the layer.
    if (!takesInput) flags |= ImGuiWindowFlags_NoInputs;
    ImGui::Begin(name, nullptr, flags);
    // The count must match the three pushes above. Popping right after Begin keeps the changed
    // style away from other windows.
    ImGui::PopStyleVar(3);
}

/// An invisible hit area at a screen rectangle; reports hover, hold and click.
struct Hit {
    bool hovered = false;
    bool held = false;
    // True for the one frame in which the button is released over the area it was pressed on.
    bool clicked = false;
};

Hit HitArea(const char* id, ImVec2 min, ImVec2 size) {
    ImGui::SetCursorScreenPos(min);
    Hit hit;
    // The two queries below refer to the last item submitted, so no other item may come between
    // them and this button. The id must be unique within its layer.
    hit.clicked = ImGui::InvisibleButton(id, size);
    hit.hovered = ImGui::IsItemHovered();
    hit.held = ImGui::IsItemActive();
    return hit;
}

/// A rounded button with a darker lip under it that it sinks into while held.
bool PillButton(ImDrawList* list, const char* id, ImVec2 min, ImVec2 size, uint32_t fill,
                uint32_t lip, uint32_t textColor, const std::string& label, float fontSize,
                float scale) {
    // The hit area stays at the resting position, so the button does not slip from under the
    // pointer as it sinks.
    const Hit hit = HitArea(id, min, size);
    const float radius = size.y * 0.5f;
    const float depth = 6.0f * scale;
    // At scale 1 the lip shows 6 pixels below the face; while held the face drops 3.6, leaving
    // 2.4.
    const float sink = hit.held ? depth * 0.6f : 0.0f;
    list->AddRectFilled(Offset(min, 0.0f, depth), Offset(min, size.x, size.y + depth), Rgb(lip),
                        radius);
    // The face, highlight and label are all placed from this point, so they sink together.
    const ImVec2 top = Offset(min, 0.0f, sink);
    list->AddRectFilled(top, Offset(top, size.x, size.y), Rgb(fill, hit.hovered ? 0.88f : 1.0f),
                        radius);
    // A soft highlight on the upper half.
    list->AddRectFilled(Offset(top, radius * 0.5f, size.y * 0.12f),
                        Offset(top, size.x - radius * 0.5f, size.y * 0.45f),
                        IM_COL32(255, 255, 255, 38), size.y * 0.2f);
    CenteredText(list, fontSize, true, Offset(top, size.x * 0.5f, size.y * 0.5f), Rgb(textColor),
                 label);
    return hit.clicked;
}

/// A dimmed screen and a white rounded panel with a drop shadow; returns the panel's corner.
ImVec2 ModalPanel(ImDrawList* list, const Layout& layout, ImVec2 panelSize) {
    // Drawn first, so the shadow and the panel lie on top of the dimmed screen.
    list->AddRectFilled(ImVec2(0.0f, 0.0f), layout.size, IM_COL32(12, 8, 28, 150));
    const ImVec2 min(layout.center.x - panelSize.x * 0.5f, layout.center.y - panelSize.y * 0.5f);
    const float radius = 36.0f * layout.scale;
    // Three faint layers, the widest first, reach 18, 12 and 6 pixels beyond the panel at scale 1.
    // They overlap near the panel, which makes the shadow darkest there and softer outwards. The
    // radius grows by the same amount to keep the corners parallel.
    for (int i = 3; i >= 1; --i) {
        const float grow = 6.0f * layout.scale * static_cast<float>(i);
        list->AddRectFilled(
            Offset(min, -grow, -grow + 10.0f * layout.scale),
            Offset(min, panelSize.x + grow, panelSize.y + grow + 10.0f * layout.scale),
            IM_COL32(0, 0, 0, 22), radius + grow);
    }
    list->AddRectFilled(min, Offset(min, panelSize.x, panelSize.y), Rgb(0xFFFBF4), radius);
    return min;
}

/// A five-pointed star's outline point `i` (0 … 9, alternating outer and inner).
ImVec2 StarPoint(ImVec2 center, float radius, int i) {
    // Starts straight up at -90 degrees, as y grows downwards, and advances 36 degrees per point:
    // even points are the tips, odd ones the notches between them.
    const float angle = -1.5707963f + static_cast<float>(i) * 0.6283185f;
    const float r = (i % 2 == 0) ? radius : radius * 0.42f;
    return ImVec2(center.x + std::cos(angle) * r, center.y + std::sin(angle) * r);
}

void DrawStar(ImDrawList* list, ImVec2 center, float radius, ImU32 fill, ImU32 edge) {
    for (int i = 0; i < 10; ++i) {
        // A star is not convex, so it is filled as ten triangles around its centre. The modulo
        // joins the last point back to the first.
        list->AddTriangleFilled(center, StarPoint(center, radius, i),
                                StarPoint(center, radius, (i + 1) % 10), fill);
    }
    for (int i = 0; i < 10; ++i)
        list->PathLineTo(StarPoint(center, radius, i));
    // Never thinner than one pixel, so the outline stays visible on small stars.
    list->PathStroke(edge, ImDrawFlags_Closed, std::max(1.0f, radius * 0.06f));
}

/// A gold coin emblem: rim, face, inner ring and a star.
void DrawCoin(ImDrawList* list, ImVec2 center, float radius) {
    // The parts are laid down from back to front, with the dark rim shifted slightly down to give
    // the coin thickness. All sizes follow the radius, so the coin can be drawn at any size.
    list->AddCircleFilled(Offset(center, 0.0f, radius * 0.08f), radius, Rgb(0x9A5B00), 64);
    list->AddCircleFilled(center, radius, Rgb(0xF2B531), 64);
    list->AddCircleFilled(center, radius * 0.82f, Rgb(0xFFD45C), 64);
    list->AddCircle(center, radius * 0.7f, Rgb(0xE09A1C), 64, radius * 0.05f);
    DrawStar(list, center, radius * 0.5f, Rgb(0xFFF2B8), Rgb(0xE09A1C));
    list->AddCircleFilled(Offset(center, -radius * 0.42f, -radius * 0.45f), radius * 0.12f,
                          IM_COL32(255, 255, 255, 150), 24);
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Banner
//-----------------------------------------------------------------------------

void WindowDialogs::DrawBanner() {
    const Layout layout = CurrentLayout();
    const float height = kBannerHeight * layout.scale;
    const float y = banner.position == BannerPosition::TopCenter ? 0.0f : layout.size.y - height;
    // The banner takes no ImGui input, as there is nothing on it to click. Presses on its strip
    // are kept from the game through Covers.
    BeginLayer("##quibbet-banner", ImVec2(0.0f, y), ImVec2(layout.size.x, height), false);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Only the colour is used; the alpha is replaced by 1 below, so the strip is drawn opaque.
    const glm::vec4 c = banner.background;
    list->AddRectFilled(ImVec2(0.0f, y), ImVec2(layout.size.x, y + height),
                        ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, 1.0f)));
    const float s = layout.scale;
    // 18 is half the badge's height of 36, which centres it vertically in the strip.
    const ImVec2 badge(20.0f * s, y + height * 0.5f - 18.0f * s);
    list->AddRectFilled(badge, Offset(badge, 56.0f * s, 36.0f * s), Rgb(0xFFC83D), 8.0f * s);
    CenteredText(list, 22.0f * s, true, Offset(badge, 28.0f * s, 18.0f * s), Rgb(0x2B1B5E), "AD");
    CenteredText(list, 30.0f * s, true, ImVec2(layout.center.x, y + height * 0.5f),
                 IM_COL32(255, 255, 255, 235), "Advertisement");
    ImGui::End();
}

//-----------------------------------------------------------------------------
// [SECTION] Purchase confirmation
//-----------------------------------------------------------------------------

void WindowDialogs::DrawPurchase() {
    const Layout layout = CurrentLayout();
    const float s = layout.scale;
    // The layer fills the screen, not just the panel, so that it also takes the clicks beside the
    // panel.
    BeginLayer("##quibbet-purchase", ImVec2(0.0f, 0.0f), layout.size, true);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 panel(600.0f * s, 560.0f * s);
    const ImVec2 min = ModalPanel(list, layout, panel);
    const float cx = min.x + panel.x * 0.5f;

    // The header band, gold, rounded on top.
    const float band = 108.0f * s;
    list->AddRectFilled(min, Offset(min, panel.x, band), Rgb(0xF4A623), 36.0f * s,
                        ImDrawFlags_RoundCornersTop);
    list->AddRectFilled(Offset(min, 0.0f, band - 6.0f * s), Offset(min, panel.x, band),
                        Rgb(0xDB8A0E));
    CenteredText(list, 40.0f * s, true, ImVec2(cx, min.y + band * 0.5f), Rgb(0xFFFFFF),
                 "Confirm purchase");

    CenteredText(list, 48.0f * s, true, ImVec2(cx, min.y + 196.0f * s), Rgb(0x2B2540),
                 purchase.title, panel.x - 64.0f * s);
    CenteredText(list, 26.0f * s, false, ImVec2(cx, min.y + 258.0f * s), Rgb(0x8A8398),
                 "Buy this item?");

    // The price on a pale gold pill.
    const ImVec2 priceSize = TextSize(54.0f * s, true, purchase.price);
    // At least 220 units wide, growing with the text: at scale 1 a price 100 pixels wide keeps
    // 220, while one of 200 gives 280.
    const float pillWidth = std::max(220.0f * s, priceSize.x + 80.0f * s);
    const ImVec2 pill(cx - pillWidth * 0.5f, min.y + 296.0f * s);
    list->AddRectFilled(pill, Offset(pill, pillWidth, 88.0f * s), Rgb(0xFFF0C2), 44.0f * s);
    list->AddRect(pill, Offset(pill, pillWidth, 88.0f * s), Rgb(0xF4C15A), 44.0f * s, 0, 3.0f * s);
    CenteredText(list, 54.0f * s, true, Offset(pill, pillWidth * 0.5f, 44.0f * s), Rgb(0xB06400),
                 purchase.price);

    const float gap = 28.0f * s;
    // Two buttons and three equal gaps fill the panel: (600 - 3 * 28) / 2 = 258 units each, and 2
    // * 258 + 84 = 600.
    const ImVec2 buttonSize((panel.x - 3.0f * gap) * 0.5f, 88.0f * s);
    // Measured from the panel's bottom edge: 560 - 88 - 44 puts the buttons 428 units below its
    // top.
    const float buttonY = min.y + panel.y - buttonSize.y - 44.0f * s;
    const bool cancel = PillButton(list, "##cancel", ImVec2(min.x + gap, buttonY), buttonSize,
                                   0xE6E2EC, 0xBDB6C8, 0x4A4458, "Cancel", 36.0f * s, s);
    const bool buy = PillButton(list, "##buy", ImVec2(min.x + 2.0f * gap + buttonSize.x, buttonY),
                                buttonSize, 0x36B368, 0x218A4B, 0xFFFFFF, "Buy", 36.0f * s, s);
    // The layer is ended before the answer is delivered, so the callback does not run in the
    // middle of an open ImGui window. In most frames neither button was clicked and the dialog
    // simply stays.
    ImGui::End();
    if (buy) {
        AnswerPurchase(true);
    } else if (cancel) {
        AnswerPurchase(false);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Rating
//-----------------------------------------------------------------------------

void WindowDialogs::DrawRating() {
    const Layout layout = CurrentLayout();
    const float s = layout.scale;
    BeginLayer("##quibbet-rating", ImVec2(0.0f, 0.0f), layout.size, true);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 panel(620.0f * s, 480.0f * s);
    const ImVec2 min = ModalPanel(list, layout, panel);
    const float cx = min.x + panel.x * 0.5f;

    // Centred on the panel's top edge, so half of the coin stands out above it. It must follow
    // ModalPanel, which would otherwise paint over its lower half.
    DrawCoin(list, ImVec2(cx, min.y), 58.0f * s);
    CenteredText(list, 44.0f * s, true, ImVec2(cx, min.y + 120.0f * s), Rgb(0x2B2540),
                 "Enjoying Quibbet?");
    CenteredText(list, 28.0f * s, false, ImVec2(cx, min.y + 178.0f * s), Rgb(0x8A8398),
                 "Tap a star to rate the game");

    // Stars: hit areas first, so that hovering one lights up those before it.
    const float cell = 104.0f * s;
    // Five cells of 104 units make 520, so the row starts 260 units left of the centre.
    const float rowX = cx - cell * 2.5f;
    const float rowY = min.y + 220.0f * s;
    // Found anew each frame: lit is the number of the hovered star, chosen that of the clicked
    // one, and 0 means none.
    int lit = 0;
    int chosen = 0;
    for (int i = 0; i < 5; ++i) {
        // The number gives each star an id of its own; with a shared id ImGui could not tell the
        // five areas apart.
        const std::string id = "##star" + std::to_string(i + 1);
        const Hit hit = HitArea(id.c_str(), ImVec2(rowX + cell * static_cast<float>(i), rowY),
                                ImVec2(cell, cell));
        if (hit.hovered) lit = i + 1;
        if (hit.clicked) chosen = i + 1;
    }
    for (int i = 0; i < 5; ++i) {
        const ImVec2 center(rowX + cell * (static_cast<float>(i) + 0.5f), rowY + cell * 0.5f);
        // Hovering the third star sets lit to 3, so the stars at 0, 1 and 2 light up and grow a
        // little.
        const bool on = i < lit;
        const float radius = cell * (on ? 0.46f : 0.42f);
        // The star's shadow, 4 units lower and drawn first; its outline is fully transparent.
        DrawStar(list, Offset(center, 0.0f, 4.0f * s), radius, IM_COL32(0, 0, 0, 28),
                 IM_COL32(0, 0, 0, 0));
        DrawStar(list, center, radius, on ? Rgb(0xFFC531) : Rgb(0xE4E0EA),
                 on ? Rgb(0xE49A12) : Rgb(0xCFC9D8));
    }

    const ImVec2 laterSize(260.0f * s, 64.0f * s);
    const ImVec2 later(cx - laterSize.x * 0.5f, min.y + panel.y - laterSize.y - 48.0f * s);
    const Hit notNow = HitArea("##notnow", later, laterSize);
    if (notNow.hovered) {
        list->AddRectFilled(later, Offset(later, laterSize.x, laterSize.y), Rgb(0xF0ECF4),
                            laterSize.y * 0.5f);
    }
    CenteredText(list, 32.0f * s, true, Offset(later, laterSize.x * 0.5f, laterSize.y * 0.5f),
                 Rgb(notNow.hovered ? 0x4A4458 : 0x8A8398), "Not now");
    ImGui::End();
    // Runs after the layer has ended, as in DrawPurchase. A star sends 1 to 5 and "Not now" sends
    // 0; with neither, the dialog stays open.
    if (chosen > 0) {
        AnswerRating(chosen);
    } else if (notNow.clicked) {
        AnswerRating(0);
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Full-screen ad
//-----------------------------------------------------------------------------

void WindowDialogs::DrawAd() {
    const Layout layout = CurrentLayout();
    const float s = layout.scale;
    const float w = layout.size.x;
    const float h = layout.size.y;
    // Taken once, so the ring, close control and hint agree within the frame. Tick makes the
    // change; drawing does not count time.
    const bool over = ad.secondsLeft <= 0.0;
    BeginLayer("##quibbet-ad", ImVec2(0.0f, 0.0f), layout.size, true);
    ImDrawList* list = ImGui::GetWindowDrawList();

    // Backdrop: a deep gradient with slow, soft discs.
    list->AddRectFilledMultiColor(ImVec2(0.0f, 0.0f), layout.size, Rgb(0x33206E), Rgb(0x33206E),
                                  Rgb(0x0B3E6B), Rgb(0x0B3E6B));
    const float t = static_cast<float>(clock);
    // Centres are spread by fractions of the screen, from 0.15 to 0.87 of the width and in three
    // heights. The disc's index shifts the sine and cosine, so the five drift out of step.
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        const ImVec2 c(w * (0.15f + 0.18f * fi) + std::sin(t * 0.4f + fi) * 30.0f * s,
                       h * (0.25f + 0.12f * static_cast<float>(i % 3)) +
                           std::cos(t * 0.3f + fi * 1.7f) * 40.0f * s);
        list->AddCircleFilled(c, (120.0f + 40.0f * fi) * s, IM_COL32(255, 255, 255, 10), 64);
    }

    // Top bar: the network's badge on the left, the countdown ring and the close control on
    // the right.
    const float bar = 40.0f * s + 32.0f * s;
    const std::string network = ad.network.empty() ? "Ad network" : ad.network;
    const ImVec2 nameSize = TextSize(28.0f * s, true, network);
    const ImVec2 pill(24.0f * s, bar - 32.0f * s);
    const float pillHeight = 64.0f * s;
    // 96 units on the left hold the badge (12 + 68) and a gap of 16; 28 more follow the name. The
    // pill thus widens with the network's name.
    const float pillWidth = 96.0f * s + nameSize.x + 28.0f * s;
    list->AddRectFilled(pill, Offset(pill, pillWidth, pillHeight), IM_COL32(0, 0, 0, 90),
                        pillHeight * 0.5f);
    const ImVec2 badge = Offset(pill, 12.0f * s, 12.0f * s);
    list->AddRectFilled(badge, Offset(badge, 68.0f * s, 40.0f * s), Rgb(0xFFC83D), 20.0f * s);
    CenteredText(list, 24.0f * s, true, Offset(badge, 34.0f * s, 20.0f * s), Rgb(0x2B1B5E), "AD");
    CenteredText(list, 28.0f * s, true,
                 Offset(pill, 96.0f * s + nameSize.x * 0.5f, pillHeight * 0.5f),
                 IM_COL32(255, 255, 255, 240), network);

    const float closeRadius = 32.0f * s;
    const ImVec2 closeCenter(w - 24.0f * s - closeRadius, pill.y + pillHeight * 0.5f);
    // The clickable square is 8 units larger than the circle on each side, 80 against 64, which
    // makes it easier to tap. It works during the countdown too, and CloseAd then reports the ad
    // as not completed.
    const Hit close =
        HitArea("##close", Offset(closeCenter, -closeRadius - 8.0f * s, -closeRadius - 8.0f * s),
                ImVec2(2.0f * closeRadius + 16.0f * s, 2.0f * closeRadius + 16.0f * s));
    // Swings between 0 and 1 once the ad is over, making the close control grow by up to 4 units
    // to draw the eye.
    const float pulse = over ? 0.5f + 0.5f * std::sin(t * 6.0f) : 0.0f;
    list->AddCircleFilled(
        closeCenter, closeRadius + pulse * 4.0f * s,
        over ? Rgb(0xFFFFFF, 0.95f) : IM_COL32(0, 0, 0, close.hovered ? 150 : 100), 48);
    CenteredText(list, 34.0f * s, true, closeCenter,
                 over ? Rgb(0x33206E) : IM_COL32(255, 255, 255, close.hovered ? 255 : 200), kCross);

    // The ring is shown only while time is left; after that the close control stands alone.
    if (!over) {
        // The countdown: seconds left inside a ring that empties.
        const float ringRadius = 32.0f * s;
        const ImVec2 ring(closeCenter.x - closeRadius - 28.0f * s - ringRadius, closeCenter.y);
        // The check avoids dividing by zero for an ad with no length.
        const double fraction = ad.seconds > 0.0 ? ad.secondsLeft / ad.seconds : 0.0;
        list->AddCircleFilled(ring, ringRadius, IM_COL32(0, 0, 0, 100), 48);
        list->AddCircle(ring, ringRadius - 3.0f * s, IM_COL32(255, 255, 255, 50), 48, 5.0f * s);
        const float start = -1.5707963f;
        // Starts at the top and runs clockwise, as y grows downwards. With 5 of 15 seconds left
        // the arc covers a third of the circle, 120 degrees, and its end moves back to the top as
        // time runs out.
        list->PathArcTo(ring, ringRadius - 3.0f * s, start,
                        start + 6.2831853f * static_cast<float>(fraction), 48);
        list->PathStroke(Rgb(0xFFC83D), 0, 5.0f * s);
        // Rounded up, so 4.2 shows 5 and the last fraction of a second still shows 1, not 0.
        CenteredText(list, 30.0f * s, true, ring, Rgb(0xFFFFFF),
                     std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))));
    }

    // The creative: a card with the coin emblem.
    const ImVec2 card(48.0f * s, h * 0.2f);
    // The card takes 52% of the height starting at 20%, which leaves the lowest 28% for the
    // progress bar and the hint.
    const ImVec2 cardSize(w - 96.0f * s, h * 0.52f);
    list->AddRectFilled(Offset(card, 0.0f, 12.0f * s),
                        Offset(card, cardSize.x, cardSize.y + 12.0f * s), IM_COL32(0, 0, 0, 60),
                        40.0f * s);
    list->AddRectFilled(card, Offset(card, cardSize.x, cardSize.y), Rgb(0xFFF6E0), 40.0f * s);
    list->AddRectFilled(card, Offset(card, cardSize.x, cardSize.y * 0.55f), Rgb(0xFFD873),
                        40.0f * s, ImDrawFlags_RoundCornersTop);
    const ImVec2 emblem(card.x + cardSize.x * 0.5f, card.y + cardSize.y * 0.3f);
    // Twelve rays, 30 degrees apart, turn slowly around the coin at a quarter radian per second.
    // Their bases lie 110 units out and their tips 160, so they stay clear of the coin, which
    // reaches 103 at most.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5235988f + t * 0.25f;
        const float r0 = 110.0f * s;
        const float r1 = 160.0f * s;
        list->AddTriangleFilled(
            ImVec2(emblem.x + std::cos(a - 0.09f) * r0, emblem.y + std::sin(a - 0.09f) * r0),
            ImVec2(emblem.x + std::cos(a) * r1, emblem.y + std::sin(a) * r1),
            ImVec2(emblem.x + std::cos(a + 0.09f) * r0, emblem.y + std::sin(a + 0.09f) * r0),
            IM_COL32(255, 255, 255, 110));
    }
    // The radius swings by 3%, between 97 and 103 units, as a gentle pulse.
    DrawCoin(list, emblem, 100.0f * s * (1.0f + 0.03f * std::sin(t * 3.0f)));
    const float textX = card.x + cardSize.x * 0.5f;
    CenteredText(list, 48.0f * s, true, ImVec2(textX, card.y + cardSize.y * 0.66f), Rgb(0x2B2540),
                 ad.rewarded ? "Rewarded video" : "Advertisement");
    const std::string pitch =
        ad.rewarded ? "Watch to the end to earn your reward" : "The game goes on right after this";
    CenteredText(list, 28.0f * s, false, ImVec2(textX, card.y + cardSize.y * 0.8f), Rgb(0x6B6280),
                 pitch, cardSize.x - 80.0f * s);

    // Progress along the bottom and what closing does now.
    const ImVec2 track(48.0f * s, h - 150.0f * s);
    const float trackWidth = w - 96.0f * s;
    const float trackHeight = 14.0f * s;
    // With 6 of 15 seconds left this gives 0.6. The max is needed because Tick can leave
    // secondsLeft below zero, which would push the bar past its track; an ad with no length counts
    // as done.
    const double done = ad.seconds > 0.0 ? 1.0 - std::max(0.0, ad.secondsLeft) / ad.seconds : 1.0;
    list->AddRectFilled(track, Offset(track, trackWidth, trackHeight), IM_COL32(255, 255, 255, 45),
                        trackHeight * 0.5f);
    // At least as wide as it is high, so the bar starts as a round dot instead of a sliver with
    // broken corners.
    list->AddRectFilled(
        track,
        Offset(track, std::max(trackHeight, trackWidth * static_cast<float>(done)), trackHeight),
        Rgb(0xFFC83D), trackHeight * 0.5f);
    std::string hint;
    // The hint follows the same test as CloseAd, so it tells the player what a click on the cross
    // would report at this moment.
    if (over) {
        hint = ad.rewarded ? "Reward earned! Tap " + std::string(kCross) + " to go back"
                           : "Tap " + std::string(kCross) + " to go back";
    } else {
        hint = ad.rewarded ? "Closing now gives no reward" : "You can close this ad at any time";
    }
    CenteredText(list, 28.0f * s, over, ImVec2(w * 0.5f, track.y + 56.0f * s),
                 IM_COL32(255, 255, 255, over ? 255 : 190), hint);
    ImGui::End();
    // Left until the layer has ended, since the callback may ask for another dialog. The cross
    // read here was drawn from this frame's state, and CloseAd ignores the click if the ad is
    // already closed.
    if (close.clicked) CloseAd();
}
