// [SECTION] State
// [SECTION] Window
// [SECTION] Events
// [SECTION] Frame
// [SECTION] Screenshots
// [SECTION] Fonts
#include "platform/render/render_system.h"

#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/render/gpu.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

//-----------------------------------------------------------------------------
// [SECTION] State
//-----------------------------------------------------------------------------

namespace {

// InitImGui needs both files; if either is missing, regular and bold text alike use ImGui's
// built-in font.
constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The interface's texts range from small captions to the big balance.
const std::vector<float> kFontSizes = {16.0f, 22.0f, 30.0f, 40.0f, 54.0f, 72.0f, 96.0f};
// Latin with its accents, punctuation, currency signs, arrows, stars, check marks.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190,
                                    0x21FF, 0x2605, 0x2606, 0x2713, 0x2717, 0};

// A callback paired with the id handed out when it was added; removal matches on the id because
// std::function objects cannot be compared.
template <class F>
struct Registration {
    int id;
    F fn;
};

// The state behind the static RenderSystem functions, reached through S(). A null window means
// closed, and functions that need a window test for that first.
struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool closeRequested = false;
    // True from BeginFrame until EndFrame has rendered, which keeps ImGui's NewFrame and Render
    // calls paired.
    bool frameBegun = false;
    SceneRenderer renderer;
    // Starts at 1 so that 0 in attachListener can mean that no listener is installed.
    int nextId = 1;
    std::vector<Registration<std::function<void(const SDL_Event&)>>> listeners;
    std::vector<Registration<std::function<void()>>> overlays;
    std::vector<std::string> screenshots;
    std::vector<ImFont*> regularFonts;
    std::vector<ImFont*> boldFonts;
    int attachListener = 0;
};

// Constructed on first use, so callers do not depend on the order of static initialization.
State& S() {
    static State state;
    return state;
}

// An id that is not in the list removes nothing.
template <class List>
void RemoveRegistration(List& list, int id) {
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& r) { return r.id == id; }),
               list.end());
}

// Works in drawable pixels, which can outnumber window units on high-density displays. If either
// dimension is zero, Screen keeps its last usable size.
void UpdateScreenSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(S().window, &width, &height);
    if (width > 0 && height > 0) Screen::SetSize(width, height);
}

void WriteScreenshots();

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Window
//-----------------------------------------------------------------------------

namespace {

// Tries a window and an OpenGL 3.3 core context with `samples` multisamples (0: none).
bool CreateWindowAndContext(int width, int height, const std::string& title, int samples) {
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    State& s = S();
    s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (s.window == nullptr) return false;
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context != nullptr) return true;
    // A retry with other samples needs a new window, because the pixel format is fixed when the
    // window is created.
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return false;
}

}  // namespace

// Brings things up in dependency order: video subsystem, window and context, Gpu, scene renderer,
// then ImGui and its backends. If a window is already open it returns true and ignores the given
// size and title.
bool RenderSystem::Open(int width, int height, const std::string& title) {
    State& s = S();
    if (s.window != nullptr) return true;
    if (width < 1 || height < 1) {
        Log::Error("Window size {}x{} refused; using {}x{}", width, height, Screen::kDefaultWidth,
                   Screen::kDefaultHeight);
        width = Screen::kDefaultWidth;
        height = Screen::kDefaultHeight;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("The window cannot open: {}", SDL_GetError());
        return false;
    }
    // Four samples are tried first, then none, so a driver without multisampling still gets a
    // window.
    if (!CreateWindowAndContext(width, height, title, 4) &&
        !CreateWindowAndContext(width, height, title, 0)) {
        Log::Error("The window cannot open: no OpenGL 3.3 context ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    SDL_GL_SetSwapInterval(1);
    Gpu::ContextCreated();
    // epoxy reports ten times the major version plus the minor, so 3.3 is 33; a desktop context of
    // 3.2 gives 32 and is refused below.
    if (epoxy_gl_version() < 33 && !epoxy_is_desktop_gl()) {
        // An OpenGL ES 3 context serves as well.
    } else if (epoxy_gl_version() < 33) {
        Log::Error("The window cannot open: OpenGL {} is older than 3.3", epoxy_gl_version());
        // Close can be used this early because it checks whether ImGui's backends were ever
        // started.
        Close();
        return false;
    }
    if (!s.renderer.Init()) {
        Close();
        return false;
    }
    // Forgets a close request from an earlier window, which would otherwise still be reported for
    // this one.
    s.closeRequested = false;
    UpdateScreenSize();
    // The backends below attach themselves to the current ImGui context, so it must exist first.
    InitImGui();
    ImGui_ImplSDL2_InitForOpenGL(s.window, s.context);
    ImGui_ImplOpenGL3_Init("#version 330");
    Log::Info("Window open: {}x{}, {}", Screen::width(), Screen::height(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Blocks until the box is dismissed. With no window open the parent is null and the box stands
// alone. Returns true when SDL could show it.
bool RenderSystem::ShowMessage(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(),
                                    S().window) == 0;
}

// Tears down in roughly the reverse order of Open; the backends and the renderer go before the
// context because releasing GL objects needs it. The ImGui context and its fonts survive for the
// next Open. Calling it while closed does nothing.
void RenderSystem::Close() {
    State& s = S();
    if (s.window == nullptr) return;
    // The renderer backend sets this pointer when it starts, so null means that Open failed before
    // that point.
    if (ImGui::GetCurrentContext() != nullptr &&
        ImGui::GetIO().BackendRendererUserData != nullptr) {
        if (s.frameBegun) ImGui::EndFrame();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    s.frameBegun = false;
    s.renderer.Shutdown();
    Gpu::ContextDestroyed();
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool RenderSystem::IsOpen() {
    return S().window != nullptr;
}

// Reports window units, the same that SetWindowBounds takes, so a saved result can be passed back.
// They may differ from Screen's pixel size.
std::optional<WindowRect> RenderSystem::WindowBounds() {
    SDL_Window* window = S().window;
    if (window == nullptr) return std::nullopt;
    WindowRect rect;
    SDL_GetWindowPosition(window, &rect.x, &rect.y);
    SDL_GetWindowSize(window, &rect.width, &rect.height);
    return rect;
}

void RenderSystem::SetWindowBounds(const WindowRect& bounds) {
    SDL_Window* window = S().window;
    if (window == nullptr) return;
    SDL_SetWindowSize(window, bounds.width, bounds.height);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
}

// Usable bounds leave out areas such as task bars. A display whose query fails is skipped, so list
// positions need not match SDL's display indices; if SDL reports an error for the count, the list
// is empty.
std::vector<WindowRect> RenderSystem::DisplayBounds() {
    std::vector<WindowRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(i, &area) == 0)
            displays.push_back({area.x, area.y, area.w, area.h});
    }
    return displays;
}

void RenderSystem::ToggleFullScreen() {
    SDL_Window* window = S().window;
    if (window == nullptr) return;
    // The desktop variant covers the screen at its current resolution instead of switching the
    // video mode.
    if (SDL_SetWindowFullscreen(window, IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Info("The window cannot change to or from full screen: {}", SDL_GetError());
}

bool RenderSystem::IsFullScreen() {
    SDL_Window* window = S().window;
    // The desktop flag contains SDL's plain full-screen bit, so a nonzero result covers both kinds
    // of full screen.
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void RenderSystem::SetVerticalSync(bool on) {
    if (S().window == nullptr) return;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        Log::Info("The window cannot switch vertical sync {}: {}", on ? "on" : "off",
                  SDL_GetError());
}

//-----------------------------------------------------------------------------
// [SECTION] Events
//-----------------------------------------------------------------------------

void RenderSystem::Attach(World& world) {
    world.AddInputHook([] { PollEvents(); });
    world.AddRenderHook([] { RenderFrame(); });
    State& s = S();
    // The hooks are added for each attached world, but one listener serves them all; a second
    // would handle every event twice.
    if (s.attachListener != 0) return;
    // Acts on whichever world runs when the event comes.
    s.attachListener = AddEventListener([](const SDL_Event& event) {
        World* current = World::Current();
        if (current == nullptr) return;
        const bool closing =
            event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
        if (closing) current->RequestQuit();
        if (event.type == SDL_APP_DIDENTERBACKGROUND ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED)) {
            current->SetPaused(true);
        }
        if (event.type == SDL_APP_DIDENTERFOREGROUND ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESTORED)) {
            current->SetPaused(false);
        }
    });
}

RenderSystem::ListenerId RenderSystem::AddEventListener(
    std::function<void(const SDL_Event& event)> listener) {
    State& s = S();
    const int id = s.nextId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

void RenderSystem::RemoveEventListener(ListenerId id) {
    RemoveRegistration(S().listeners, id);
}

// Drains SDL's queue. For each event ImGui comes first, then the close flag and screen size are
// updated, so listeners already see the new size.
void RenderSystem::PollEvents() {
    State& s = S();
    if (s.window == nullptr) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            s.closeRequested = true;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateScreenSize();
        }
        // A listener may add or remove listeners: call the list as it stood.
        const auto listeners = s.listeners;
        // A listener removed during this event may therefore still be called for it, and one added
        // now first hears the next event.
        for (const auto& listener : listeners)
            listener.fn(event);
    }
}

// Stays true until a later Open succeeds; the request by itself does not close the window.
bool RenderSystem::CloseRequested() {
    return S().closeRequested;
}

//-----------------------------------------------------------------------------
// [SECTION] Frame
//-----------------------------------------------------------------------------

RenderSystem::OverlayId RenderSystem::AddOverlayDraw(std::function<void()> draw) {
    State& s = S();
    const int id = s.nextId++;
    s.overlays.push_back({id, std::move(draw)});
    return id;
}

void RenderSystem::RemoveOverlayDraw(OverlayId id) {
    RemoveRegistration(S().overlays, id);
}

// The world is drawn before EndFrame renders ImGui, so the interface lies on top of it.
void RenderSystem::RenderFrame() {
    if (!IsOpen()) return;
    BeginFrame();
    DrawWorld();
    EndFrame();
}

// A second call before EndFrame does nothing, since ImGui allows one open frame at a time.
void RenderSystem::BeginFrame() {
    State& s = S();
    if (s.window == nullptr || s.frameBegun) return;
    // Both backends go before ImGui::NewFrame, which uses the display size, time and input they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    s.frameBegun = true;
}

void RenderSystem::DrawWorld() {
    State& s = S();
    if (s.window == nullptr) return;
    s.renderer.Render(Screen::width(), Screen::height());
}

void RenderSystem::EndFrame() {
    State& s = S();
    if (s.window == nullptr || !s.frameBegun) return;
    // Iterating over a copy lets an overlay add or remove overlays without invalidating the loop.
    const auto overlays = s.overlays;
    for (const auto& overlay : overlays)
        overlay.fn();
    // Closes the ImGui frame and produces its draw data, so overlays must have made their calls by
    // now.
    ImGui::Render();
    glViewport(0, 0, Screen::width(), Screen::height());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    s.frameBegun = false;
    // Has to come before the swap, after which the contents of the back buffer are undefined.
    WriteScreenshots();
    SDL_GL_SwapWindow(s.window);
}

//-----------------------------------------------------------------------------
// [SECTION] Screenshots
//-----------------------------------------------------------------------------

void RenderSystem::RequestScreenshot(const std::string& path) {
    if (!IsOpen()) {
        Log::Error("Screenshot {} not written: there is no window", path);
        return;
    }
    // Only queued here; EndFrame writes the file once the next frame is complete, interface
    // included.
    S().screenshots.push_back(path);
}

bool RenderSystem::ScreenshotPending() {
    return !S().screenshots.empty();
}

namespace {

// Reads the back buffer once and writes the same image to every queued path.
void WriteScreenshots() {
    State& s = S();
    if (s.screenshots.empty()) return;
    const int width = Screen::width();
    const int height = Screen::height();
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    // Rows are stored without padding, matching the computed row length: a width of 1280 gives
    // 5120 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down; the window is opaque.
    std::vector<uint8_t> image(pixels.size());
    // At a height of 720, image row 0 comes from GL row 719.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&image[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    }
    // Alpha sits at bytes 3, 7, 11 and so on. Blending can leave it below 255, which would make
    // the PNG see-through.
    for (size_t i = 3; i < image.size(); i += 4)
        image[i] = 255;
    for (const std::string& path : s.screenshots) {
        if (stbi_write_png(path.c_str(), width, height, 4, image.data(), static_cast<int>(row)) !=
            0) {
            Log::Info("Screenshot written: {} ({}x{})", path, width, height);
        } else {
            Log::Error("Screenshot {} cannot be written", path);
        }
    }
    // Failed paths are dropped too, so they are not retried and logged every frame.
    s.screenshots.clear();
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Fonts
//-----------------------------------------------------------------------------

void RenderSystem::InitImGui() {
    // The context outlives Close, so reopening the window reuses the fonts already loaded.
    if (ImGui::GetCurrentContext() != nullptr) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    State& s = S();
    s.regularFonts.clear();
    s.boldFonts.clear();
    // With an error code, exists returns false on a failed lookup instead of throwing.
    std::error_code error;
    const bool haveFiles = std::filesystem::exists(kRegularFontPath, error) &&
                           std::filesystem::exists(kBoldFontPath, error);
    if (!haveFiles) {
        Log::Error("Fonts {} and {} not found; texts use ImGui's own font", kRegularFontPath,
                   kBoldFontPath);
        ImFont* fallback = io.Fonts->AddFontDefault();
        // The same font fills one slot per size, so the index that Font finds stays valid.
        s.regularFonts.assign(kFontSizes.size(), fallback);
        s.boldFonts.assign(kFontSizes.size(), fallback);
    } else {
        for (float size : kFontSizes) {
            ImFontConfig config;
            // Large sizes need no horizontal oversampling; it would only swell the atlas.
            config.OversampleH = size < 32.0f ? 2 : 1;
            config.OversampleV = 1;
            s.regularFonts.push_back(
                io.Fonts->AddFontFromFileTTF(kRegularFontPath, size, &config, kGlyphRanges));
            s.boldFonts.push_back(
                io.Fonts->AddFontFromFileTTF(kBoldFontPath, size, &config, kGlyphRanges));
        }
        // Entry 1 is the regular font at 22 pixels.
        io.FontDefault = s.regularFonts[1];
    }
    // Rasterizes the atlas in memory and needs no GL context; the OpenGL backend uploads it later.
    io.Fonts->Build();
}

// Returns the smallest loaded size that is at least pixelSize, so text is shrunk rather than
// enlarged: 24 gives the 30 font and 22 its own. Anything above 96 gets the 96 font. Returns
// nullptr while no fonts are loaded.
ImFont* RenderSystem::Font(float pixelSize, bool bold) {
    const State& s = S();
    const auto& fonts = bold ? s.boldFonts : s.regularFonts;
    if (fonts.empty()) return nullptr;
    // Taking the first match relies on kFontSizes being in ascending order and on both font lists
    // following that order.
    for (size_t i = 0; i < kFontSizes.size(); ++i) {
        if (kFontSizes[i] >= pixelSize) return fonts[i];
    }
    return fonts.back();
}

const std::vector<float>& RenderSystem::FontSizes() {
    return kFontSizes;
}
