// Fuzzes the reader of the mission save files (missions.save, ad_missions.save): any bytes are
// refused with a reason or read as missions, and what was read writes back to a file that reads
// as the same list. The same bytes also go to the reader of the innermost layer, the JSON list,
// which mutations of a whole file rarely reach.
#include "fuzz/fuzz_support.h"
#include "goals/mission_file.h"

#include <vector>

namespace {

void CheckRoundTrip(const std::vector<MissionData>& missions) {
    std::vector<const MissionData*> list;
    for (const MissionData& mission : missions)
        list.push_back(&mission);
    std::string why;
    const std::optional<std::vector<MissionData>> again =
        MissionFile::Read(MissionFile::Write(list), why);
    if (!again || again->size() != missions.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    std::string why;
    if (const auto missions = MissionFile::Read(fuzz::Text(data, size), why))
        CheckRoundTrip(*missions);
    if (const auto missions = MissionFile::FromJson(fuzz::Text(data, size), why))
        CheckRoundTrip(*missions);
    return 0;
}
