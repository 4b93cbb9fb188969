/*
 * Runs the nlohmann parser with a callback that notes keys, and turns its exceptions into a
 * reason. Both overloads share one template, which forwards a stream or a pointer pair.
 */
#include "platform/store/json_text.h"

#include <fmt/format.h>

#include <utility>

namespace {

/// Parses `input` while remembering the last object key read, so a failure names its field.
template <class... Input>
std::optional<nlohmann::json> Parse(std::string& why, Input&&... input) {
    std::string lastKey;
    const auto rememberKey = [&lastKey](int, nlohmann::json::parse_event_t event,
                                        nlohmann::json& parsed) {
        // For {"a": 1, "b": 1e400} the last key seen is "b", which the reason then names.
        if (event == nlohmann::json::parse_event_t::key) lastKey = parsed.get<std::string>();
        // Returning false would drop the value from the result.
        return true;
    };
    try {
        return nlohmann::json::parse(std::forward<Input>(input)..., rememberKey);
    } catch (const nlohmann::json::exception& error) {
        const std::string where = lastKey.empty() ? "" : fmt::format(" at field \"{}\"", lastKey);
        why = fmt::format("not valid JSON{} ({})", where, error.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::istream& in, std::string& why) {
    return Parse(why, in);
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& why) {
    // The end pointer bounds the text, so it needs no terminating NUL.
    return Parse(why, text.data(), text.data() + text.size());
}
