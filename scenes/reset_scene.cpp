/*
 * Builds the whole screen in one call: fresh render settings, a camera with a plain dark
 * background, a canvas with one centred label, and an object carrying ResetProgress. The parts are
 * not wired to each other; the reset itself is left to that component.
 */
#include "scenes/reset_scene.h"

#include "liveops/reset_progress.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/window_builder.h"

void ResetScene::Build() {
    RenderSettings::Reset();
    Object* eye = Object::Create("Main Camera");
    eye->tag = "MainCamera";
    Camera* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.1f, 0.12f, 0.25f, 1.0f};

    Object* root = Object::Create("Reset Screen");
    root->AddComponent<Canvas>();
    Object* screen = Object::Create("Screen", root);
    RectTransform::Of(screen)->SetStretch();
    Text* title =
        WindowBuilder::Label(screen, "Title", {0.5f, 0.5f}, {640.0f, 120.0f}, {0.0f, 0.0f},
                             Localization::Get("settings_resetting", "Starting over..."), 64.0f,
                             {1.0f, 0.93f, 0.45f, 1.0f}, TextAlignment::Center, true);
    // The phrase's length depends on the language, so the text is fitted to its box instead of
    // staying at 64.
    title->autoSize = true;
    title->outlineWidth = 3.5f;
    title->outlineColor = {0.2f, 0.1f, 0.04f, 0.95f};

    Object::Create("Reset Progress")->AddComponent<ResetProgress>();
}
