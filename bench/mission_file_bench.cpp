// The two mission files: written on every counted push of a push mission (handed to the system),
// flushed to the disk at completions, claims and renewals, read at start.
// Target: under 1 ms each for writing and for reading.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "goals/mission_file.h"
#include "platform/store/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace {

/// Three missions of a day's list and the ad mission, with realistic texts and sums.
struct DayOfMissions {
    DayOfMissions() {
        const MissionType types[] = {MissionType::ButtonPresses, MissionType::CollectAmount,
                                     MissionType::UpgradeAmount};
        for (MissionType type : types) {
            MissionData& m = list.emplace_back();
            m.missionType = type;
            m.missionDescription = "Collect <sprite=0> {0}";
            m.missionRewardMultiplier = 12.0f;
            m.timesToPress = 75;
            m.pressTimes = 31;
            m.amountToCollect = BigNumber(412.5, 7);
            m.currentCollected = BigNumber(97.25, 7);
            m.upgradeTarget = "HammerUpgrade";
            m.levelsToUpgrade = 3;
        }
        ad.missionType = MissionType::WatchAds;
        ad.missionDescription = "Watch {0} videos";
        ad.adsToWatch = 3;
        ad.missionRewardMultiplier = 25.0f;
    }
    std::vector<const MissionData*> List() const {
        std::vector<const MissionData*> out;
        for (const MissionData& m : list)
            out.push_back(&m);
        return out;
    }
    std::vector<MissionData> list;
    MissionData ad;
};

// Both files, encoded and replaced on the disk (each flushed, as completions and claims write
// them).
void BM_WriteBothMissionFiles(benchmark::State& state) {
    TempDir dir;
    const DayOfMissions day;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            WriteFileAtomically(dir / "missions.save", MissionFile::Write(day.List())));
        benchmark::DoNotOptimize(
            WriteFileAtomically(dir / "ad_missions.save", MissionFile::Write({&day.ad})));
    }
}
BENCHMARK(BM_WriteBothMissionFiles)->Unit(benchmark::kMicrosecond);

// Both files as a counted push writes them: replaced whole, without waiting for the disk.
void BM_WriteBothMissionFilesOnCount(benchmark::State& state) {
    TempDir dir;
    const DayOfMissions day;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteFileAtomically(
            dir / "missions.save", MissionFile::Write(day.List()), FileDurability::System));
        benchmark::DoNotOptimize(WriteFileAtomically(
            dir / "ad_missions.save", MissionFile::Write({&day.ad}), FileDurability::System));
    }
}
BENCHMARK(BM_WriteBothMissionFilesOnCount)->Unit(benchmark::kMicrosecond);

// Both files read from disk and decoded, as at start.
void BM_ReadBothMissionFiles(benchmark::State& state) {
    TempDir dir;
    const DayOfMissions day;
    WriteFileAtomically(dir / "missions.save", MissionFile::Write(day.List()));
    WriteFileAtomically(dir / "ad_missions.save", MissionFile::Write({&day.ad}));
    std::string why;
    for (auto _ : state) {
        for (const char* name : {"missions.save", "ad_missions.save"}) {
            const auto missions = MissionFile::Read(ReadFile(dir / name).value_or(""), why);
            benchmark::DoNotOptimize(missions);
        }
    }
}
BENCHMARK(BM_ReadBothMissionFiles)->Unit(benchmark::kMicrosecond);

// The encoding alone, without the disk.
void BM_EncodeMissionList(benchmark::State& state) {
    const DayOfMissions day;
    for (auto _ : state)
        benchmark::DoNotOptimize(MissionFile::Write(day.List()));
}
BENCHMARK(BM_EncodeMissionList)->Unit(benchmark::kMicrosecond);

}  // namespace
