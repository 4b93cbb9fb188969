/*
 * Checks how JSON text becomes service settings and how layers of remote values are merged. In
 * both, a bad value is reported by name and costs as little as possible: the default or the layer
 * below stands, and the good values beside it are still read. LogCapture counts the errors of each
 * case, including while the log is muted. Muting is global, so each test that expects errors
 * switches it back off.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/services/remote_values.h"
#include "platform/services/service_settings.h"
#include "support/temp_dir.h"

#include <fstream>

namespace {

std::filesystem::path Write(const TempDir& dir, const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. An existing file of that name is replaced.
    std::ofstream(dir / name) << text;
    return dir / name;
}

}  // namespace

TEST(ServiceSettings, TheGameFileLoadsCleanlyWithEveryProductPriced) {
    LogCapture log;
    ServiceSettings settings = ServiceSettings::Load(ServiceSettings::DefaultFile());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(settings.ads.sdkKey.size(), 86u);
    EXPECT_EQ(settings.ads.rewardedAdUnit.size(), 16u);
    EXPECT_EQ(settings.attribution.apiKey.size(), 32u);
    // Being present is enough to prove a price, because a product without one is dropped during
    // parsing, as AProductWithoutAPriceCannotBeSold shows.
    for (const char* id :
         {"coinpack_1", "coinpack_5", "keypack_1", "keypack_3", "remove_advertisements"}) {
        EXPECT_TRUE(settings.purchases.products.count(id)) << id;
    }
}

TEST(ServiceSettings, AWrongFieldIsNamedOnceAndKeepsItsDefault) {
    struct Case {
        std::string text;
        std::string namedInError;
    };
    // Each row pairs one bad field with a valid networkName. The faults are a wrong type, such as
    // "high" or 1 for a switch, a number out of range, such as 1.5 or 1e300, and a whole section
    // of the wrong kind, such as a list for review.
    const Case cases[] = {
        {R"({"ads": {"fillRate": "high", "networkName": "Kept"}})", "'ads.fillRate'"},
        {R"({"ads": {"fillRate": 1.5, "networkName": "Kept"}})", "'ads.fillRate'"},
        {R"({"ads": {"loadLatencySeconds": -1, "networkName": "Kept"}})",
         "'ads.loadLatencySeconds'"},
        {R"({"ads": {"loadLatencySeconds": 1e300, "networkName": "Kept"}})",
         "'ads.loadLatencySeconds'"},
        {R"({"ads": {"networkName": "Kept"}, "haptics": {"enabled": 1}})", "'haptics.enabled'"},
        {R"({"ads": {"networkName": "Kept"}, "review": []})", "'review'"},
        {R"({"ads": {"networkName": "Kept"}, "attribution": {"trackingAuthorizationStatus": 7}})",
         "'attribution.trackingAuthorizationStatus'"},
        // The address goes into a link as it stands.
        {R"({"ads": {"networkName": "Kept"}, "feedback": {"address": "a@b.c?cc=x@y.z"}})",
         "'feedback.address'"},
        {R"({"ads": {"networkName": "Kept"}, "feedback": {"address": "-o /tmp/x"}})",
         "'feedback.address'"},
    };
    Log::SetMuted(true);
    for (const Case& c : cases) {
        // A new capture for each row starts the count from zero.
        LogCapture log;
        ServiceSettings settings = ServiceSettings::Parse(c.text, "settings.json");
        EXPECT_EQ(log.ErrorCount(), 1) << c.text;
        // Together with the total of 1 above, this shows that the single error is the one naming
        // the bad field.
        EXPECT_EQ(log.Count(LogLevel::Error, "settings.json: field " + c.namedInError), 1)
            << c.text;
        EXPECT_EQ(settings.ads.networkName, "Kept") << "the other fields are still read";
        EXPECT_EQ(settings.ads.fillRate, 1.0);
        // A value out of range is replaced by the default, not clamped: a latency of -1 gives 0.5,
        // not 0.
        EXPECT_EQ(settings.ads.loadLatencySeconds, 0.5);
        EXPECT_TRUE(settings.haptics.enabled);
        EXPECT_EQ(settings.attribution.trackingAuthorizationStatus, -1);
        // Compared with a fresh object, so the default address can change without touching this
        // test.
        EXPECT_EQ(settings.feedback.address, FeedbackSettings{}.address);
    }
    Log::SetMuted(false);
}

TEST(ServiceSettings, AProductWithoutAPriceCannotBeSold) {
    Log::SetMuted(true);
    LogCapture log;
    ServiceSettings settings = ServiceSettings::Parse(
        R"({"purchases": {"products": {"a": {"price": 1.5}, "b": {"title": "B"}, "c": 3}}})",
        "settings.json");
    Log::SetMuted(false);
    // Product a survives and, having no title, takes its id as one. Product b lacks a price and c
    // is not an object, so both are left out with one error each.
    EXPECT_EQ(settings.purchases.products.size(), 1u);
    EXPECT_EQ(settings.purchases.products.at("a").price, 1.5);
    EXPECT_EQ(settings.purchases.products.at("a").title, "a");
    EXPECT_TRUE(log.HasError("'purchases.products.b.price'"));
    EXPECT_TRUE(log.HasError("'purchases.products.c'"));
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(ServiceSettings, AnUnreadableFileGivesOneErrorAndAllDefaults) {
    TempDir dir;
    Log::SetMuted(true);
    // The first text is cut short; the second is valid JSON, but its root is a list instead of an
    // object.
    for (const std::string& text : {std::string("{\"ads\": "), std::string("[1, 2]")}) {
        LogCapture log;
        ServiceSettings settings = ServiceSettings::Load(Write(dir, "settings.json", text));
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.HasError((dir / "settings.json").string()));
        EXPECT_EQ(settings.ads.networkName, "Local Network");
        EXPECT_TRUE(settings.purchases.products.empty());
    }
    LogCapture log;
    // A settings file that does not exist is an error, unlike an absent override file for remote
    // values.
    ServiceSettings::Load(dir / "missing.json");
    EXPECT_EQ(log.ErrorCount(), 1);
    Log::SetMuted(false);
}

TEST(RemoteValues, DataDefaultsThenTheDataFolderFileThenArgumentsWin) {
    TempDir dir;
    auto defaults = Write(dir, "defaults.json",
                          R"({"inter_time": "60s", "use_flatkit": "1", "anim_type": "wiggle"})");
    auto overrides = Write(dir, "remote_config.json",
                           R"({"inter_time": "30s", "use_flatkit": "0", "piles_enabled": 1})");
    LogCapture log;
    // Later layers win key by key: use_flatkit goes from 1 to 0 to 2, while inter_time stops at
    // the override's 30s. An argument is split at its first '=', so "extra=a=b" gives "a=b", and
    // "anim_type=" sets an empty value instead of being ignored. The number 1 for piles_enabled is
    // stored as text.
    RemoteValueMap values =
        RemoteValues::Load(defaults, overrides, {"use_flatkit=2", "anim_type=", "extra=a=b"});
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(values, (RemoteValueMap{{"inter_time", "30s"},
                                      {"use_flatkit", "2"},
                                      {"anim_type", ""},
                                      {"piles_enabled", "1"},
                                      {"extra", "a=b"}}));
    // No override file is the normal case.
    EXPECT_EQ(RemoteValues::Load(defaults, dir / "none.json", {}).at("inter_time"), "60s");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(RemoteValues, MalformedLayersAreNamedAndTheLayerBelowStands) {
    TempDir dir;
    auto defaults = Write(dir, "defaults.json", R"({"inter_time": "60s", "anim_type": "wiggle"})");
    Log::SetMuted(true);
    {
        LogCapture log;
        auto broken = Write(dir, "remote_config.json", R"({"inter_time": "30s",)");
        // The file breaks off after a readable inter_time, yet none of it is used and 60s remains.
        // The other two errors are arguments: one has no name before '=', the other has no '=' at
        // all.
        RemoteValueMap values = RemoteValues::Load(defaults, broken, {"=5", "inter_time"});
        EXPECT_EQ(values.at("inter_time"), "60s");
        EXPECT_EQ(log.ErrorCount(), 3);
        EXPECT_TRUE(log.HasError(broken.string()));
        EXPECT_TRUE(log.HasError("--remote '=5'"));
        EXPECT_TRUE(log.HasError("--remote 'inter_time'"));
    }
    {
        LogCapture log;
        auto partly =
            Write(dir, "remote_config.json", R"({"inter_time": {"s": 30}, "anim_type": "bounce"})");
        // This file parses, so it is judged value by value: the object given for inter_time is
        // refused, while "bounce" replaces "wiggle".
        RemoteValueMap values = RemoteValues::Load(defaults, partly, {});
        EXPECT_EQ(values.at("inter_time"), "60s");
        EXPECT_EQ(values.at("anim_type"), "bounce");
        EXPECT_EQ(log.Count(LogLevel::Error, "field 'inter_time'"), 1);
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    Log::SetMuted(false);
}
