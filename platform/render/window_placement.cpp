/*
 * Saves the window's rectangle in the preferences and restores it at start-up. Attach reads the
 * stored rectangle, fits it to a present display through Clamp, applies it, and then listens for
 * window events that call Remember. Remember writes all four values together, which lets Stored
 * treat the width key as proof that a place was saved.
 */
#include "platform/render/window_placement.h"

#include "platform/render/render_system.h"
#include "platform/store/prefs.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Shared area of two rectangles, 0 when they are apart. The sides are widened to long long because
// their product can exceed an int: 2^20 by 2^20 is 2^40.
long long Overlap(const WindowRect& a, const WindowRect& b) {
    const long long w = std::max(0, std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x));
    const long long h = std::max(0, std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y));
    return w * h;
}

std::optional<WindowRect> Stored() {
    // Bounding each value keeps sums such as x + width well inside an int.
    constexpr int kFar = 1 << 20;
    if (!Prefs::HasKey(WindowPlacement::WINDOW_WIDTH)) return std::nullopt;
    WindowRect rect;
    rect.x = Prefs::GetIntIn(WindowPlacement::WINDOW_X, -kFar, kFar, 0);
    rect.y = Prefs::GetIntIn(WindowPlacement::WINDOW_Y, -kFar, kFar, 0);
    rect.width = Prefs::GetIntIn(WindowPlacement::WINDOW_WIDTH, 1, kFar, 720);
    rect.height = Prefs::GetIntIn(WindowPlacement::WINDOW_HEIGHT, 1, kFar, 1280);
    return rect;
}

}  // namespace

void WindowPlacement::Remember() {
    // Leaving early in full screen preserves the last windowed place.
    if (!RenderSystem::IsOpen() || RenderSystem::IsFullScreen()) return;
    const std::optional<WindowRect> rect = RenderSystem::WindowBounds();
    if (!rect) return;
    Prefs::SetInt(WindowPlacement::WINDOW_X, rect->x);
    Prefs::SetInt(WindowPlacement::WINDOW_Y, rect->y);
    Prefs::SetInt(WindowPlacement::WINDOW_WIDTH, rect->width);
    Prefs::SetInt(WindowPlacement::WINDOW_HEIGHT, rect->height);
}

WindowRect WindowPlacement::Clamp(WindowRect wanted, const std::vector<WindowRect>& displays) {
    if (displays.empty()) return wanted;
    const WindowRect* best = &displays.front();
    long long most = 0;
    for (const WindowRect& display : displays) {
        const long long area = Overlap(wanted, display);
        // The strict comparison keeps the earlier display on a tie, and the first one when nothing
        // overlaps.
        if (area > most) {
            most = area;
            best = &display;
        }
    }
    const WindowRect& d = *best;
    WindowRect rect = wanted;
    // The lower bound shrinks with a display smaller than kMinSize, since std::clamp needs low <=
    // high.
    rect.width = std::clamp(wanted.width, std::min(kMinSize, d.width), d.width);
    rect.height = std::clamp(wanted.height, std::min(kMinSize, d.height), d.height);
    // Position comes after size because its upper bound uses the fitted width. On a 1920 wide
    // display at x 0, a window 800 wide wanted at 1800 lands at 1120.
    rect.x = std::clamp(wanted.x, d.x, d.x + d.width - rect.width);
    rect.y = std::clamp(wanted.y, d.y, d.y + d.height - rect.height);
    return rect;
}

void WindowPlacement::Attach() {
    if (!RenderSystem::IsOpen()) return;
    if (const std::optional<WindowRect> stored = Stored())
        RenderSystem::SetWindowBounds(Clamp(*stored, RenderSystem::DisplayBounds()));
    // Added even when nothing was stored, so the first move or resize creates the record.
    RenderSystem::AddEventListener([](const SDL_Event& event) {
        const bool closing =
            event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
        const bool moved =
            event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_MOVED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
        if (closing || moved) Remember();
    });
}
