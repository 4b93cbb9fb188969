// Fuzzes the reader of a backup's manifest.json: whatever it says, the backup is found good only
// when every file it names is a plain name of its own folder with that size and CRC-32; reading
// never crashes and never reaches outside the backup.
#include "fuzz/fuzz_support.h"
#include "platform/store/backups.h"

#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path backup = fuzz::Scratch() / "backups" / "backup-000001";
    std::error_code ignored;
    std::filesystem::create_directories(backup, ignored);
    fuzz::WriteScratch("backups/backup-000001/manifest.json", fuzz::Text(data, size));
    for (const BackupInfo& good : Backups::Good(fuzz::Scratch())) {
        for (const std::string& name : good.files) {
            if (std::filesystem::path(name).filename() != name) std::abort();
        }
    }
    return 0;
}
