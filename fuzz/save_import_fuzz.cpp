// Fuzzes the reader of an exported save (--import-save, the settings window's import): any file
// is refused with a reason or found whole, and never crashes or reads past its bytes.
#include "fuzz/fuzz_support.h"
#include "scenes/save_keeper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    SaveKeeper::CheckImport(fuzz::WriteScratch("save.json", fuzz::Text(data, size)), why);
    return 0;
}
