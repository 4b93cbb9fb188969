// Fuzzes the reader of the settings file (settings.json): any text gives the services their
// settings, defaults for what cannot be read, and never throws or crashes.
#include "fuzz/fuzz_support.h"
#include "platform/services/service_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    ServiceSettings::Parse(std::string(fuzz::Text(data, size)), "settings.json");
    return 0;
}
