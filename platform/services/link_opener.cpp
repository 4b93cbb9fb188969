/*
 * Lets a link through to the desktop launcher only if it begins with a scheme, and offers a
 * headless variant that logs the link and reports that nothing opened.
 */
#include "platform/services/link_opener.h"

#include "platform/log/log.h"

#include <cctype>

bool LinkOpener::HasScheme(const std::string& link) {
    const size_t colon = link.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // The cast matters: a plain char can be negative for non-ASCII bytes, which the character
    // functions do not accept.
    if (std::isalpha(static_cast<unsigned char>(link[0])) == 0) return false;
    for (size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(link[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool DesktopLinkOpener::Open(const std::string& link) {
    if (!HasScheme(link)) {
        Log::Error("Links: \"{}\" is not a link; not opened", link);
        return false;
    }
    return launcher.Start({link});
}

bool LoggedLinkOpener::Open(const std::string& link) {
    Log::Info("Links: no desktop to open {}", link);
    return false;
}
