/*
 * Reads texts, colours and points from JSON records into values that already hold their defaults.
 * Each reader looks its field up through DataFields, leaves the target alone when the field is
 * absent, and checks the whole value before writing, so a half-valid array never changes part of
 * the target.
 */
#include "progression/data_readers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

/// Coordinates beyond this are certainly a typing error (world units).
constexpr double kFarthest = 1e6;

// The type test must come first, because get<double> throws on a text.
bool IsChannel(const nlohmann::json& c) {
    return c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0;
}

// The limit itself is excluded: 999999 passes, 1000000 does not.
bool IsCoordinate(const nlohmann::json& n) {
    return n.is_number() && std::isfinite(n.get<double>()) && std::abs(n.get<double>()) < kFarthest;
}

}  // namespace

void ReadText(DataFields& fields, std::string_view field, std::string& out) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return;
    if (v->is_string() && !v->get<std::string>().empty()) {
        out = v->get<std::string>();
    } else {
        // The kept value is quoted so that an empty one still shows in the message.
        fields.Reject(field, "expected a non-empty text", '"' + out + '"');
    }
}

void ReadColor(DataFields& fields, std::string_view field, glm::vec4& out) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return;
    if (v->is_array() && (v->size() == 3 || v->size() == 4) &&
        std::all_of(v->begin(), v->end(), IsChannel)) {
        // For example, [1, 0.5, 0] gives an opaque (1, 0.5, 0, 1).
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
               v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
    } else {
        fields.Reject(field, "expected [r, g, b] or [r, g, b, a] with channels from 0 to 1",
                      fmt::format("[{}, {}, {}, {}]", out.r, out.g, out.b, out.a));
    }
}

void ReadVector(DataFields& fields, std::string_view field, glm::vec3& out) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return;
    if (v->is_array() && v->size() == 3 && std::all_of(v->begin(), v->end(), IsCoordinate)) {
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    } else {
        fields.Reject(field, "expected [x, y, z]",
                      fmt::format("[{}, {}, {}]", out.x, out.y, out.z));
    }
}
