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
    EXPECT_EQ(outer.Lines().size(), 3u);
    Log::SetMuted(false);
}
