// Fuzzes the reader of the designer data file worlds.json: whatever the file holds, loading gives
// the game usable values (built-in ones for what cannot be read) and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "progression/progression_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteScratch("worlds.json", fuzz::Text(data, size));
    ProgressionData::Load(fuzz::Scratch());
    ProgressionData::Worlds();
    return 0;
}
