// Reads the fields of one designer data object (an upgrade curve, a companion equation) from
// JSON. A bad field gets one error line "<context>.<field>: <why>; using <value>" and keeps the
// value it had, so a damaged data file still gives a playable game.
#pragma once

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DataFields {
public:
    /// Logs one error line when `object` is not a JSON object; every read then keeps its value.
    DataFields(const nlohmann::json& object, std::string_view context);

    bool IsObject() const { return object != nullptr; }

    /// Each Read leaves `out` alone when the field is absent, and logs when it has the wrong type.
    void Read(std::string_view field, bool& out);
    void Read(std::string_view field, int32_t& out);
    /// Finite numbers only.
    void Read(std::string_view field, float& out);
    void Read(std::string_view field, double& out);
    /// A pair as a two-element array [x, y].
    void Read(std::string_view field, glm::ivec2& out);
    void Read(std::string_view field, glm::vec2& out);

    /// Logs one error line when the field is absent; then reads it like Read.
    template <class T>
    void Require(std::string_view field, T& out) {
        if (Find(field) == nullptr) {
            if (IsObject()) Reject(field, "missing", out);
        } else {
            Read(field, out);
        }
    }

    /// Like Read (like Require when `required`) for a number that makes sense only within
    /// [min, max]: a value outside gets one error line naming the range, and `out` keeps the
    /// value it had.
    template <class T>
    void ReadIn(std::string_view field, T& out, T min, T max, bool required = false) {
        if (Find(field) == nullptr) {
            if (required && IsObject()) Reject(field, "missing", out);
            return;
        }
        T read = out;
        Read(field, read);
        if (read >= min && read <= max) {
            out = read;
        } else {
            Reject(field, fmt::format("must be from {} to {}", min, max), out);
        }
    }

    /// The field's JSON (marked as known), or nullptr when absent.
    const nlohmann::json* Find(std::string_view field);
    /// "<context>.<field>", the context to hand to a nested reader.
    std::string Context(std::string_view field) const;
    /// Logs "<context>.<field>: <why>; using <safeValue>".
    template <class T>
    void Reject(std::string_view field, std::string_view why, const T& safeValue) const {
        LogRejection(field, why, Describe(safeValue));
    }

    /// One error line naming the fields that no read asked for (usually a misspelt name).
    void ReportUnknownFields() const;

private:
    static std::string Describe(bool v) { return v ? "true" : "false"; }
    static std::string Describe(glm::ivec2 v);
    static std::string Describe(glm::vec2 v);
    template <class T>
    static std::string Describe(const T& v) {
        return fmt::format("{}", v);
    }
    void LogRejection(std::string_view field, std::string_view why, std::string_view safe) const;

    const nlohmann::json* object = nullptr;
    std::string context;
    std::vector<std::string> known;
};
