/*
 * Tests the window, drawing and screenshot side of RenderSystem in two modes. Without a window,
 * requests must be refused and fonts must still measure text. With one, a small scene is built,
 * several frames are stepped, and the last frame is read back from a PNG to look at its pixels.
 * RenderSystem is used through static calls only, so a window, overlay or listener left behind by
 * one test would be seen by the next. The window test therefore removes its callbacks and closes
 * the window before it checks results.
 */
#include "platform/render/render_system.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"
#include "platform/render/trail_renderer.h"
#include "support/world_fixture.h"

#include <SDL2/SDL.h>
#include <imgui/imgui.h>
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// Only asks whether a variable is set, so an empty value counts as a display as well. X11 sets the
// first, Wayland the second.
bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

using RenderSystemTest = WorldFixture;

TEST_F(RenderSystemTest, HeadlessThereIsNothingToDrawButTextCanBeMeasured) {
    // Everything below depends on there being no window, so the test stops here if one is still
    // open.
    ASSERT_FALSE(RenderSystem::IsOpen());
    // Muting keeps the expected error out of the test output; the capture still receives it.
    Log::SetMuted(true);
    LogCapture log;
    RenderSystem::RequestScreenshot("/tmp/never.png");
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("Screenshot /tmp/never.png not written: there is no window"));
    // A refused request must not stay pending, or a later frame in a window would write it.
    EXPECT_FALSE(RenderSystem::ScreenshotPending());
    // Nothing to check afterwards: the call has to return without a window to draw into.
    RenderSystem::RenderFrame();

    RenderSystem::InitImGui();
    ImFont* small = RenderSystem::Font(12.0f);
    ImFont* large = RenderSystem::Font(1000.0f, true);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // Requests outside the list of sizes end at its ends: 1000 gives the largest font. In between,
    // 31 gives 40, so measuring must use the FontSize of the font returned, not the size asked
    // for.
    EXPECT_EQ(small->FontSize, RenderSystem::FontSizes().front());
    EXPECT_EQ(large->FontSize, RenderSystem::FontSizes().back());
    EXPECT_EQ(RenderSystem::Font(31.0f)->FontSize, 40.0f);
    // The huge maximum width and a wrap width of 0 keep the text on one line.
    const ImVec2 size = small->CalcTextSizeA(small->FontSize, 1e9f, 0.0f, "1.50K gold");
    EXPECT_GT(size.x, 40.0f);
    EXPECT_GT(size.y, 10.0f);
}

// In a window (xvfb-run -a gives one): a frame of the scene with every kind of thing drawn,
// the overlay, the events and a screenshot.
TEST_F(RenderSystemTest, AFrameInAWindowShowsTheSceneAndBecomesAPng) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    ASSERT_TRUE(RenderSystem::Open(720, 1280, "Quibbet test"));
    RenderSystem::Attach(world);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);

    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 5.0f;
    RenderSettings::fogEndDistance = 40.0f;
    Object* eye = Object::Create("Main Camera");
    eye->tag = "MainCamera";
    // The eye is 10 units from the origin (6 up, 8 back), between the fog's start at 5 and its end
    // at 40.
    eye->transform().SetPosition({0, 6, -8});
    eye->transform().LookAt({0, 0, 0});
    eye->AddComponent<Camera>();

    Object* table = Object::Create("Table");
    table
        ->AddComponent<MeshRenderer>(Mesh::Box({6, 0.5f, 6}),
                                     Material::Create(Shader::Flatkit, "Table"))
        ->sharedMaterial()
        ->SetColor({0.2f, 0.6f, 0.3f, 1});
    // One batch of coins, each with its own tint: red and blue by turns.
    auto coinMesh = Mesh::Coin();
    // Mesh and material are made once and shared, so the tint has to belong to each renderer and
    // not to the material.
    auto coinMaterial = Material::Create(Shader::Standard, "Coin");
    for (int i = 0; i < 25; ++i) {
        Object* coin = Object::Create("Coin");
        // A 5 by 5 grid centred on the table: the remainder gives the column, the integer division
        // the row. Coin 7 is in column 2, row 1, so x = 0 and z = -1.1, and being odd it is red.
        coin->transform().SetPosition({(i % 5) * 1.1f - 2.2f, 0.4f, (i / 5) * 1.1f - 2.2f});
        coin->AddComponent<MeshRenderer>(coinMesh, coinMaterial)->tint =
            i % 2 ? glm::vec4(1, 0.15f, 0.15f, 1) : glm::vec4(0.15f, 0.15f, 1, 1);
    }
    Object* spark = Object::Create("Spark");
    spark->transform().SetPosition({0, 1.5f, 0});
    spark->AddComponent<ParticleSystem>();
    Object* flyer = Object::Create("Flyer");
    flyer->AddComponent<TrailRenderer>();

    int overlayCalls = 0;
    // Both callbacks hold references to locals of this test, so they have to be removed before it
    // ends.
    const auto overlay = RenderSystem::AddOverlayDraw([&] {
        ++overlayCalls;
        ImGui::GetForegroundDrawList()->AddRectFilled({20, 20}, {200, 80},
                                                      IM_COL32(200, 30, 30, 255));
    });
    int userEvents = 0;
    const auto listener = RenderSystem::AddEventListener([&](const SDL_Event& event) {
        if (event.type == SDL_USEREVENT) ++userEvents;
    });
    // Pushed after the listener is added, so that the first step finds it in the queue; later
    // steps must not deliver it again.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);

    // The flyer goes from x = -2 to 0, one unit a frame, so its trail has a length to draw.
    for (int i = 0; i < 3; ++i) {
        flyer->transform().SetPosition({-2.0f + i, 2, 0});
        Step();
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "quibbet_render_test.png";
    // A picture left by an earlier run could otherwise be loaded below and hide a failed write.
    std::filesystem::remove(path);
    LogCapture log;
    RenderSystem::RequestScreenshot(path.string());
    // The request is only noted; the frame drawn by this step is the one that gets written.
    Step();
    RenderSystem::RemoveOverlayDraw(overlay);
    RenderSystem::RemoveEventListener(listener);
    RenderSystem::Close();

    // Three steps in the loop and one for the screenshot, each drawing the overlay once.
    EXPECT_EQ(overlayCalls, 4);
    EXPECT_EQ(userEvents, 1);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(log.HasInfo("Screenshot written"));
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four bytes a pixel whatever the file holds, which the index below
    // relies on.
    unsigned char* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    // Packs red, green and blue into one number and drops alpha. Pixel (100, 50) starts at byte
    // (50 * 720 + 100) * 4 = 144400.
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    std::set<int> colours;
    // Every 16th pixel each way gives 45 * 80 = 3600 samples, enough to tell a drawn scene from a
    // plain fill.
    for (int y = 0; y < height; y += 16) {
        for (int x = 0; x < width; x += 16)
            colours.insert(at(x, y));
    }
    EXPECT_GT(colours.size(), 20u);
    // The colour 200, 30, 30 in hexadecimal; the opaque rectangle covers whatever the scene has
    // there.
    EXPECT_EQ(at(100, 50), 0xC81E1E);      // the overlay's rectangle, top-left
    EXPECT_NE(at(360, 640), at(360, 10));  // the table in front of the sky
    stbi_image_free(pixels);
}

}  // namespace
