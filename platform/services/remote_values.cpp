/*
 * Builds the map of remote values by merging layers in rising order of precedence: the defaults
 * file, the override file, then the arguments. Each merge writes straight into the same map, so a
 * later layer replaces a key and leaves the others alone. Bad input is logged and skipped, entry
 * by entry where possible.
 */
#include "platform/services/remote_values.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/log.h"
#include "platform/store/design_folder.h"
#include "platform/store/json_text.h"

namespace {

// Only a required file is reported when it cannot be opened; in both cases the values gathered so
// far stay as they are.
void MergeFile(const std::filesystem::path& file, bool required, RemoteValueMap& values) {
    std::ifstream in(file);
    if (!in.is_open()) {
        if (required) Log::Error("{}: cannot be read; no remote defaults", file.string());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    RemoteValues::MergeJson(text.str(), file.string(), values);
}

}  // namespace

std::filesystem::path RemoteValues::DefaultsFile() {
    return DesignFolder::Get() / "remote_defaults.json";
}

RemoteValueMap RemoteValues::Load(const std::filesystem::path& defaultsFile,
                                  const std::filesystem::path& overrideFile,
                                  const std::vector<std::string>& arguments) {
    RemoteValueMap values;
    MergeFile(defaultsFile, true, values);
    // An empty path means there is no override layer.
    if (!overrideFile.empty()) MergeFile(overrideFile, false, values);
    for (const std::string& argument : arguments)
        MergeArgument(argument, values);
    return values;
}

void RemoteValues::MergeJson(const std::string& text, const std::string& source,
                             RemoteValueMap& values) {
    std::string why = "not a JSON object of remote values";
    const std::optional<nlohmann::json> root = ParseJsonText(text, why);
    if (!root || !root->is_object()) {
        Log::Error("{}: {}; it is ignored", source, why);
        return;
    }
    for (const auto& [key, value] : root->items()) {
        if (value.is_string()) {
            // Taken with get, because dump would keep the JSON quotes around the text.
            values[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // The JSON spelling becomes the text: 5 is stored as "5" and true as "true".
            values[key] = value.dump();
        } else {
            Log::Error("{}: field '{}' must be a text, a number or true/false; it is ignored",
                       source, key);
        }
    }
}

void RemoteValues::MergeArgument(const std::string& argument, RemoteValueMap& values) {
    // Splits at the first equals sign, so "a=b=c" sets a to "b=c" and "a=" sets it to an empty
    // text, while "=b" has no key and is refused.
    std::size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) {
        Log::Error("--remote '{}': expected key=value; it is ignored", argument);
        return;
    }
    values[argument.substr(0, equals)] = argument.substr(equals + 1);
}
