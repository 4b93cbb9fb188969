// The window dialogs in real ImGui frames without a window: the pointer moves, presses and lets
// go at the controls' places on a 720x1280 screen, and the answers come back once.
#include "platform/services/window_dialogs.h"

#include "platform/render/render_system.h"
#include "platform/render/screen.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <cfloat>
#include <optional>
#include <vector>

namespace {

// Where the controls sit on the reference screen.
const ImVec2 kAdClose{664.0f, 72.0f};
const ImVec2 kBuy{503.0f, 832.0f};
const ImVec2 kCancel{217.0f, 832.0f};
const ImVec2 kNotNow{360.0f, 800.0f};
/// The n-th star (1 … 5) of the rating row.
ImVec2 Star(int n) {
    return ImVec2(100.0f + 104.0f * (static_cast<float>(n) - 0.5f), 672.0f);
}

class WindowDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSystem::InitImGui();
        Screen::SetSize(720, 1280);
    }
    /// One ImGui frame with the dialogs drawn, the pointer at `mouse` (none when empty).
    void Frame(std::optional<ImVec2> mouse = std::nullopt, bool down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(720.0f, 1280.0f);
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = mouse.value_or(ImVec2(-FLT_MAX, -FLT_MAX));
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        dialogs.Draw();
        ImGui::Render();
    }
    /// The pointer moves to `point`, presses and lets go.
    void Click(ImVec2 point) {
        Frame(point);
        Frame(point, true);
        Frame(point);
        Frame();
    }

    WindowDialogs dialogs;
    std::vector<int> answers;
};

TEST_F(WindowDialogsTest, AnAdClosedEarlyIsNotCompletedAndOneThatRanOutIs) {
    dialogs.ShowAd("Local Network", true, 5.0, [this](bool done) { answers.push_back(done); });
    Frame();
    dialogs.Tick(2.0);
    EXPECT_DOUBLE_EQ(dialogs.AdSecondsLeft(), 3.0);
    Click(kAdClose);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(dialogs.AdShowing());

    dialogs.ShowAd("Local Network", false, 5.0, [this](bool done) { answers.push_back(done); });
    dialogs.Tick(5.0);
    EXPECT_TRUE(dialogs.AdShowing()) << "a finished ad waits for the player a moment";
    Click(kAdClose);
    EXPECT_EQ(answers, (std::vector<int>{0, 1}));

    // Left alone after its end, it closes by itself; a second ad replaces a running one.
    dialogs.ShowAd("Local Network", true, 1.0, [this](bool done) { answers.push_back(done); });
    dialogs.ShowAd("Local Network", true, 1.0, [this](bool done) { answers.push_back(done); });
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 0}));
    dialogs.Tick(1.0);
    dialogs.Tick(WindowDialogs::kAdLingerSeconds);
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_FALSE(dialogs.AdShowing());
}

TEST_F(WindowDialogsTest, ThePurchaseIsConfirmedByBuyAndRefusedByCancel) {
    struct Case {
        ImVec2 point;
        int answer;
    };
    for (const Case& c : {Case{kBuy, 1}, Case{kCancel, 0}}) {
        answers.clear();
        dialogs.ConfirmPurchase("Sack of Gold", "$1.99",
                                [this](bool yes) { answers.push_back(yes); });
        Frame();
        Click(ImVec2(360.0f, 640.0f));
        EXPECT_TRUE(answers.empty()) << "a click on the panel itself answers nothing";
        Click(c.point);
        EXPECT_EQ(answers, std::vector<int>{c.answer});
        EXPECT_FALSE(dialogs.PurchaseShowing());
    }
}

TEST_F(WindowDialogsTest, TheRatingGivesTheStarClickedOrZeroForNotNow) {
    for (int stars : {4, 1, 5}) {
        answers.clear();
        dialogs.AskRating([this](int given) { answers.push_back(given); });
        Frame();
        Click(Star(stars));
        EXPECT_EQ(answers, std::vector<int>{stars});
    }
    answers.clear();
    dialogs.AskRating([this](int given) { answers.push_back(given); });
    Frame();
    Click(kNotNow);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(dialogs.RatingShowing());
}

SDL_Event MouseEvent(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Presses on a dialog or the banner never reach the game; releases always do, so a finger that
// began elsewhere still lifts.
TEST_F(WindowDialogsTest, PressesOnDialogsAndTheBannerAreSwallowedAndReleasesNever) {
    const SDL_Event middle = MouseEvent(SDL_MOUSEBUTTONDOWN, 360, 640);
    const SDL_Event bottom = MouseEvent(SDL_MOUSEBUTTONDOWN, 360, 1250);
    const SDL_Event release = MouseEvent(SDL_MOUSEBUTTONUP, 360, 640);
    EXPECT_FALSE(dialogs.Swallows(middle));

    dialogs.ShowBanner(BannerPosition::BottomCenter, {0.1f, 0.1f, 0.1f, 1.0f});
    EXPECT_TRUE(dialogs.Swallows(bottom));
    EXPECT_FALSE(dialogs.Swallows(middle));

    dialogs.ConfirmPurchase("No Ads", "$3.99", [](bool) {});
    EXPECT_TRUE(dialogs.Swallows(middle));
    EXPECT_FALSE(dialogs.Swallows(release));
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.x = 0.1f;
    touch.tfinger.y = 0.1f;
    EXPECT_TRUE(dialogs.Swallows(touch));

    dialogs.AnswerPurchase(false);
    dialogs.HideBanner();
    EXPECT_FALSE(dialogs.Swallows(bottom));
}

}  // namespace
