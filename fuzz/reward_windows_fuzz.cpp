// Fuzzes the reader of the designer data file reward_windows.json: whatever the file holds, loading
// gives the game usable values (built-in ones for what cannot be read) and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "ui/reward_window_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RewardWindowData::Load(fuzz::WriteScratch("reward_windows.json", fuzz::Text(data, size)));
    return 0;
}
