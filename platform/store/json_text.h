// Parses the JSON of a file the game reads (designer data, settings, remote values, phrase
// tables) without ever throwing: a number too large for a double, a syntax error or bad UTF-8
// comes back as a reason that names the last field read, for the caller's one error line.
#pragma once

#include <nlohmann/json.hpp>

#include <istream>
#include <optional>
#include <string>
#include <string_view>

/// The parsed JSON of `in`, or nothing with `why` set to e.g.
/// "not valid JSON at field \"coinValue\" (number overflow parsing '1e400')".
std::optional<nlohmann::json> ParseJsonText(std::istream& in, std::string& why);
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& why);
