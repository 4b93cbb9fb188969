// Fuzzes the reader of store receipts: any text is a receipt or an error, never an exception.
#include "fuzz/fuzz_support.h"
#include "platform/services/store_receipt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    StoreReceipt::Parse(fuzz::Text(data, size));
    return 0;
}
