/*
 * Checks how phrases are looked up in tables read from a folder of JSON files, where the file name
 * is the language code. A lookup tries the current language, then English, then the caller's
 * fallback, and at last gives the phrase name itself. The loaded tables are shared state that each
 * Load replaces, and the current language lives in Prefs, so the fixture empties the store and
 * loads two small tables before each of its tests.
 */
#include "platform/localization/localization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before a
// following Load reads it.
void Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file) << text;
}

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        Write(dir / "en.json", R"({"claim": "Claim", "level": "Level {0}", "back": "Back"})");
        // German leaves out "back" so that one phrase has to come from English.
        Write(dir / "de.json", R"({"claim": "Einsammeln", "level": "Stufe {0}"})");
        Localization::Load(dir.Path());
    }
    void TearDown() override { Prefs::DeleteAll(); }

    TempDir dir;
};

TEST_F(LocalizationTest, FallsBackToEnglishThenTheFallbackThenThePhraseName) {
    Localization::SetLanguage("de");
    struct Case {
        std::string_view phrase, fallback, expected;
    } cases[] = {
        {"claim", "", "Einsammeln"},   {"claim", "FALLBACK!", "Einsammeln"},
        {"back", "FALLBACK!", "Back"}, {"title", "FALLBACK!", "FALLBACK!"},
        {"title", "", "title"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::Get(c.phrase, c.fallback), c.expected)
            << c.phrase << " / " << c.fallback;
    }
    EXPECT_EQ(Localization::GetIn("en", "claim"), "Claim");
}

TEST_F(LocalizationTest, AMissingPhraseIsLoggedOnce) {
    LogCapture log;
    Localization::Get("title");
    // Another fallback does not make it a new miss: the phrase name alone decides whether it was
    // logged before.
    Localization::Get("title", "FALLBACK!");
    Localization::Get("claim");
    EXPECT_EQ(log.Count(LogLevel::Info, "missing phrase \"title\""), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LocalizationTest, TheLanguageIsKeptInTheStore) {
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_EQ(Localization::Get("claim"), "Claim");

    Localization::SetLanguage("de");
    EXPECT_EQ(Prefs::GetString("LANGUAGE"), "de");
    EXPECT_EQ(Localization::Get("claim"), "Einsammeln");

    // Written past SetLanguage, yet followed at once, so the store is what counts and not a copy
    // made when the language was set.
    Prefs::SetString("LANGUAGE", "en");  // as read back from an earlier session
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_EQ(Localization::Get("claim"), "Claim");

    // A language without a table is kept, with English texts.
    Localization::SetLanguage("fr");
    EXPECT_EQ(Localization::CurrentLanguage(), "fr");
    EXPECT_EQ(Localization::Get("level"), "Level {0}");

    Log::SetMuted(true);
    // An empty code is refused, and the language set before stays.
    Localization::SetLanguage("");
    Log::SetMuted(false);
    EXPECT_EQ(Localization::CurrentLanguage(), "fr");
}

TEST_F(LocalizationTest, ABrokenFileIsSkippedWithOneErrorNamingIt) {
    Write(dir / "fr.json", R"({"claim": "Récupérer", )");
    // Valid JSON, but an array where an object of phrases is needed, so no table comes of it.
    Write(dir / "es.json", R"(["claim"])");
    // Two values are not text, yet the file costs one error, not two, and its good phrase is kept.
    Write(dir / "it.json", R"({"claim": "Riscuoti", "level": 3, "back": null})");
    Write(dir / "notes.txt", "not a table");
    Log::SetMuted(true);
    LogCapture log;
    Localization::Load(dir.Path());
    Log::SetMuted(false);

    EXPECT_EQ(log.ErrorCount(), 3);
    EXPECT_TRUE(log.HasError("fr.json"));
    EXPECT_TRUE(log.HasError("es.json"));
    EXPECT_TRUE(log.HasError("it.json"));
    // The codes come sorted, and the text file is passed over without an error of its own.
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"de", "en", "it"}));

    Localization::SetLanguage("it");
    EXPECT_EQ(Localization::Get("claim"), "Riscuoti");
    EXPECT_EQ(Localization::Get("level"), "Level {0}");
}

TEST_F(LocalizationTest, AMissingFolderLeavesNoTablesAndPhraseNamesShow) {
    Log::SetMuted(true);
    LogCapture log;
    Localization::Load(dir / "nowhere");
    Log::SetMuted(false);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(Localization::Languages().empty());
    // Even the English table from SetUp is gone, so a failed load does not keep the old tables.
    EXPECT_EQ(Localization::Get("claim"), "claim");
}

// The game's own tables: every file reads cleanly and no language has a phrase English lacks.
TEST(LocalizationData, EveryTranslatedPhraseHasAnEnglishText) {
    const std::filesystem::path folder = QUIBBET_SOURCE_DIR "/data/localization";
    LogCapture log;
    Localization::Load(folder);
    EXPECT_EQ(log.ErrorCount(), 0);
    // With a single language the loop below would only compare English with itself.
    ASSERT_GE(Localization::Languages().size(), 2u);

    std::ifstream english(folder / "en.json");
    const nlohmann::json en = nlohmann::json::parse(english);
    for (const std::string& code : Localization::Languages()) {
        std::ifstream in(folder / (code + ".json"));
        const nlohmann::json phrases = nlohmann::json::parse(in);
        for (const auto& [name, text] : phrases.items()) {
            // Checked one way only: a phrase missing from a translation falls back to English, but
            // one missing from English would have no text in the other languages.
            EXPECT_TRUE(en.contains(name)) << code << ".json: " << name;
        }
    }
}

}  // namespace
