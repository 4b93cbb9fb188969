/*
 * Loads designer JSON files and reads the text, colour and point fields of their records.
 * ReadJsonObject and ReadJsonList share ReadJsonFile, which opens and parses, then check the shape
 * of the root themselves; an empty optional means the error line is already written and the caller
 * only has to fall back. The field readers look a value up through DataFields, check all of it
 * before writing, and otherwise reject it with the value kept. ReloadRefusal turns such error
 * lines into one short reason for a reload.
 */
#include "core/data_readers.h"

#include "platform/log/log.h"
#include "platform/store/json_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

/// Coordinates beyond this are certainly a typing error (world units).
constexpr double kFarthest = 1e6;

/// The JSON of `file`, whatever its type, or nothing after one error line naming the file.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file,
                                           std::string_view fallbackName) {
    std::ifstream in(file);
    if (!in.is_open()) {
        Log::Error("{}: cannot be read ({}); using {}", file.filename().string(), file.string(),
                   fallbackName);
        return std::nullopt;
    }
    std::string why;
    std::optional<nlohmann::json> json = ParseJsonText(in, why);
    // The parser's own reason goes into the line; an unopened file has returned above, so one
    // failure gives one line.
    if (!json) Log::Error("{}: {}; using {}", file.filename().string(), why, fallbackName);
    return json;
}

bool IsChannel(const nlohmann::json& c) {
    return c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0;
}

// The bound is exclusive: 999999 passes, 1000000 does not.
bool IsCoordinate(const nlohmann::json& n) {
    return n.is_number() && std::isfinite(n.get<double>()) && std::abs(n.get<double>()) < kFarthest;
}

/// [r, g, b], or [r, g, b, a] when `Color` has an alpha channel (1 when left out).
template <class Color>
void ReadChannels(DataFields& fields, std::string_view field, Color& out, std::string_view why) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return;
    // The length of the colour type decides what is accepted: a vec3 takes exactly three channels,
    // a vec4 three or four.
    const size_t channels = static_cast<size_t>(Color::length());
    if (v->is_array() && (v->size() == 3 || v->size() == channels) &&
        std::all_of(v->begin(), v->end(), IsChannel)) {
        // With a vec4, [1, 0.5, 0] becomes (1, 0.5, 0, 1): the missing fourth channel is filled in
        // as opaque, not kept from `out`.
        for (size_t i = 0; i < channels; ++i)
            out[static_cast<int>(i)] = i < v->size() ? (*v)[i].get<float>() : 1.0f;
    } else {
        // `out` has not been touched on this path, so the text built here shows the value that
        // stays in use.
        std::string safe;
        for (size_t i = 0; i < channels; ++i)
            safe += fmt::format("{}{}", i == 0 ? "[" : ", ", out[static_cast<int>(i)]);
        fields.Reject(field, why, safe + "]");
    }
}

}  // namespace

std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file,
                                             std::string_view fallbackName) {
    std::optional<nlohmann::json> json = ReadJsonFile(file, fallbackName);
    // Tested only when parsing succeeded, so a file that could not be read is not reported a
    // second time.
    if (json && !json->is_object()) {
        Log::Error("{}: expected an object, found {}; using {}", file.filename().string(),
                   json->type_name(), fallbackName);
        return std::nullopt;
    }
    return json;
}

std::string ReloadRefusal(const std::vector<LogLine>& lines) {
    constexpr size_t kShown = 3;
    // These views point into the text of `lines`, which has to stay alive until the reasons are
    // joined below.
    std::vector<std::string_view> reasons;
    for (const LogLine& line : lines) {
        // Lines of other levels do not count, so a reading that wrote only those is not refused.
        if (line.level != LogLevel::Error) continue;
        std::string_view reason = line.text;
        // What the start would use in its place does not apply: the old values stay.
        if (const size_t using_ = reason.rfind("; using "); using_ != std::string_view::npos)
            reason = reason.substr(0, using_);
        reasons.push_back(reason);
    }
    // ReloadableData::Reload takes an empty result as success and makes the new version current.
    if (reasons.empty()) return {};
    // Five errors give the first three reasons followed by "; and 2 more"; three or fewer are
    // listed without a count.
    const size_t shown = std::min(reasons.size(), kShown);
    std::string why = fmt::format(
        "{}",
        fmt::join(reasons.begin(), reasons.begin() + static_cast<std::ptrdiff_t>(shown), "; "));
    if (reasons.size() > shown) why += fmt::format("; and {} more", reasons.size() - shown);
    return why;
}

std::optional<nlohmann::json> ReadJsonList(const std::filesystem::path& file,
                                           std::string_view listName,
                                           std::string_view fallbackName) {
    const std::optional<nlohmann::json> json = ReadJsonFile(file, fallbackName);
    if (!json) return std::nullopt;
    const std::string fileName = file.filename().string();
    // A root that is not an object gets the end iterator. The condition below tests for that
    // before it looks at the list, so the iterator is dereferenced only when it points at a field.
    const auto list = json->is_object() ? json->find(listName) : json->end();
    if (!json->is_object() || list == json->end() || !list->is_array() || list->empty()) {
        Log::Error("{}: expected an object with a non-empty array \"{}\"; using {}", fileName,
                   listName, fallbackName);
        return std::nullopt;
    }
    // An extra field does not stop the list from being returned here, but it is an error line, so
    // ReloadRefusal counts it as a reason.
    for (const auto& item : json->items()) {
        if (item.key() != listName)
            Log::Error("{}: unknown field ignored: {}", fileName, item.key());
    }
    return *list;
}

void ReadText(DataFields& fields, std::string_view field, std::string& out) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return;
    if (v->is_string() && !v->get<std::string>().empty()) {
        out = v->get<std::string>();
    } else {
        fields.Reject(field, "expected a non-empty text", '"' + out + '"');
    }
}

void ReadColor(DataFields& fields, std::string_view field, glm::vec3& out) {
    ReadChannels(fields, field, out, "expected [r, g, b] with channels from 0 to 1");
}

void ReadColor(DataFields& fields, std::string_view field, glm::vec4& out) {
    ReadChannels(fields, field, out,
                 "expected [r, g, b] or [r, g, b, a] with channels from 0 to 1");
}

void ReadVector(DataFields& fields, std::string_view field, glm::vec3& out) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return;
    // The size is checked before the elements are indexed, and one bad coordinate rejects the
    // whole point.
    if (v->is_array() && v->size() == 3 && std::all_of(v->begin(), v->end(), IsCoordinate)) {
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    } else {
        fields.Reject(field, "expected [x, y, z]",
                      fmt::format("[{}, {}, {}]", out.x, out.y, out.z));
    }
}
