// Fuzzes the reader of the designer data file vaults.json: whatever the file holds, loading gives
// the game usable values (built-in ones for what cannot be read) and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "goals/vault_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VaultsData::Load(fuzz::WriteScratch("vaults.json", fuzz::Text(data, size)));
    return 0;
}
