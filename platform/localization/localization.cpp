/*
 * Looks up phrases in one table per language, each read from a JSON file named after its language
 * code. The first use loads the default folder unless Load has already run with another. A lookup
 * tries the language asked for, then English, then the caller's fallback and last the phrase name
 * itself. The chosen language is kept in Prefs and not with the tables, so loading again doesn't
 * change it.
 */
#include "platform/localization/localization.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/log/log.h"
#include "platform/store/design_folder.h"
#include "platform/store/json_text.h"
#include "platform/store/prefs.h"

namespace {

constexpr std::string_view kLanguageKey = "LANGUAGE";

using Table = std::map<std::string, std::string, std::less<>>;

struct Tables {
    // Set even when the folder can't be read, so a failed load is not tried again at every lookup.
    bool loaded = false;
    std::map<std::string, Table, std::less<>> byLanguage;
    // Phrases already reported missing, so a label redrawn every frame logs once.
    std::set<std::string, std::less<>> reported;
};

Tables& State() {
    static Tables tables;
    return tables;
}

Tables& Loaded() {
    Tables& tables = State();
    if (!tables.loaded) Localization::Load(DesignFolder::Get() / "localization");
    return tables;
}

// Null for an unknown language as well as for a missing phrase. The pointer leads into the tables
// and is good only until the next Load, which is why GetIn returns a copy.
const std::string* Find(const Tables& tables, std::string_view language,
                        std::string_view phraseName) {
    auto table = tables.byLanguage.find(language);
    if (table == tables.byLanguage.end()) return nullptr;
    auto text = table->second.find(phraseName);
    return text == table->second.end() ? nullptr : &text->second;
}

// The phrases of one file, or nothing (after one error line) when it is not an object of texts.
// Entries whose value is not a text are left out, with one error line for the file.
std::optional<Table> ReadTable(const std::filesystem::path& file) {
    std::ifstream in(file);
    // The reason logged if the file doesn't open; later failures have their own chance to replace
    // it.
    std::string why = "cannot be read";
    std::optional<nlohmann::json> read = in.is_open() ? ParseJsonText(in, why) : std::nullopt;
    if (read && !read->is_object()) why = "not a JSON object of phrases";
    if (!read || !read->is_object()) {
        Log::Error("Localization: {}: {}; skipped", file.string(), why);
        return std::nullopt;
    }
    const nlohmann::json& json = *read;
    Table table;
    int notText = 0;
    std::string firstNotText;
    for (const auto& [name, text] : json.items()) {
        if (text.is_string()) {
            table.emplace(name, text.get<std::string>());
        } else if (notText++ == 0) {
            firstNotText = name;
        }
    }
    if (notText > 0) {
        Log::Error("Localization: {} has {} phrase(s) that are not texts, first \"{}\"",
                   file.string(), notText, firstNotText);
    }
    return table;
}

}  // namespace

std::string Localization::Get(std::string_view phraseName, std::string_view fallback) {
    return GetIn(CurrentLanguage(), phraseName, fallback);
}

std::string Localization::GetIn(std::string_view language, std::string_view phraseName,
                                std::string_view fallback) {
    Tables& tables = Loaded();
    // A phrase whose text is empty counts as found and is returned empty, without trying English.
    if (const std::string* text = Find(tables, language, phraseName)) return *text;
    if (const std::string* text = Find(tables, kEnglish, phraseName)) return *text;
    // Remembered by phrase name alone, so a phrase missing in two languages is logged once.
    if (!tables.reported.contains(phraseName)) {
        tables.reported.emplace(phraseName);
        Log::Info("Localization: missing phrase \"{}\"", phraseName);
    }
    return std::string(fallback.empty() ? phraseName : fallback);
}

void Localization::SetLanguage(std::string code) {
    if (code.empty()) {
        Log::Error("Localization: empty language code ignored");
        return;
    }
    // The code is stored even without a table: lookups fall through to English until a Load brings
    // phrases for it.
    if (!Loaded().byLanguage.contains(code)) {
        Log::Info("Localization: no phrases in \"{}\", English texts are used", code);
    }
    Prefs::SetString(kLanguageKey, code);
}

std::string Localization::CurrentLanguage() {
    std::string code = Prefs::GetString(kLanguageKey);
    return code.empty() ? std::string(kEnglish) : code;
}

// The codes come out sorted, being the keys of a map.
std::vector<std::string> Localization::Languages() {
    std::vector<std::string> codes;
    for (const auto& [code, table] : Loaded().byLanguage)
        codes.push_back(code);
    return codes;
}

void Localization::Load(const std::filesystem::path& folder) {
    Tables& tables = State();
    // Starting afresh drops languages absent from the new folder and lets missing phrases be
    // reported again.
    tables = Tables{};
    tables.loaded = true;

    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code forms report a failure through `error` instead of throwing. After one, even
    // the files already found are left unread and no language is loaded.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (error) {
        Log::Error("Localization: cannot read the phrase folder {}: {}", folder.string(),
                   error.message());
        return;
    }
    // Directory order is unspecified; sorting makes files load, and log their errors, in the same
    // order on every run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        if (std::optional<Table> table = ReadTable(file)) {
            // The file name without its extension is the code: de.json fills "de". A file that
            // failed to read adds no language.
            tables.byLanguage[file.stem().string()] = std::move(*table);
        }
    }
}
