/*
 * Feeds damaged JSON to the parser, as a string and as a stream, and then to three readers of
 * configuration text. Failures must come back as a reason that names the last field reached, and
 * each reader must turn that into one error line.
 */
#include "platform/store/json_text.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/services/remote_values.h"
#include "platform/services/service_settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(JsonText, EveryKindOfDamageIsAReasonNamingTheLastField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The damage is a number too large for a double, a lone surrogate, a byte that is not UTF-8,
    // and text cut short. The last two cases reach no field, so their reason must name none.
    for (const Case& c :
         {Case{R"({"a": 1, "rate": 1e400})", "rate"}, Case{R"({"b": {"rate": -1e999}})", "rate"},
          Case{R"({"name": "\udc00"})", "name"}, Case{"{\"name\": \"\xff\"}", "name"},
          Case{R"({"a": [1, 2,)", "a"}, Case{"", ""}, Case{"[1e400]", ""}}) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(ParseJsonText(std::string_view(c.text), why));
        std::istringstream in(c.text);
        std::string whyFromStream;
        EXPECT_FALSE(ParseJsonText(in, whyFromStream));
        EXPECT_EQ(why, whyFromStream);
        EXPECT_EQ(why.find("not valid JSON"), 0u) << why;
        // Compares two truth values: the phrase must be there exactly when a field is expected.
        EXPECT_EQ(why.find("at field \"" + std::string(c.field) + '"') != std::string::npos,
                  *c.field != '\0')
            << why;
    }
    std::string why;
    EXPECT_EQ(ParseJsonText(std::string_view(R"({"a": [1.5]})"), why)->at("a")[0], 1.5);
}

// The settings, the remote values and the phrase tables read through the same parser: a number
// out of range is one line naming the file and the field, and their fallback.
TEST(JsonText, SettingsRemoteValuesAndPhrasesReportAnOverflowOnce) {
    const std::string text = R"({"fillRate": 1e400})";
    LogCapture log;
    ServiceSettings::Parse(text, "settings.json");
    RemoteValueMap values;
    RemoteValues::MergeJson(text, "remote_defaults.json", values);
    TempDir phrases;
    std::ofstream(phrases / "en.json") << text;
    Localization::Load(phrases.Path());
    ASSERT_EQ(log.ErrorCount(), 3);
    for (const char* file : {"settings.json", "remote_defaults.json", "en.json"}) {
        EXPECT_EQ(log.Count(LogLevel::Error, file), 1) << file;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "at field \"fillRate\""), 3);
    EXPECT_TRUE(values.empty());
    // Loads the phrase tables beside the default settings again, so later tests do not run on the
    // broken one.
    Localization::Load(ServiceSettings::DefaultFile().parent_path() / "localization");
}

}  // namespace
