// A fixture drawn in a real window, for tests that save pictures of what they build: Pictured<F>
// opens the render window before F sets up (or skips the test when there is no display; run
// under xvfb-run -a), and Shoot saves the next frame as a PNG in the temporary folder. Only the
// frames a shot waits for are drawn: the software rasteriser under Xvfb takes tens of
// milliseconds a frame, and a test stepping seconds of game time would spend them all drawing.
#pragma once

#include "platform/render/render_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

template <class Fixture>
class Pictured : public Fixture {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run -a)";
        ASSERT_TRUE(RenderSystem::Open(720, 1280, "Quibbet"));
        this->world.AddInputHook([] { RenderSystem::PollEvents(); });
        this->world.AddRenderHook([] {
            if (RenderSystem::ScreenshotPending()) RenderSystem::RenderFrame();
        });
        Fixture::SetUp();
    }
    void TearDown() override {
        if (RenderSystem::IsOpen()) RenderSystem::Close();
        Fixture::TearDown();
    }
    /// Draws the next frame into `name` in the temporary folder; true when it was written.
    bool Shoot(const std::string& name) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove(path);
        RenderSystem::RequestScreenshot(path.string());
        this->Step();
        return std::filesystem::exists(path);
    }
};
