// The CRC-32 of a run of bytes (the polynomial of zip and PNG, 0xEDB88320 reflected), the
// checksum that the backups and the exported saves carry to tell a whole file from a damaged one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The CRC-32 of `bytes` ("123456789" gives 0xCBF43926).
uint32_t Crc32(std::string_view bytes);
/// Crc32 as eight lower-case hexadecimal digits.
std::string Crc32Hex(std::string_view bytes);
