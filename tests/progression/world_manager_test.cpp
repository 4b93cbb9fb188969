/*
 * Tests how the world manager picks, enters, unlocks and dresses worlds. The base scene supplies
 * the world list, the button level and the event hub; the fixture counts unlock notices. Stored
 * preferences decide which world a new manager starts in, so they must be written before it is
 * built or activated. Restarts are played by destroying the manager, stepping the scene and
 * building another one over the same preferences. Unlocking is driven by button presses raised on
 * the hub, after the manager's Initialize.
 */
#include "worlds_scene.h"

#include "core/material_manager.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/store/prefs.h"
#include "time/offline_manager.h"
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

namespace {

class Worlds : public WorldsScene {
protected:
    Worlds() {
        // Subscribed before a test builds its manager, so a notice raised during start-up would be
        // counted too.
        hub->OnWorldUnlocked.Subscribe(this, [this] { ++unlockNotices; });
    }

    int unlockNotices = 0;
};

TEST_F(Worlds, TheLastUnlockedWorldFollowsTheButtonLevel) {
    WorldManager* worlds = BuildWorlds(MakeWorlds(5));
    struct Case {
        int buttonLevel;
        int lastWorld;
    };
    // The pairs sit on both sides of a border: level 24 is still world 0 and level 25 is world 1.
    // Level 500 stays at world 4, the last of the five, instead of running past the list.
    for (const Case c :
         {Case{0, 0}, Case{24, 0}, Case{25, 1}, Case{74, 2}, Case{100, 4}, Case{500, 4}}) {
        SetButtonLevel(c.buttonLevel);
        EXPECT_EQ(worlds->GetLastUnlockedWorldId(), c.lastWorld) << "level " << c.buttonLevel;
        EXPECT_EQ(WorldManager::LastWorldId(), c.lastWorld) << "level " << c.buttonLevel;
    }
}

TEST_F(Worlds, TheListIsSortedByOrderAndRecordsAreFoundByIdentity) {
    std::vector<WorldData> shuffled = MakeWorlds(3);
    // The list goes in with orders 2, 1, 0 and must come out as 0, 1, 2.
    std::swap(shuffled[0], shuffled[2]);
    WorldManager* worlds = BuildWorlds(shuffled);
    ASSERT_EQ(worlds->allWorldData.size(), 3u);
    EXPECT_EQ(worlds->allWorldData[0].worldOrder, 0);
    EXPECT_EQ(worlds->allWorldData[2].worldOrder, 2);
    EXPECT_EQ(worlds->GetWorldId(&worlds->allWorldData[1]), 1);
    // An equal copy has another address and gives -1: a record is identified by its place in the
    // manager's own list, not by its contents.
    const WorldData stranger = worlds->allWorldData[1];
    EXPECT_EQ(worlds->GetWorldId(&stranger), -1);
}

TEST_F(Worlds, AFirstVisitIsStoredAndSentOnce) {
    Prefs::SetInt("LAST_LOADED_WORLD_INDEX", 3);
    Object* decorRoot = Object::Create("Decor");
    std::vector<Object*> decor;
    for (int i = 0; i < 5; ++i)
        decor.push_back(Object::Create(fmt::format("Decor{}", i), decorRoot));

    Object* object = Object::Create("Worlds");
    // Kept inactive while the lists are filled in, so that the manager's start-up, which runs on
    // activation, already finds the worlds and decorations.
    object->SetActive(false);
    WorldManager* worlds = object->AddComponent<WorldManager>();
    worlds->allWorldData = MakeWorlds(5);
    worlds->worldDecors_sorted = decor;
    object->SetActive(true);

    EXPECT_EQ(CurrentWorldId(), 3);
    EXPECT_EQ(Prefs::GetInt("LAST_LOADED_WORLD_INDEX_3"), 1);
    EXPECT_EQ(Sent("tracker:lastWorldUnlocked"), std::vector<double>{3});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(decor[static_cast<size_t>(i)]->ActiveSelf(), i == 3) << "decoration set " << i;
    // Worlds 1 and 2 were never entered: world 1 is the next one to open.
    EXPECT_EQ(worlds->nextLockedWorld, 1);

    // Neither a repeated visit nor a new manager starting in world 3 may send the event again; the
    // stored LAST_LOADED_WORLD_INDEX_3 mark outlives the destroyed manager.
    worlds->WorldVisited(3);
    Object::Destroy(object);
    Step();
    BuildWorlds(MakeWorlds(5));
    EXPECT_EQ(Sent("tracker:lastWorldUnlocked"), std::vector<double>{3});
}

TEST_F(Worlds, TheWorldEnteredIsTheOneStartedAfterARestart) {
    Prefs::SetString("LAST_SHUT_DOWN_TIME", "638000000000000000");
    Object::Create("Offline")->AddComponent<OfflineManager>();
    WorldManager* worlds = BuildWorlds(MakeWorlds(4));
    worlds->LoadWorld(2);
    // Entering a world removes the stored shut-down time as well as recording the world to start
    // in.
    EXPECT_FALSE(Prefs::HasKey("LAST_SHUT_DOWN_TIME"));
    EXPECT_EQ(Prefs::GetInt("LAST_LOADED_WORLD_INDEX"), 2);

    Object::Destroy(worlds->gameObject());
    Step();
    // With no manager left the current world falls back to 0, so the 2 read after the rebuild can
    // only come from the preferences.
    EXPECT_EQ(CurrentWorldId(), 0);
    BuildWorlds(MakeWorlds(4));
    EXPECT_EQ(CurrentWorldId(), 2);
    EXPECT_EQ(WorldManager::Current()->name, "World2");
}

TEST_F(Worlds, ABadWorldIndexIsRefusedWithOneLine) {
    Log::SetMuted(true);
    Prefs::SetInt("LAST_LOADED_WORLD_INDEX", 9);
    // Muting does not keep lines from the capture, which must exist before the manager is built to
    // catch the first refusal.
    LogCapture log;
    WorldManager* worlds = BuildWorlds(MakeWorlds(3));
    EXPECT_EQ(CurrentWorldId(), 0);
    worlds->LoadWorld(-1);
    EXPECT_EQ(CurrentWorldId(), 0);
    // One line for the stored index 9, which three worlds cannot hold, and one for LoadWorld(-1).
    EXPECT_EQ(log.ErrorCount(), 2);
    Log::SetMuted(false);
}

TEST_F(Worlds, ReachingTheNextWorldsLevelUnlocksItOnceAndInvitesAMinuteLater) {
    Prefs::SetInt("WORLD_OB", 1);
    Object* window = Object::Create("New World Window");
    GUIManager* gui = Object::Create("GUI")->AddComponent<GUIManager>();
    gui->newWorldWindow = window;
    WorldManager* worlds = BuildWorlds(MakeWorlds(3));
    Step();
    // The window has to start hidden, or the check at the end would prove nothing.
    ASSERT_FALSE(window->ActiveSelf());

    // Initialize runs one level short of world 1, so the unlock has to come from a later press and
    // not from start-up.
    SetButtonLevel(24);
    worlds->Initialize();
    hub->OnButtonPressed.Raise();
    EXPECT_EQ(unlockNotices, 0);
    EXPECT_FALSE(worlds->Wiggling());

    SetButtonLevel(25);
    hub->OnButtonPressed.Raise();
    EXPECT_EQ(unlockNotices, 1);
    EXPECT_TRUE(worlds->Wiggling());
    // Neither three more presses at level 25 nor one at level 50 may give a second notice while
    // world 1 has not been entered.
    for (int push = 0; push < 3; ++push)
        hub->OnButtonPressed.Raise();
    SetButtonLevel(50);
    hub->OnButtonPressed.Raise();
    EXPECT_EQ(unlockNotices, 1);

    // No time was stepped since the unlocking press, so the wait is measured from it: hidden at 59
    // s, shown by 60.5 s.
    StepSeconds(59.0);
    EXPECT_FALSE(window->ActiveSelf());
    StepSeconds(1.5);
    EXPECT_TRUE(window->ActiveSelf());
}

TEST_F(Worlds, TheNewWorldButtonEntersTheNextWorldOnlyOnceItIsOpen) {
    WorldManager* worlds = BuildWorlds(MakeWorlds(3));
    worlds->LoadLastUnlockedWorld();
    // LoadWorld writes this key, so its absence shows that no world was entered.
    EXPECT_FALSE(Prefs::HasKey("LAST_LOADED_WORLD_INDEX"));
    SetButtonLevel(25);
    worlds->LoadLastUnlockedWorld();
    EXPECT_EQ(Prefs::GetInt("LAST_LOADED_WORLD_INDEX"), 1);
}

TEST_F(Worlds, ASingleWorldNeverWiggles) {
    WorldManager* worlds = BuildWorlds(MakeWorlds(1));
    SetButtonLevel(100);
    worlds->Initialize();
    hub->OnButtonPressed.Raise();
    // -1 stands for no world left to open, which must hold off the wiggle and the notice even at
    // level 100.
    EXPECT_EQ(worlds->nextLockedWorld, -1);
    EXPECT_FALSE(worlds->Wiggling());
    EXPECT_EQ(unlockNotices, 0);
}

TEST_F(Worlds, TheSkinDressesTheTableInTheCurrentWorldsColours) {
    Prefs::SetInt("LAST_LOADED_WORLD_INDEX", 2);
    std::vector<WorldData> list = MakeWorlds(3);
    list[2].SetPipeColors({0.9f, 0.8f, 0.7f, 1.0f}, {0.1f, 0.2f, 0.3f, 1.0f});
    const auto ground = Material::Create(Shader::Standard);
    const auto groundFlat = Material::Create(Shader::Flatkit);
    auto* top = Object::Create("Pipe Top")->AddComponent<MeshRenderer>();
    auto* bottom = Object::Create("Pipe Bottom")->AddComponent<MeshRenderer>();
    // The active style decides which pair of pipe materials is expected below; the ground colour
    // goes to both ground materials whatever the style.
    Object::Create("Materials")->AddComponent<MaterialManager>()->ActiveStyle =
        MaterialStyle::Flatkit;

    Object* object = Object::Create("Worlds");
    object->SetActive(false);
    WorldManager* worlds = object->AddComponent<WorldManager>();
    worlds->allWorldData = list;
    worlds->groundMaterials = {ground, groundFlat};
    worlds->pipeTopRenderer = top;
    worlds->pipeBottomRenderer = bottom;
    object->SetActive(true);
    worlds->Initialize();

    const WorldData& world = worlds->allWorldData[2];
    EXPECT_EQ(ground->color(), world.groundColor);
    EXPECT_EQ(groundFlat->color(), world.groundColor);
    EXPECT_EQ(top->sharedMaterial(), world.pipeMaterial_TopFlatkit);
    EXPECT_EQ(bottom->sharedMaterial(), world.pipeMaterial_BottomFlatkit);
    EXPECT_EQ(RenderSettings::Skybox().GetColor("_SkyColor2"), world.horizonColor);
    EXPECT_EQ(RenderSettings::Skybox().GetColor("_SkyColor3"), world.bottomColor);
    EXPECT_EQ(RenderSettings::fogColor, world.fogColor);
    // Render settings are static and would carry this world's sky and fog into later tests.
    RenderSettings::Reset();
}

}  // namespace
