// The debug console in the game's window: the backquote key opens a line at the top of the
// screen, typed text goes into it (and nowhere else), Return runs the command it names and
// Escape or the backquote closes it. The answer stands under the line: what ran, or for a name
// no command has, one line listing the known ones.
#pragma once

#include "platform/engine/behaviour.h"

#include <string>

class Object;
class Text;
enum class Key;

class DebugConsoleLine : public Behaviour {
public:
    /// The panel shown while open, the line as typed and the answer.
    Object* panel = nullptr;
    Text* line = nullptr;
    Text* answer = nullptr;

    /// The console on `canvas` (drawn over everything, and not hidden with the interface).
    static DebugConsoleLine* Build(Object* canvas);

    bool IsOpen() const { return open; }
    const std::string& Typed() const { return typed; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnKeyDown(Key key);
    void OnText(const std::string& text);
    void SetOpen(bool on);
    void Submit();
    void Refresh();

    bool open = false;
    std::string typed;
};
