// Opens a link (the feedback mail's "mailto:" link) with the desktop's handler for it. In a
// window the desktop's opener (xdg-open) is started directly with the link as its one argument,
// never through a shell; headless there is no desktop, and the link only goes to the log.
#pragma once

#include "platform/services/program_launcher.h"

#include <string>

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    /// Hands `link` to the handler of its scheme; false (after one line) when nothing opened it.
    virtual bool Open(const std::string& link) = 0;

    /// Whether `link` starts with a scheme ("mailto:", "https:"): letters, digits, '+', '-' or
    /// '.' after a first letter, then ':'. Nothing else is ever handed to the desktop, so a link
    /// can never pass for one of the opener's options.
    static bool HasScheme(const std::string& link);
};

/// The desktop's opener of links.
class DesktopLinkOpener : public LinkOpener {
public:
    static constexpr const char* kProgram = "xdg-open";

    /// Looks for the opener in `searchPath` (folders separated by ':'); empty means $PATH.
    explicit DesktopLinkOpener(const std::string& searchPath = {})
        : launcher(kProgram, searchPath) {}
    bool Available() const { return launcher.Available(); }
    bool Open(const std::string& link) override;
    /// Blocks until the openers started have ended (tests; the game never waits for a mail
    /// program).
    void WaitForAll() { launcher.WaitForAll(); }

private:
    ProgramLauncher launcher;
};

/// Headless: the link goes to the log as an information line; nothing opens.
class LoggedLinkOpener : public LinkOpener {
public:
    bool Open(const std::string& link) override;
};
