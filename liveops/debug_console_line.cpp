/*
 * Turns global key and text events into an edited line and runs it as a console command. Build
 * makes the panel and the component, and Start subscribes to the input; from then on OnKeyDown and
 * OnText change the typed string and Refresh copies it to the screen. The open flag decides
 * whether an event counts, and SetOpen is the one place that changes it.
 */
#include "liveops/debug_console_line.h"

#include "platform/engine/debug_console.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {

constexpr float kPanelHeight = 120.0f;
/// Typed text beyond this many bytes is dropped.
constexpr size_t kMaxLine = 80;

// The text hangs from the parent's top edge, 16 units in from either side (the width is the
// parent's less 32) and 48 high. `top` is measured downwards, hence the minus sign below: the
// answer, at 62, ends at 110 and so fits the 120-high panel.
Text* Line(Object* parent, const char* name, float top, float size, glm::vec4 color) {
    Object* object = Object::Create(name, parent);
    RectTransform* rect = RectTransform::Of(object);
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {-32.0f, 48.0f};
    rect->anchoredPosition = {0.0f, -top};
    Text* text = object->AddComponent<Text>();
    text->fontSize = size;
    text->color = color;
    text->alignment = TextAlignment::Left;
    text->autoSize = true;
    text->fontSizeMin = 14.0f;
    text->raycastTarget = false;
    return text;
}

}  // namespace

DebugConsoleLine* DebugConsoleLine::Build(Object* canvas) {
    Object* root = Object::Create("Debug Console", canvas);
    RectTransform::Of(root)->SetStretch();
    root->transform().SetAsLastSibling();
    // The hiding of the interface leaves the console alone: it must take "Toggle UI" again.
    root->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    DebugConsoleLine* console = root->AddComponent<DebugConsoleLine>();

    console->panel = Object::Create("Panel", root);
    RectTransform* rect = RectTransform::Of(console->panel);
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, kPanelHeight};
    Image* back = console->panel->AddComponent<Image>();
    back->color = {0.02f, 0.03f, 0.06f, 0.85f};
    console->line = Line(console->panel, "Line", 10.0f, 32.0f, {0.6f, 1.0f, 0.6f, 1.0f});
    console->answer = Line(console->panel, "Answer", 62.0f, 24.0f, {0.85f, 0.88f, 0.95f, 1.0f});
    // Hidden to match the initial open = false. The component sits on the root and not on the
    // panel, so the object that listens for the backquote stays active.
    console->panel->SetActive(false);
    return console;
}

void DebugConsoleLine::Start() {
    Input::OnKeyDown().Subscribe(this, &DebugConsoleLine::OnKeyDown);
    Input::OnText().Subscribe(this, &DebugConsoleLine::OnText);
}

void DebugConsoleLine::OnDestroy() {
    Input::OnKeyDown().Unsubscribe(this, &DebugConsoleLine::OnKeyDown);
    Input::OnText().Unsubscribe(this, &DebugConsoleLine::OnText);
    // Destroyed while open, the console has to give the text capture back, or it would stay
    // switched on with nobody to release it.
    if (open) Input::SetTextCapture(false);
}

// Keeps the flag, the text capture and the panel in step. The typed text is not cleared, so a
// half-written command is there again on reopening.
void DebugConsoleLine::SetOpen(bool on) {
    open = on;
    Input::SetTextCapture(on);
    if (panel != nullptr) panel->SetActive(on);
    Refresh();
}

void DebugConsoleLine::OnKeyDown(Key key) {
    // Tested before the open check, because this key must also work while the console is closed.
    if (key == Key::Backquote) {
        SetOpen(!open);
        return;
    }
    if (!open) return;
    switch (key) {
        case Key::Escape:
            SetOpen(false);
            break;
        case Key::Return:
            Submit();
            break;
        case Key::Backspace:
            // Back over one whole character, however many bytes it takes.
            while (!typed.empty()) {
                const auto last = static_cast<unsigned char>(typed.back());
                typed.pop_back();
                // UTF-8 continuation bytes have the form 10xxxxxx, so the loop stops after
                // removing a byte of another form. For the bytes C3 A9, A9 goes first and the loop
                // continues; C3 goes next and ends it.
                if ((last & 0xC0) != 0x80) break;
            }
            Refresh();
            break;
        default:
            break;
    }
}

void DebugConsoleLine::OnText(const std::string& text) {
    if (!open) return;
    // Control characters are dropped as well. The cast matters where char is signed: bytes from
    // 0x80 up would be negative there and fall under the 0x20 test.
    for (const char c : text) {
        // The backquote opens and closes the console; it is never part of a command.
        if (c == '`' || static_cast<unsigned char>(c) < 0x20 || typed.size() >= kMaxLine) continue;
        typed += c;
    }
    Refresh();
}

void DebugConsoleLine::Submit() {
    const std::string command = typed;
    typed.clear();
    // A blank command is not run, and the previous answer stays on screen.
    if (DebugConsole::Normalised(command).empty()) {
        Refresh();
        return;
    }
    std::string reply;
    if (DebugConsole::Run(command)) {
        reply = fmt::format("Ran {}", command);
    } else {
        reply = fmt::format("Unknown command \"{}\"; known: {}", command,
                            fmt::join(DebugConsole::Names(), ", "));
    }
    Log::Info("Debug console: {}", reply);
    if (answer != nullptr) answer->text = reply;
    Refresh();
}

void DebugConsoleLine::Refresh() {
    if (line != nullptr) line->text = "> " + typed + (open ? "_" : "");
}
