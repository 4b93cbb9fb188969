// Fuzzes the reader of the designer data file missions.json: whatever the file holds, loading gives
// the game usable values (built-in ones for what cannot be read) and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "goals/mission_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MissionSettings::Load(fuzz::WriteScratch("missions.json", fuzz::Text(data, size)));
    return 0;
}
