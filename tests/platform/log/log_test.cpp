/*
 * Checks that log captures nest and that muted lines still reach them, except where a capture in
 * HoldBack mode keeps lines from the older ones.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureSeesLinesByLevelUntilItEnds) {
    Log::SetMuted(true);
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("Loading scene {}", 1);
        Log::Error("Instance not found! Name: PipeAnimator");
        EXPECT_TRUE(inner.HasInfo("Loading scene 1"));
        EXPECT_TRUE(inner.HasError("PipeAnimator"));
        EXPECT_FALSE(inner.HasError("Loading scene"));
        EXPECT_EQ(inner.ErrorCount(), 1);
    }
    Log::Error("after");
    // The two lines logged during the inner capture and the one after it.
    EXPECT_EQ(outer.Lines().size(), 3u);
    {
        LogCapture held(LogCapture::Mode::HoldBack);
        LogCapture inner;
        Log::Error("a field out of range");
        EXPECT_EQ(inner.ErrorCount(), 1) << "a capture made inside the held one still sees it";
        EXPECT_EQ(held.ErrorCount(), 1);
    }
    EXPECT_EQ(outer.Lines().size(), 3u) << "a held line goes no further";
    Log::SetMuted(false);
}
