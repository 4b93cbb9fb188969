/*
 * Reads typed fields out of one JSON object, leaving the caller's value in place when a field is
 * absent or does not fit. The Read overloads go through Find, which also notes the name in
 * `known`; a value that fails its check goes to Reject, which logs it with the value being kept.
 * ReportUnknownFields compares the object's keys with `known`, so it belongs after the last read.
 * The reader holds a pointer to the JSON, not a copy, so the JSON must outlive it.
 */
#include "core/data_fields.h"

#include "platform/log/log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsInt32(const nlohmann::json& v) {
    // Unsigned values come first because is_number_integer is true for them too:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    if (!v.is_number_integer()) return false;
    const int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}

// The limit is float's, not double's: 1e39 is a finite double but does not fit a float. NaN fails
// the comparison as well.
bool IsFiniteFloat(const nlohmann::json& v) {
    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

bool IsPair(const nlohmann::json& v, bool (*element)(const nlohmann::json&)) {
    return v.is_array() && v.size() == 2 && element(v[0]) && element(v[1]);
}

}  // namespace

DataFields::DataFields(const nlohmann::json& object, std::string_view context) : context(context) {
    if (object.is_object()) {
        this->object = &object;
    } else {
        Log::Error("{}: expected an object, found {}; using the defaults", context,
                   object.type_name());
    }
}

const nlohmann::json* DataFields::Find(std::string_view field) {
    if (object == nullptr) return nullptr;
    // Noted before the lookup, so an absent field counts as asked for too. Require and ReadIn call
    // Find twice for one field; the repeated name does not matter, as only membership is tested.
    known.emplace_back(field);
    const auto it = object->find(field);
    return it == object->end() ? nullptr : &*it;
}

std::string DataFields::Context(std::string_view field) const {
    return fmt::format("{}.{}", context, field);
}

void DataFields::Read(std::string_view field, bool& out) {
    const nlohmann::json* v = Find(field);
    if (v == nullptr) return;
    if (v->is_boolean()) {
        out = v->get<bool>();
    } else {
        Reject(field, "expected true or false", out);
    }
}

void DataFields::Read(std::string_view field, int32_t& out) {
    const nlohmann::json* v = Find(field);
    if (v == nullptr) return;
    if (IsInt32(*v)) {
        out = v->get<int32_t>();
    } else {
        Reject(field, "expected a 32-bit whole number", out);
    }
}

void DataFields::Read(std::string_view field, float& out) {
    const nlohmann::json* v = Find(field);
    if (v == nullptr) return;
    if (IsFiniteFloat(*v)) {
        out = v->get<float>();
    } else {
        Reject(field, "expected a number", out);
    }
}

void DataFields::Read(std::string_view field, double& out) {
    const nlohmann::json* v = Find(field);
    if (v == nullptr) return;
    if (v->is_number() && std::isfinite(v->get<double>())) {
        out = v->get<double>();
    } else {
        Reject(field, "expected a number", out);
    }
}

void DataFields::Read(std::string_view field, glm::ivec2& out) {
    const nlohmann::json* v = Find(field);
    if (v == nullptr) return;
    // Both elements must pass before either is written, so a half-valid pair such as [3, "x"]
    // leaves `out` whole.
    if (IsPair(*v, IsInt32)) {
        out = {(*v)[0].get<int32_t>(), (*v)[1].get<int32_t>()};
    } else {
        Reject(field, "expected two whole numbers [x, y]", out);
    }
}

void DataFields::Read(std::string_view field, glm::vec2& out) {
    const nlohmann::json* v = Find(field);
    if (v == nullptr) return;
    if (IsPair(*v, IsFiniteFloat)) {
        out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    } else {
        Reject(field, "expected two numbers [x, y]", out);
    }
}

void DataFields::ReportUnknownFields() const {
    if (object == nullptr) return;
    std::string unknown;
    for (const auto& item : object->items()) {
        // Only the object's own keys are compared; fields inside a nested object need a reader of
        // their own.
        if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
        unknown += unknown.empty() ? "" : ", ";
        unknown += item.key();
    }
    if (!unknown.empty()) Log::Error("{}: unknown fields ignored: {}", context, unknown);
}

std::string DataFields::Describe(glm::ivec2 v) {
    return fmt::format("[{}, {}]", v.x, v.y);
}
std::string DataFields::Describe(glm::vec2 v) {
    return fmt::format("[{}, {}]", v.x, v.y);
}

void DataFields::LogRejection(std::string_view field, std::string_view why,
                              std::string_view safe) const {
    Log::Error("{}.{}: {}; using {}", context, field, why, safe);
}
