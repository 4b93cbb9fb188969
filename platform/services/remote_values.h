// The values the remote configuration serves on this machine: the designers' defaults in
// data/remote_defaults.json, overridden by remote_config.json in the data folder, overridden in
// turn by `--remote key=value` on the command line. Every value is a text.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using RemoteValueMap = std::map<std::string, std::string>;

class RemoteValues {
public:
    /// The defaults file of the designer data folder (remote_defaults.json there).
    static std::filesystem::path DefaultsFile();

    /// Layers `defaultsFile` < `overrideFile` < `arguments` (each "key=value", later wins).
    /// A missing override file is normal; a file that is not a JSON object, an entry that is not
    /// a text, number or true/false, or an argument without "=" or key gives one error line naming
    /// the file or argument and the entry, and the layer below stands.
    static RemoteValueMap Load(const std::filesystem::path& defaultsFile,
                               const std::filesystem::path& overrideFile,
                               const std::vector<std::string>& arguments);

    /// Adds the entries of one JSON object of values to `values`; `source` names it in errors.
    static void MergeJson(const std::string& text, const std::string& source,
                          RemoteValueMap& values);
    /// Applies one "key=value" argument (the value may be empty).
    static void MergeArgument(const std::string& argument, RemoteValueMap& values);
};
