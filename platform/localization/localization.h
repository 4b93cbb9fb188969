// Translated texts of the game: one table of phrases per language, looked up by phrase name.
// Every label, title and description in the game comes from here; the tables are the JSON files
// under data/localization/ (one flat object phrase name -> text per language, "de.json").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class Localization {
public:
    static constexpr std::string_view kEnglish = "en";

    /// The text of `phraseName` in the current language, else in English, else `fallback` when
    /// one is given, else the phrase name itself. A phrase found in neither language is logged
    /// once. Loads the game's own tables on first use unless Load was called.
    static std::string Get(std::string_view phraseName, std::string_view fallback = {});
    /// As Get, in `language` instead of the current one (store keys use the English names).
    static std::string GetIn(std::string_view language, std::string_view phraseName,
                             std::string_view fallback = {});

    /// Makes `code` ("en", "de") the current language, kept in the store as "LANGUAGE".
    static void SetLanguage(std::string code);
    /// The current language code; English until one is set.
    static std::string CurrentLanguage();
    /// Codes of the languages that have a table, sorted.
    static std::vector<std::string> Languages();

    /// Replaces every table with the *.json files of `folder`, each named after its language
    /// code. A file that cannot be read as an object of phrases is skipped with one error line.
    static void Load(const std::filesystem::path& folder);
};
