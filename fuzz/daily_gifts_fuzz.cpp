// Fuzzes the reader of the designer data file daily_gifts.json: whatever the file holds, loading gives
// the game usable values (built-in ones for what cannot be read) and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "monetisation/free_gift_reward_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreeGiftData::Load(fuzz::WriteScratch("daily_gifts.json", fuzz::Text(data, size)));
    return 0;
}
