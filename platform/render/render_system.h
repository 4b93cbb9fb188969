// The game's window: an SDL2 window with an OpenGL 3.3 core context, Dear ImGui on top of it,
// the frame's draw (the running world's cameras, then the interface overlay) and screenshots.
// A headless run never opens it: nothing is drawn, and everything else (cameras, trails,
// particles, the interface layout) still runs.
//
// Wiring (the app): Open, then Attach(world) before the other modules add their hooks, so the
// window's events are polled at the start of every frame and the frame is drawn in the render
// phase. Other modules listen to the raw SDL events (input) and draw the overlay (interface).
#pragma once

#include "platform/render/window_placement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class World;
struct ImFont;
union SDL_Event;

class RenderSystem {
public:
    /// Opens the window (resizable, `width` x `height` pixels) with its GL context and ImGui.
    /// Returns false after one error line when there is no display or no OpenGL 3.3.
    static bool Open(int width = 720, int height = 1280, const std::string& title = "Quibbet");
    /// Closes the window and its context (meshes and textures upload again on the next Open).
    static void Close();
    /// The window is open and has a GL context.
    static bool IsOpen();
    /// Shows `text` in a message box of its own and waits until the player closes it. Returns
    /// false when there is no display to show it on.
    static bool ShowMessage(const std::string& title, const std::string& text);

    /// Hooks the window to the world: events polled as the world's first input hook, the frame
    /// drawn as a render hook, closing the window asks the world to quit, minimising the window
    /// (or the system sending the app to the background) pauses it.
    static void Attach(World& world);

    using ListenerId = int;
    /// Every SDL event is passed to each listener, in the order added. The event is transient:
    /// copy what you need.
    static ListenerId AddEventListener(std::function<void(const SDL_Event& event)> listener);
    static void RemoveEventListener(ListenerId id);
    /// Reads the pending window events and passes them to ImGui and the listeners.
    static void PollEvents();
    /// The user closed the window since it opened.
    static bool CloseRequested();
    /// Whether a frame waits for the display's refresh before it shows (on when the window
    /// opens). Off, the game's own frame pacing alone sets the rate. Nothing without a window.
    static void SetVerticalSync(bool on);

    /// The window's place on the desktop (position and size in desktop pixels), nothing
    /// without a window.
    static std::optional<WindowRect> WindowBounds();
    static void SetWindowBounds(const WindowRect& bounds);
    /// The usable area of every display, the primary one first.
    static std::vector<WindowRect> DisplayBounds();
    /// Full screen on the desktop's resolution, or back to the window (nothing without one).
    static void ToggleFullScreen();
    static bool IsFullScreen();

    using OverlayId = int;
    /// Called every frame, in the order added, between ImGui::NewFrame and ImGui::Render: the
    /// interface draws here with ImGui draw lists.
    static OverlayId AddOverlayDraw(std::function<void()> draw);
    static void RemoveOverlayDraw(OverlayId id);

    /// One frame: BeginFrame, DrawWorld, EndFrame. Does nothing when the window is not open.
    static void RenderFrame();
    /// Starts the ImGui frame.
    static void BeginFrame();
    /// Draws the running world's cameras.
    static void DrawWorld();
    /// The overlay draws, ImGui on top, the screenshot if one was asked for, then the swap.
    static void EndFrame();

    /// Writes the next drawn frame as a PNG at `path` (one information line when written, one
    /// error line when it cannot be written or there is no window).
    static void RequestScreenshot(const std::string& path);
    /// A screenshot is waiting for the next frame.
    static bool ScreenshotPending();

    /// Creates the ImGui context and loads the fonts (done by Open; callable headless so the
    /// interface can measure text). Safe to call again.
    static void InitImGui();
    /// The loaded DejaVu Sans font closest to `pixelSize` (the smallest at least that large,
    /// else the largest), regular or bold; nullptr before InitImGui.
    static ImFont* Font(float pixelSize, bool bold = false);
    /// Pixel sizes the fonts are loaded at.
    static const std::vector<float>& FontSizes();
};
