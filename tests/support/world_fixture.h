// A test that runs in its own fresh world: a new World (the running one for the test), an
// empty in-memory store and a fixed random seed. The world is torn down in TearDown, before the
// test's own members go, so OnDestroy hooks may still use them.
#pragma once

#include "platform/engine/world.h"
#include "platform/random/random.h"
#include "platform/store/prefs.h"

#include <gtest/gtest.h>

#include <optional>

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() : world(Fresh()) {}

    /// A fixture that overrides TearDown must call this one.
    void TearDown() override { storage.reset(); }

    /// One frame of 1/60 s.
    void Step() { world.Step(); }
    void StepFrames(int frames) { world.StepFrames(frames); }
    /// Frames of 1/60 s until `seconds` have passed.
    void StepSeconds(double seconds) { world.StepSeconds(seconds); }

private:
    World& Fresh() {
        Prefs::OpenInMemory();
        Random::InitState(0);
        return storage.emplace();
    }
    std::optional<World> storage;

protected:
    World& world;
};
