// Fuzzes the reader of the designer data file tasks.json: whatever the file holds, loading gives
// the game usable values (built-in ones for what cannot be read) and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "goals/task_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TasksData::Load(fuzz::WriteScratch("tasks.json", fuzz::Text(data, size)));
    return 0;
}
