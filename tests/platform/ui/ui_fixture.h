// A fresh world with an overlay canvas on a screen of a chosen size, and helpers that build
// interface elements under it. The screen goes back to its default size afterwards.
#pragma once

#include "platform/engine/object.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/world_fixture.h"

#include <glm/vec2.hpp>

#include <string>

class UiFixture : public WorldFixture {
protected:
    UiFixture() { Screen::SetSize(720, 1280); }
    void TearDown() override {
        WorldFixture::TearDown();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        return Object::Create(name)->AddComponent<Canvas>();
    }

    /// An object with a RectTransform of fixed size at an anchor point (pivot there too).
    RectTransform* Fixed(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                         glm::vec2 position = glm::vec2(0.0f)) {
        RectTransform* rt = RectTransform::Of(Object::Create(name, parent));
        rt->SetFixed(anchor, size, position);
        return rt;
    }

    /// A plain panel image (a raycast target) of fixed size at an anchor point.
    Image* Panel(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                 glm::vec2 position = glm::vec2(0.0f)) {
        return Fixed(parent, name, anchor, size, position)->gameObject()->AddComponent<Image>();
    }
};

/// Screen rectangles compare within a small tolerance.
inline void ExpectRect(const UiRect& rect, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-3f);
    EXPECT_NEAR(rect.min.y, min.y, 1e-3f);
    EXPECT_NEAR(rect.max.x, max.x, 1e-3f);
    EXPECT_NEAR(rect.max.y, max.y, 1e-3f);
}
