// Opening the feedback mail's link: the desktop's opener gets the link as its one plain
// argument, nothing that is not a link reaches it, and headless the link only goes to the log.
#include "platform/services/link_opener.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(LinkOpener, TheDesktopOpenerGetsTheLinkAsOnePlainArgument) {
    TempDir bin;
    const std::filesystem::path script = bin / DesktopLinkOpener::kProgram;
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \""
                          << (bin / "args.txt").string() << "\"\n";
    chmod(script.c_str(), 0755);

    DesktopLinkOpener opener(bin.Path().string());
    ASSERT_TRUE(opener.Available());
    const std::string link = "mailto:a@b.c?subject=$(touch pwned); `id` & rm -rf ~";
    ASSERT_TRUE(opener.Open(link));
    Log::SetMuted(true);
    for (const char* notALink : {"--help", "-x mailto:a@b.c", "", ":x", "1a:b", "a b:c"})
        EXPECT_FALSE(opener.Open(notALink)) << notALink;
    Log::SetMuted(false);
    opener.WaitForAll();

    std::ifstream in(bin / "args.txt");
    std::vector<std::string> arguments;
    for (std::string line; std::getline(in, line);)
        arguments.push_back(line);
    EXPECT_EQ(arguments, std::vector<std::string>{link});
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(bin / "pwned"));
    EXPECT_FALSE(DesktopLinkOpener((bin / "empty").string()).Available());
}

TEST(LinkOpener, HeadlessTheLinkGoesToTheLogAndNothingOpens) {
    LogCapture log;
    LoggedLinkOpener opener;
    EXPECT_FALSE(opener.Open("mailto:a@b.c"));
    EXPECT_TRUE(log.HasInfo("mailto:a@b.c"));
}

}  // namespace
