// Fuzzes the reader of the remote values file in the data folder (remote_config.json), over the
// game's own defaults: any file leaves the defaults standing where it cannot be read.
#include "fuzz/fuzz_support.h"
#include "platform/services/remote_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path values =
        fuzz::WriteScratch("remote_config.json", fuzz::Text(data, size));
    RemoteValues::Load(RemoteValues::DefaultsFile(), values, {});
    return 0;
}
