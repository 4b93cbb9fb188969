// Readers shared by the loaders of the designer data files (coins, upgrades, worlds,
// companions): the file itself, and the fields of its records that DataFields does not cover
// (texts, colours and points). A file that cannot be used gets one error line naming it and the
// built-in values; like DataFields, a bad field gets one error line naming the record and the
// field and keeps the value it had.
#pragma once

#include "core/data_fields.h"
#include "core/data_path.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// The JSON object of `file`, or nothing after one error line
/// "<file name>: <why>; using <fallbackName>".
std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file,
                                             std::string_view fallbackName);
/// The non-empty array `listName` of the JSON object in `file`, or nothing after one error line
/// like ReadJsonObject. Other fields of the object are reported and ignored.
std::optional<nlohmann::json> ReadJsonList(const std::filesystem::path& file,
                                           std::string_view listName,
                                           std::string_view fallbackName);

/// A non-empty text.
void ReadText(DataFields& fields, std::string_view field, std::string& out);
/// [r, g, b], each channel 0 … 1.
void ReadColor(DataFields& fields, std::string_view field, glm::vec3& out);
/// [r, g, b] or [r, g, b, a], each channel 0 … 1 (alpha 1 when left out).
void ReadColor(DataFields& fields, std::string_view field, glm::vec4& out);
/// [x, y, z] of finite numbers.
void ReadVector(DataFields& fields, std::string_view field, glm::vec3& out);

/// Designer data read from files once: the first Get reads GameDataFolder(), Load replaces it.
template <class Data>
class LoadedOnce {
public:
    using Loader = Data (*)(const std::filesystem::path& folder);

    explicit LoadedOnce(Loader load) : load(load) {}

    const Data& Get() {
        if (!data) Load(GameDataFolder());
        return *data;
    }
    void Load(const std::filesystem::path& folder) { data = load(folder); }
    /// The loaded data, to replace a part of it (loading it first when needed).
    Data& Edit() {
        Get();
        return *data;
    }

private:
    Loader load;
    std::optional<Data> data;
};
