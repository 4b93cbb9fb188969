// Translated texts of the windows: a phrase is looked up once and kept in a text field that
// reads "null" until then, and authored formats ("{0} {1}+") are filled in without trusting
// them.
#pragma once

#include "platform/log/log.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

/// The translation of `phrase`, looked up the first time (while `cache` reads "null") and kept
/// in `cache`.
const std::string& CachedPhrase(std::string& cache, std::string_view phrase);

/// The authored `format` filled with `args`. A format that does not fit its arguments logs one
/// error line and reads as the format itself.
template <class... A>
std::string FormatPhrase(std::string_view format, const A&... args) {
    try {
        return fmt::format(fmt::runtime(format), args...);
    } catch (const fmt::format_error& error) {
        Log::Error("Text format \"{}\" cannot be filled: {}", format, error.what());
        return std::string(format);
    }
}
