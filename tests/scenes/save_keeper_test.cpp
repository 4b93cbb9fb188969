/*
 * Takes one player's progress through export, import, backup and restore, and compares what lands
 * on disk. The fixture writes a known store and two mission files into `from`; `Exported` turns
 * them into a save file, the tests bring that into `to`, and `Read` flattens a folder into a
 * `Progress` that can be compared. Prefs is one store shared by the whole process, so the helpers
 * and tests open it on a folder, use it and close it before another folder takes its turn. The
 * last test presses the same export and import through the settings window of a booted game.
 */
#include "scenes/save_keeper.h"

#include "core/fair_clock.h"
#include "goals/mission_data.h"
#include "goals/mission_file.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/backups.h"
#include "platform/store/crc32.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "scenes/game_fixture.h"
#include "support/temp_dir.h"
#include "ui/gui_manager.h"
#include "ui/settings_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <functional>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Two data folders: the player's progress in one (balance, levels, settings, missions), a fresh
// one to take it to.
class SaveKeeperTest : public ::testing::Test {
protected:
    // The entries cover each kind of stored value, with some that are hard to carry in a text
    // format. The store is closed before the mission files are written, which leaves it free for
    // `Read` to open.
    SaveKeeperTest() {
        Log::SetMuted(true);
        EXPECT_TRUE(Prefs::Open(from.Path()));
        Prefs::SetInt("PLAYER_GOLD_BALANCE_mag", 3);
        Prefs::SetFloat("PLAYER_GOLD_BALANCE_coeff", 12.5f);
        Prefs::SetInt("BUTTON_VALUE_LEVEL", 42);
        Prefs::SetInt("SOUND_ON", 0);
        // The length is passed because a plain literal would end at the nul: 4 characters for
        // "with", 1 nul and 5 for "a nul" make 10.
        Prefs::SetString("NOTE", std::string("with\0a nul", 10));
        // JSON has no number for NaN, and nlohmann writes one as null, so this entry shows whether
        // the export carries it some other way.
        Prefs::SetFloat("NOT_A_NUMBER", std::nanf(""));
        Prefs::Close();
        MissionData mission;
        mission.missionType = MissionType::ButtonPresses;
        mission.timesToPress = 50;
        mission.pressTimes = 17;
        EXPECT_TRUE(WriteFileAtomically(from / "missions.save", MissionFile::Write({&mission})));
        // An empty mission list still gives a file, so `adMissions` compares real contents and not
        // two absent files.
        EXPECT_TRUE(WriteFileAtomically(from / "ad_missions.save", MissionFile::Write({})));
    }
    // The TempDir members are destroyed after this body has run, so the store moves to memory
    // while its folder still exists. Unmuting the log keeps the mute from leaking into other
    // tests.
    ~SaveKeeperTest() override {
        Prefs::OpenInMemory();
        Log::SetMuted(false);
    }

    /// Everything a data folder holds of the progress; the store as "key=value" lines (a NaN
    /// reads "nan", so that two of them compare equal).
    struct Progress {
        std::string store;
        std::optional<std::string> missions, adMissions;
        // Part of the comparison too, so a backup made by a refused import would count as a
        // change.
        size_t backups = 0;
        bool operator==(const Progress&) const = default;
    };
    // Opens the shared store itself and leaves it closed, so a caller that needs it afterwards has
    // to open it again.
    static Progress Read(const TempDir& folder) {
        Progress progress;
        EXPECT_TRUE(Prefs::Open(folder.Path()));
        for (const PrefsEntry& entry : Prefs::Entries())
            std::visit(
                [&](const auto& value) {
                    // The generic lambda formats whichever type the entry holds, giving lines such
                    // as "BUTTON_VALUE_LEVEL=42".
                    progress.store += fmt::format("{}={}\n", entry.key, value);
                },
                entry.value);
        Prefs::Close();
        progress.missions = ReadFile(folder / "missions.save");
        progress.adMissions = ReadFile(folder / "ad_missions.save");
        progress.backups = Backups::Good(folder.Path()).size();
        return progress;
    }
    // Each call writes the same save.json again. A non-fatal EXPECT is used because gtest's ASSERT
    // macros need a function that returns void.
    fs::path Exported() {
        const fs::path file = exports / "save.json";
        EXPECT_EQ(SaveKeeper::ExportCommand(from.Path(), file), 0);
        return file;
    }

    // `from` holds the progress, `to` receives it, and `exports` keeps the save files apart from
    // both, so they don't count as part of either folder.
    TempDir from, to, exports;
};

TEST_F(SaveKeeperTest, AnExportImportedOnAFreshFolderGivesTheSameProgress) {
    const Progress before = Read(from);
    ASSERT_EQ(SaveKeeper::ImportCommand(to.Path(), Exported()), 0);
    Progress after = Read(to);
    EXPECT_EQ(after.store, before.store);
    EXPECT_EQ(after.missions, before.missions);
    EXPECT_EQ(after.adMissions, before.adMissions);
    EXPECT_EQ(after.backups, 0u) << "a fresh folder had nothing to back up";

    // Over existing progress, what it replaces is backed up first, and the game's clock keeps
    // the later time it had seen.
    EXPECT_TRUE(WriteFileAtomically(to / "missions.save", MissionFile::Write({})));
    EXPECT_TRUE(Prefs::Open(to.Path()));
    // The fixture set up `from` without this key, so finding the value after the import shows that
    // it was kept from the store being replaced.
    Prefs::SetString(FairClock::FAIR_CLOCK_LATEST, "1900000000000");
    Prefs::Close();
    ASSERT_EQ(SaveKeeper::ImportCommand(to.Path(), Exported()), 0);
    after = Read(to);
    EXPECT_EQ(after.missions, before.missions);
    ASSERT_EQ(after.backups, 1u);
    EXPECT_NE(after.store.find("FAIR_CLOCK_LATEST=1900000000000"), std::string::npos);
    // The backup must hold the empty mission list written above, not the imported one; that proves
    // it was taken before the files were replaced.
    EXPECT_EQ(ReadFile(Backups::Good(to.Path()).front().folder / "missions.save"),
              MissionFile::Write({}));
}

// In a running game: a backup when it quits, and an import staged for the next start (the
// running game would write its own progress over an import at once).
TEST_F(SaveKeeperTest, ARunBacksUpOnQuitAndLoadsAStagedImportAtTheNextStart) {
    // Exported while the store is closed; after this it stays open on `to`, as it would in a
    // running game.
    const fs::path file = Exported();
    EXPECT_TRUE(Prefs::Open(to.Path()));
    Prefs::SetInt("BUTTON_VALUE_LEVEL", 3);
    {
        // The inner scope destroys this world before the store is closed, which ends the first run
        // completely before the second begins.
        World world;
        SaveKeeper::Attach(world, to.Path());
        std::string why;
        ASSERT_TRUE(SaveKeeper::StageImport(to.Path(), file, why)) << why;
        EXPECT_EQ(Prefs::GetInt("BUTTON_VALUE_LEVEL"), 3) << "nothing changes while it runs";
        // Quitting is what triggers the backup counted below; no test code asks for one directly.
        world.Quit();
    }
    Prefs::Close();
    EXPECT_EQ(Backups::Good(to.Path()).size(), 1u) << "the quit's backup";

    EXPECT_TRUE(Prefs::Open(to.Path()));
    World next;
    // Attaching is the start that loads the staged import: the level goes from 3 to 42. The staged
    // file is gone afterwards, so a later start doesn't load it again over newer progress.
    SaveKeeper::Attach(next, to.Path());
    EXPECT_EQ(Prefs::GetInt("BUTTON_VALUE_LEVEL"), 42);
    EXPECT_FALSE(fs::exists(to / SaveKeeper::kStagedImport));
    EXPECT_EQ(ReadFile(to / "missions.save"), ReadFile(from / "missions.save"));
    Prefs::Close();
}

TEST_F(SaveKeeperTest, ADamagedMissionFileComesBackFromTheNewestGoodBackup) {
    const std::optional<std::string> missions = ReadFile(from / "missions.save");
    // The backup has to be made while the file is still whole, or there would be no good copy to
    // return to.
    ASSERT_TRUE(Backups::Make(from.Path(), SaveKeeper::Files()));
    // Cut short: its outer layers no longer hold the whole text.
    ASSERT_TRUE(WriteFileAtomically(from / "missions.save", missions->substr(0, 40)));
    // Of the two mission files just this one was cut, and the expected result is 1.
    EXPECT_EQ(SaveKeeper::RestoreAtStart(from.Path()), 1);
    EXPECT_EQ(ReadFile(from / "missions.save"), missions);
}

TEST_F(SaveKeeperTest, ADamagedForeignOrNewerFileIsRefusedWithNothingChanged) {
    // One good export is the base for all the cases; each edit works on its own copy, so the cases
    // don't affect each other.
    const Json good = Json::parse(*ReadFile(Exported()));
    // Rewrites a good export's text, fixing up its checksum when asked to.
    const auto edited = [&good](const std::function<void(Json&)>& edit, bool fixChecksum) {
        Json copy = good;
        edit(copy);
        // The checksum covers the dumped payload, not the fields beside it. Fixing it after a
        // payload edit lets the import get past the checksum, so the refusal comes from the check
        // the case is about.
        if (fixChecksum) copy["crc32"] = Crc32Hex(copy["payload"].dump());
        return copy.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        // A part of the error message that must be logged, which tells one reason for refusal from
        // another.
        const char* says;
    };
    const std::string whole = good.dump();
    // A store entry is an array with its type at index 1 and its value at index 2. The changed
    // value keeps the old checksum on purpose, since the mismatch is what that case tests.
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), "not a Quibbet save"},
        {"another program's file", R"({"format": "spreadsheet", "version": 1})",
         "not a Quibbet save"},
        {"a newer version", edited([](Json& j) { j["version"] = 2; }, true), "newer version"},
        {"a value changed", edited([](Json& j) { j["payload"]["store"][0][2] = 7; }, false),
         "checksum"},
        {"a mission file damaged",
         edited([](Json& j) { j["payload"]["files"]["missions.save"] = "AAAA"; }, true),
         "missions.save is damaged"},
        {"a value of the wrong type",
         edited([](Json& j) { j["payload"]["store"][0][1] = "int64"; }, true), "wrong type"},
        {"an unknown file", edited([](Json& j) { j["payload"]["files"]["../escape"] = ""; }, true),
         "unknown file"},
    };
    // Gives the target some progress of its own, so that "nothing changed" is compared against
    // more than an empty folder.
    EXPECT_TRUE(WriteFileAtomically(to / "missions.save", MissionFile::Write({})));
    const Progress before = Read(to);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = exports / "offered.json";
        ASSERT_TRUE(WriteFileAtomically(file, c.text));
        // A new capture per case, so the count of one error belongs to this import alone.
        LogCapture log;
        // A refusal returns 2, where a successful import returns 0.
        EXPECT_EQ(SaveKeeper::ImportCommand(to.Path(), file), 2);
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_NE(log.Lines().front().text.find(c.says), std::string::npos)
            << log.Lines().front().text;
        EXPECT_NE(log.Lines().front().text.find("nothing was changed"), std::string::npos);
        EXPECT_EQ(Read(to), before);
    }
}

// The settings window's rows, in the real game: the export to the window's file, and the import
// of it checked and loaded at the next start.
class SaveRowsTest : public GameFixture {};

TEST_F(SaveRowsTest, TheSettingsRowsExportAndImportThroughTheDataFolder) {
    Boot();
    GUIManager::Active()->ToggleSettingsWindow();
    world->Step();
    SettingsManager* settings = SettingsManager::Active();
    // Reads the first text found under a row, or an empty string if it has none, so a missing
    // caption fails the search below without a crash.
    const auto caption = [settings](std::string_view row) {
        std::vector<Text*> texts;
        settings->Row(row)->GetComponentsInChildren(texts);
        return texts.empty() ? std::string() : texts.front()->text;
    };
    // Pressed before any export exists: the press itself succeeds, and the caption tells the
    // player where to put a save.
    EXPECT_TRUE(settings->Press("import_save"));
    EXPECT_NE(caption("import_save").find("Put a save at"), std::string::npos)
        << caption("import_save");

    ASSERT_TRUE(settings->Press("export_save"));
    // The export and the import row share this one file, so the export just made is what the next
    // press stages.
    const fs::path file = data / SaveKeeper::kWindowFile;
    std::string why;
    EXPECT_TRUE(SaveKeeper::CheckImport(file, why)) << why;
    EXPECT_NE(caption("export_save").find("Saved to"), std::string::npos) << caption("export_save");

    ASSERT_TRUE(settings->Press("import_save"));
    EXPECT_NE(caption("import_save").find("loads at the next start"), std::string::npos)
        << caption("import_save");
    EXPECT_TRUE(fs::exists(data / SaveKeeper::kStagedImport));
}

}  // namespace
