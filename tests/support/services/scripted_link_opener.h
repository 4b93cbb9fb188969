// A link opener that keeps the links it was given instead of starting the desktop's opener.
#pragma once

#include "platform/services/link_opener.h"

#include <string>
#include <vector>

class ScriptedLinkOpener : public LinkOpener {
public:
    std::vector<std::string> opened;

    bool Open(const std::string& link) override {
        opened.push_back(link);
        return true;
    }
};
