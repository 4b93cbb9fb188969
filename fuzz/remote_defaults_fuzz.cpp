// Fuzzes the reader of the remote defaults (remote_defaults.json): any file gives a map of
// values, each entry that cannot be read left out, and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "platform/services/remote_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path defaults =
        fuzz::WriteScratch("remote_defaults.json", fuzz::Text(data, size));
    RemoteValues::Load(defaults, fuzz::Scratch() / "absent.json", {});
    return 0;
}
