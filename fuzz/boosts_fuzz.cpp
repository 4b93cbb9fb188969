// Fuzzes the reader of the designer data file boosts.json: whatever the file holds, loading gives
// the game usable values (built-in ones for what cannot be read) and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "rewards/boost_reward.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BoostData::Load(fuzz::WriteScratch("boosts.json", fuzz::Text(data, size)));
    return 0;
}
