/*
 * Checks the mission list's file format from the outer bytes to the single members. A list is
 * written as JSON, turned into Base64 and wrapped as the one string of a binary stream; reading
 * undoes these layers in reverse and gives either the missions or a reason for refusing. The tests
 * first pin down each layer alone, then the exact bytes of a known list and the round trip. The
 * later ones feed in lists from other writers, damaged files and altered bytes, building most of
 * them from the same header, record and end pieces.
 */
#include "goals/mission_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

/// The header record of a stream whose root is object 1 and which carries no headers.
const std::string kHeader = "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"s;
/// The string record's type and its object id 1.
const std::string kStringRecord = "\x06\x01\x00\x00\x00"s;
// The end record is this single byte and has to be the last one of the file. The `s` suffixes on
// these constants keep zero bytes, which would end a plain C string early.
const std::string kEnd = "\x0b"s;

// A mission with few members set, so the rest show up in the JSON with their defaults and the
// expected text can be written out by hand.
MissionData PushMission() {
    MissionData m;
    m.missionType = MissionType::ButtonPresses;
    m.missionDescription = "Push {0}";
    m.missionRewardMultiplier = 12.0f;
    m.timesToPress = 50;
    m.pressTimes = 7;
    return m;
}

/// Every member set away from its default, money with large magnitudes.
MissionData FullMission() {
    MissionData m;
    m.missionType = MissionType::UpgradeAmount;
    // Quotes need escaping in JSON and the other characters take several bytes in UTF-8, so the
    // round trip covers both.
    m.missionDescription = "Level \"{0}\" {1}× – ünïcode";
    m.missionRewardMultiplier = 9.0f;
    m.isCompleted = true;
    m.isClaimed = true;
    m.timesToPress = 1;
    m.pressTimes = 2;
    m.amountToCollect = BigNumber(123.456789012345, 17);
    m.currentCollected = BigNumber(0.5, 3);
    m.upgradeTarget = "HammerUpgrade";
    m.levelsToUpgrade = 3;
    m.currUpgrades = 4;
    m.spendAmount = BigNumber(999.999, 250);
    // A third has no finite decimal or binary form, so it comes back equal only if the JSON
    // carries enough digits for the exact double.
    m.currSpent = BigNumber(1.0 / 3.0, 2);
    m.chestsToCollect = 5;
    m.currChests = 6;
    m.diamondsToCollect = 7;
    m.currDiamonds = 8;
    // The two ends of the 32-bit range. The lowest is written as a subtraction because 2147483648
    // alone does not fit an int, and the minus sign is applied only afterwards.
    m.adsToWatch = 2147483647;
    m.adsWatched = -2147483647 - 1;
    return m;
}

// Compares member by member so that a failure names the one that differs. A new member of
// MissionData has to be added here and in FullMission, or the round trip says nothing about it.
void ExpectSame(const MissionData& a, const MissionData& b) {
    EXPECT_EQ(a.missionType, b.missionType);
    EXPECT_EQ(a.missionDescription, b.missionDescription);
    EXPECT_EQ(a.missionRewardMultiplier, b.missionRewardMultiplier);
    EXPECT_EQ(a.isCompleted, b.isCompleted);
    EXPECT_EQ(a.isClaimed, b.isClaimed);
    EXPECT_EQ(a.timesToPress, b.timesToPress);
    EXPECT_EQ(a.pressTimes, b.pressTimes);
    // Money is compared by coefficient and magnitude separately and exactly, so a value that is
    // merely equal in size but split differently would fail.
    for (auto [x, y] : {std::pair{a.amountToCollect, b.amountToCollect},
                        {a.currentCollected, b.currentCollected},
                        {a.spendAmount, b.spendAmount},
                        {a.currSpent, b.currSpent}}) {
        EXPECT_EQ(x.coefficient, y.coefficient);
        EXPECT_EQ(x.magnitude, y.magnitude);
    }
    EXPECT_EQ(a.upgradeTarget, b.upgradeTarget);
    EXPECT_EQ(a.levelsToUpgrade, b.levelsToUpgrade);
    EXPECT_EQ(a.currUpgrades, b.currUpgrades);
    EXPECT_EQ(a.chestsToCollect, b.chestsToCollect);
    EXPECT_EQ(a.currChests, b.currChests);
    EXPECT_EQ(a.diamondsToCollect, b.diamondsToCollect);
    EXPECT_EQ(a.currDiamonds, b.currDiamonds);
    EXPECT_EQ(a.adsToWatch, b.adsToWatch);
    EXPECT_EQ(a.adsWatched, b.adsWatched);
}

}  // namespace

TEST(MissionFile, Base64IsTheStandardPaddedForm) {
    // The lengths 1 to 6 go twice through the three padding cases (two signs, one, none). The last
    // vector has bytes above 127 and a zero byte, and its text uses the `/` of the standard
    // alphabet.
    const std::pair<std::string, std::string> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"},
                                                           {"\xff\xfe\x00"s, "//4A"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(MissionFile::ToBase64(bytes), text);
        EXPECT_EQ(MissionFile::FromBase64(text), bytes) << text;
    }
}

TEST(MissionFile, StringLengthIsASevenBitPrefix) {
    // Each prefix byte holds seven bits, lowest first, and its top bit says that another follows.
    // 300 is 2 × 128 + 44, so the bytes are 44 | 0x80 = 0xac and then 0x02. The pairs 127/128 and
    // 16383/16384 sit on either side of the step to a longer prefix.
    const std::pair<size_t, std::string> cases[] = {{0, "\x00"s},        {127, "\x7f"},
                                                    {128, "\x80\x01"},   {300, "\xac\x02"},
                                                    {16383, "\xff\x7f"}, {16384, "\x80\x80\x01"}};
    for (const auto& [length, prefix] : cases) {
        const std::string text(length, 'A');
        EXPECT_EQ(MissionFile::StringStream(text), kHeader + kStringRecord + prefix + text + kEnd)
            << length;
        std::string why;
        EXPECT_EQ(
            MissionFile::ReadStringStream(kHeader + kStringRecord + prefix + text + kEnd, why),
            text);
    }
}

// The whole file of one push mission, byte for byte: what a .NET binary formatter reads as one
// string holding the Base64 of this JSON.
TEST(MissionFile, KnownListHasTheseExactBytes) {
    const std::string json = R"({
    "missions": [
        {
            "missionData": {
                "missionType": 0,
                "missionDescription": "Push {0}",
                "missionRewardMultiplier": 12.0,
                "isCompleted": false,
                "isClaimed": false,
                "timesToPress": 50,
                "pressTimes": 7,
                "amountToCollect": {
                    "coefficient": 0.0,
                    "magnitude": 0
                },
                "currentCollected": {
                    "coefficient": 0.0,
                    "magnitude": 0
                },
                "upgradeTarget": "",
                "levelsToUpgrade": 0,
                "currUpgrades": 0,
                "spendAmount": {
                    "coefficient": 0.0,
                    "magnitude": 0
                },
                "currSpent": {
                    "coefficient": 0.0,
                    "magnitude": 0
                },
                "chestsToCollect": 0,
                "currChests": 0,
                "diamondsToCollect": 0,
                "currDiamonds": 0,
                "adsToWatch": 0,
                "adsWatched": 0
            }
        }
    ]
})";
    const MissionData mission = PushMission();
    // Compared as text, so the member order, the four-space indentation and the `.0` on whole
    // floats are all part of what is fixed here.
    EXPECT_EQ(MissionFile::ToJson({&mission}), json);

    const std::string text = MissionFile::ToBase64(json);
    // Between 128 and 16383 the length prefix is exactly two bytes, the only form built below. A
    // JSON outside that range stops here instead of failing with a confusing byte difference.
    ASSERT_GT(text.size(), 127u);
    ASSERT_LT(text.size(), 16384u);
    // The first byte takes the low seven bits with the continuation bit set, the second the
    // remaining bits.
    const std::string prefix{static_cast<char>(0x80 | (text.size() & 0x7f)),
                             static_cast<char>(text.size() >> 7)};
    EXPECT_EQ(MissionFile::Write({&mission}), kHeader + kStringRecord + prefix + text + kEnd);
}

TEST(MissionFile, RoundTripKeepsEveryMemberInOrder) {
    const MissionData full = FullMission();
    const MissionData push = PushMission();
    std::string why;
    // Two different missions in one file, so that swapped or merged elements would be noticed.
    const auto read = MissionFile::Read(MissionFile::Write({&full, &push}), why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->size(), 2u);
    ExpectSame((*read)[0], full);
    ExpectSame((*read)[1], push);

    // An empty list is a valid file: the result is present and holds no missions, unlike a
    // refusal, which gives no result.
    const auto empty = MissionFile::Read(MissionFile::Write({}), why);
    ASSERT_TRUE(empty) << why;
    EXPECT_TRUE(empty->empty());
}

// What another writer may leave out or add: absent members take their defaults, unknown ones
// and an upgrade reference of another form are no error.
TEST(MissionFile, ReadsOtherWritersLists) {
    // The mission type is stored as its number, here 5 for DiamondCount. The object given for
    // `upgradeTarget` is not a text and is read as an empty one, where a number for the
    // description is refused in the test below.
    const std::string json =
        R"({"missions": [{"missionData": {"missionType": 5, "diamondsToCollect": 3,
            "upgradeTarget": {"instanceID": 0}, "extra": [1, 2]}}]})";
    std::string why;
    const auto read =
        MissionFile::Read(MissionFile::StringStream(MissionFile::ToBase64(json)), why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].missionType, MissionType::DiamondCount);
    EXPECT_EQ((*read)[0].diamondsToCollect, 3);
    EXPECT_EQ((*read)[0].upgradeTarget, "");
    EXPECT_FALSE((*read)[0].isCompleted);
}

TEST(MissionFile, RefusesEveryDamagedForm) {
    const MissionData mission = PushMission();
    const std::string good = MissionFile::Write({&mission});
    // Puts any text into a correct stream and Base64 layer, so a refusal can only come from the
    // JSON or its members.
    const auto withJson = [](const std::string& json) {
        return MissionFile::StringStream(MissionFile::ToBase64(json));
    };
    const auto withMember = [&](const std::string& member) {
        return withJson(R"({"missions": [{"missionData": {)" + member + "}}]}");
    };
    // The string record with its prefix and text, and the end record: byte 0 is the record type,
    // bytes 1 to 4 the object id.
    const std::string body = good.substr(kHeader.size());
    // Each case breaks one rule and keeps the rest intact. The six-byte length still decodes to 4,
    // the true length of `QUFB`, so only its size is wrong. In the next case 0x10 in the fifth
    // byte sets bit 32, which would also leave 4 if cut to 32 bits. `e30=` would be the Base64 of
    // `{}`, so the variants differ from it only in form. 4294967296 would likewise wrap to 0 in a
    // 32-bit int.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a stream", "{\"missions\": []}"},
        {"header record type", "\x01" + good.substr(1)},
        {"stream version", kHeader.substr(0, 9) + "\x02\x00\x00\x00"s + kHeader.substr(13) + body},
        {"not a string record", kHeader + "\x05" + body.substr(1)},
        {"object id not the root", kHeader + "\x06\x02\x00\x00\x00"s + body.substr(5)},
        {"length past the end", kHeader + kStringRecord + "\xff\xff\xff\xff\x07" + "QUFB" + kEnd},
        {"length of six bytes",
         kHeader + kStringRecord + "\x84\x80\x80\x80\x80\x00"s + "QUFB" + kEnd},
        {"length above 32 bits", kHeader + kStringRecord + "\x84\x80\x80\x80\x10"s + "QUFB" + kEnd},
        {"no end record", good.substr(0, good.size() - 1) + "\x0c"},
        {"bytes after the end", good + "\x00"s},
        {"not Base64", MissionFile::StringStream("e30!")},
        {"Base64 unpadded", MissionFile::StringStream("e30")},
        {"Base64 padding inside", MissionFile::StringStream("e3==e30=")},
        {"Base64 whitespace", MissionFile::StringStream("e3 0")},
        {"not JSON", withJson("{\"missions\": [")},
        {"not UTF-8", withJson("{\"missions\": [], \"x\": \"\xff\"}")},
        {"no missions", withJson(R"({"list": []})")},
        {"missions not a list", withJson(R"({"missions": {}})")},
        {"root a list", withJson(R"([{"missions": []}])")},
        {"element without missionData", withJson(R"({"missions": [{"data": {}}]})")},
        {"missionData not an object", withJson(R"({"missions": [{"missionData": 3}]})")},
        {"type out of range", withMember(R"("missionType": 7)")},
        {"type negative", withMember(R"("missionType": -1)")},
        {"int a float", withMember(R"("pressTimes": 1.5)")},
        {"int beyond 32 bits", withMember(R"("timesToPress": 4294967296)")},
        {"bool a text", withMember(R"("isCompleted": "yes")")},
        {"text a number", withMember(R"("missionDescription": 4)")},
        {"float beyond 32 bits", withMember(R"("missionRewardMultiplier": 1e300)")},
        {"money not an object", withMember(R"("currSpent": 5)")},
        {"money coefficient a text",
         withMember(R"("currSpent": {"coefficient": "1", "magnitude": 0})")},
        {"money magnitude a float",
         withMember(R"("currSpent": {"coefficient": 1, "magnitude": 0.5})")},
    };
    for (const auto& [name, bytes] : cases) {
        // Declared anew for each case, so a reason left by the one before cannot hide a missing
        // one.
        std::string why;
        EXPECT_FALSE(MissionFile::Read(bytes, why)) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
}

// A file cut short anywhere, or with any one byte changed, is refused or read; never past its end.
TEST(MissionFile, TruncatedOrFlippedBytesNeverReadPastTheEnd) {
    const MissionData full = FullMission();
    const std::string good = MissionFile::Write({&full});
    // Stops one short of the full size, since the whole file is valid. Every shorter cut lacks at
    // least the end record and therefore has to be refused.
    for (size_t size = 0; size < good.size(); ++size) {
        // A copy of exactly `size` bytes, so that a read past it is caught by a sanitizer.
        const std::vector<char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        std::string why;
        EXPECT_FALSE(MissionFile::Read(std::string_view(cut.data(), cut.size()), why)) << size;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        // The masks change the lowest bit, the highest bit and all eight bits of a byte. The
        // result is not checked, because a changed letter inside the Base64 text can still give a
        // readable list; what counts is that the call returns.
        for (const unsigned char flip : {0x01, 0x80, 0xff}) {
            // Starts from the good file each time, so exactly one byte differs.
            std::string bytes = good;
            bytes[at] = static_cast<char>(bytes[at] ^ flip);
            std::string why;
            (void)MissionFile::Read(bytes, why);
        }
    }
}
