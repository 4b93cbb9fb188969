// Fuzzes the reader of the phrase tables (data/localization/<language>.json): any table is
// loaded or skipped, and looking phrases up afterwards never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "platform/localization/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = fuzz::Scratch() / "localization";
    static const bool made = std::filesystem::create_directories(folder);
    (void)made;
    fuzz::WriteScratch("localization/en.json", fuzz::Text(data, size));
    Localization::Load(folder);
    Localization::SetLanguage("en");
    Localization::Get("UPGRADE");
    Localization::Get("absent phrase", "fallback");
    return 0;
}
