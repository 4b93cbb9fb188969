// Readers shared by the loaders of the designer data files (coins, upgrades, worlds,
// companions): the file itself, and the fields of its records that DataFields does not cover
// (texts, colours and points). A file that cannot be used gets one error line naming it and the
// built-in values; like DataFields, a bad field gets one error line naming the record and the
// field and keeps the value it had.
#pragma once

#include "core/data_fields.h"
#include "core/data_path.h"
#include "platform/log/log.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// What reading one designer file again did.
struct FileReload {
    /// The file was taken: its values are the current ones now.
    bool taken = false;
    /// Why it was not taken: what its reading found wrong, one reason after another.
    std::string why;
};

/// The reason a designer file was not taken, from the error lines its reading wrote: each
/// without what the game would use instead, the first few and how many more.
std::string ReloadRefusal(const std::vector<LogLine>& lines);

/// Designer data read from files: the first Get reads GameDataFolder(), Load replaces it and a
/// designer's Reload reads a file of it again. Every version a reload replaces stays in memory,
/// so a record a module still points at stays valid (with the values it had) until that module
/// takes the new ones.
template <class Data>
class ReloadableData {
public:
    using Loader = Data (*)(const std::filesystem::path& folder);

    explicit ReloadableData(Loader load) : load(load) {}

    const Data& Get() {
        if (versions.empty()) Load(GameDataFolder());
        return *versions.back();
    }
    /// Replaces the data and forgets the versions before (at start and in tests, when nothing
    /// points into them any more).
    void Load(const std::filesystem::path& folder) {
        auto loaded = std::make_unique<Data>(load(folder));
        versions.clear();
        versions.push_back(std::move(loaded));
    }
    /// Reads a file again: `update` puts its values into a copy of the current data, which
    /// becomes the current only when the reading wrote no error line (a file missing or not
    /// valid JSON, a bad or unknown field, a value out of range). Otherwise the values stay and
    /// the lines are held back: `why` says what they found.
    template <class Update>
    FileReload Reload(Update update) {
        Get();
        auto next = std::make_unique<Data>(*versions.back());
        FileReload result;
        {
            LogCapture held(LogCapture::Mode::HoldBack);
            update(*next);
            result.why = ReloadRefusal(held.Lines());
        }
        result.taken = result.why.empty();
        if (result.taken) versions.push_back(std::move(next));
        return result;
    }
    /// The same for data that is the whole of `folder`'s file.
    FileReload Reload(const std::filesystem::path& folder) {
        return Reload([&](Data& data) { data = load(folder); });
    }

private:
    Loader load;
    std::vector<std::unique_ptr<Data>> versions;
};

/// The one holder of the designer file `Data::kFileName` of the data folder, which
/// `Data::Load(file)` reads.
template <class Data>
ReloadableData<Data>& DesignerFile() {
    static ReloadableData<Data> data(
        [](const std::filesystem::path& folder) { return Data::Load(folder / Data::kFileName); });
    return data;
}
