// How the player reads big amounts: the game's suffixes (1.50K, 12.3M, 7aa), scientific
// (1.50e3, 1.23e45) or engineering notation (1.50e3, 12.3e42: exponents in steps of three).
// The choice is the player's and is kept in the store; every display text follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class BigNumber;

enum class NumberNotation : uint8_t {
    Suffix,
    Scientific,
    Engineering,
};

namespace NumberNotations {

/// The store key of the player's choice: 0 suffix, 1 scientific, 2 engineering.
inline constexpr std::string_view NUMBER_NOTATION = "NUMBER_NOTATION";
inline constexpr NumberNotation kAll[] = {NumberNotation::Suffix, NumberNotation::Scientific,
                                          NumberNotation::Engineering};

/// "Suffix", "Scientific", "Engineering": the setting's labels.
std::string_view Label(NumberNotation notation);
/// "suffix", "scientific", "engineering": for the run summary and the command line.
std::string_view Name(NumberNotation notation);
/// The notation named `name` (as Name gives it), or nothing.
std::optional<NumberNotation> FromName(std::string_view name);

/// The notation of every display text (BigNumber::ToString, WriteTo): the suffixes until the
/// player's choice is loaded.
NumberNotation Display();
void SetDisplay(NumberNotation notation);
/// The text of `value` in `notation`, whatever the player chose (stored keys, the run summary,
/// the setting's samples); `format` as for BigNumber::ToString.
std::string Text(const BigNumber& value, NumberNotation notation, std::string_view format = {});
/// The same written into `buffer`, as BigNumber::WriteTo does.
size_t WriteText(const BigNumber& value, NumberNotation notation, char* buffer, size_t capacity,
                 std::string_view format = {});

/// Reads the stored choice (a value out of range: one error line and the suffixes) and makes
/// it the display notation. Call once the store is open.
void Load();
/// Makes `notation` the display notation and stores it.
void Set(NumberNotation notation);

}  // namespace NumberNotations
