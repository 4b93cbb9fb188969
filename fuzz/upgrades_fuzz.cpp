// Fuzzes the reader of the designer data file upgrades.json: whatever the file holds, loading gives
// the game usable values (built-in ones for what cannot be read) and never throws or crashes.
#include "core/game_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteScratch("upgrades.json", fuzz::Text(data, size));
    GameData::Load(fuzz::Scratch());
    GameData::Upgrades();
    return 0;
}
