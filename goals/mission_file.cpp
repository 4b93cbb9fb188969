/*
 * Converts a list of missions to the bytes of the save file and back. Write nests three layers:
 * ToJson makes the text, ToBase64 encodes it, and StringStream wraps that as the single string of
 * a binary stream. Read peels them off in reverse order and stops at the first layer that fails,
 * returning nothing and leaving the reason in `why`. Reading is all or nothing: one bad mission
 * rejects the whole list. The functions share no state and touch no files themselves.
 */
#include "goals/mission_file.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

// Index: [Stream records] [Base64] [JSON] [Whole file]

namespace {

// [SECTION] Stream records

constexpr uint8_t kHeaderRecord = 0;
constexpr uint8_t kStringRecord = 6;
constexpr uint8_t kEndRecord = 11;
/// The one object of the stream, and the stream's root.
constexpr int32_t kObjectId = 1;
/// The header's id when the stream carries no headers.
constexpr int32_t kNoHeaders = -1;
// The reader accepts exactly this version pair, so changing either number makes files written
// earlier unreadable.
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
/// A 32-bit length takes at most five 7-bit groups.
constexpr int kMaxLengthBytes = 5;

void PutInt32(std::string& out, int32_t value) {
    // Lowest byte first, whatever the machine's own order: 1 becomes 01 00 00 00 and -1 becomes
    // four FF bytes. StreamReader::Int32 is the inverse.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(bits >> shift));
}

/// Reads the stream front to back; every read first checks that its bytes are there.
class StreamReader {
public:
    explicit StreamReader(std::string_view bytes) : bytes(bytes) {}

    bool Byte(uint8_t& out) {
        if (at >= bytes.size()) return false;
        out = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool Int32(int32_t& out) {
        if (bytes.size() - at < 4) return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at++])) << (8 * i);
        out = static_cast<int32_t>(bits);
        return true;
    }
    /// A length written as 7-bit groups, low group first, the top bit of a byte saying that
    /// another follows; at most five bytes and no more than a 32-bit signed length.
    bool Length(uint32_t& out) {
        out = 0;
        for (int i = 0; i < kMaxLengthBytes; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            // The fifth group is shifted by 28, so only its lowest three bits fit a signed 32-bit
            // length. The test also refuses a fifth byte that announces a sixth.
            if (i == kMaxLengthBytes - 1 && b > 0x07) return false;
            // The bytes AC 02 give 44 from the first group plus 2 × 128 from the second, which is
            // 300.
            out |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Bytes(size_t count, std::string_view& out) {
        // Compares with what is left instead of adding count to the position, so a huge count
        // cannot wrap around and pass.
        if (bytes.size() - at < count) return false;
        out = bytes.substr(at, count);
        at += count;
        return true;
    }
    bool AtEnd() const { return at == bytes.size(); }

private:
    // Only a view: the caller's bytes must outlive the reader and the pieces that Bytes hands out.
    std::string_view bytes;
    // Never passes bytes.size(), which keeps the unsigned subtractions in Int32 and Bytes from
    // wrapping.
    size_t at = 0;
};

// [SECTION] Base64

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The 6-bit value of each character, -1 for characters outside the alphabet.
constexpr std::array<int8_t, 256> DecodeTable() {
    std::array<int8_t, 256> table{};
    for (int8_t& entry : table)
        entry = -1;
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
// 'A' maps to 0 and '/' to 63. The padding sign '=' is not in the alphabet and stays at -1, so
// FromBase64 has to allow it explicitly.
constexpr std::array<int8_t, 256> kDecode = DecodeTable();

// [SECTION] JSON

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// RecordReader::Number looks for these two keys, so a rename has to be made in both places.
OrderedJson BigNumberJson(const BigNumber& value) {
    OrderedJson out = OrderedJson::object();
    out["coefficient"] = value.coefficient;
    out["magnitude"] = value.magnitude;
    return out;
}

OrderedJson MissionJson(const MissionData& m) {
    // The ordered type writes members in the order they are added, so the order of these lines is
    // the order in the file. Each key must match the one ReadMission asks for; a key that differs
    // would read back as the default, without an error.
    OrderedJson data = OrderedJson::object();
    data["missionType"] = static_cast<int32_t>(m.missionType);
    data["missionDescription"] = m.missionDescription;
    // A double holds every float exactly, so the narrowing in RecordReader::Float gives back the
    // same value.
    data["missionRewardMultiplier"] = static_cast<double>(m.missionRewardMultiplier);
    data["isCompleted"] = m.isCompleted;
    data["isClaimed"] = m.isClaimed;
    data["timesToPress"] = m.timesToPress;
    data["pressTimes"] = m.pressTimes;
    data["amountToCollect"] = BigNumberJson(m.amountToCollect);
    data["currentCollected"] = BigNumberJson(m.currentCollected);
    data["upgradeTarget"] = m.upgradeTarget;
    data["levelsToUpgrade"] = m.levelsToUpgrade;
    data["currUpgrades"] = m.currUpgrades;
    data["spendAmount"] = BigNumberJson(m.spendAmount);
    data["currSpent"] = BigNumberJson(m.currSpent);
    data["chestsToCollect"] = m.chestsToCollect;
    data["currChests"] = m.currChests;
    data["diamondsToCollect"] = m.diamondsToCollect;
    data["currDiamonds"] = m.currDiamonds;
    data["adsToWatch"] = m.adsToWatch;
    data["adsWatched"] = m.adsWatched;
    OrderedJson mission = OrderedJson::object();
    mission["missionData"] = std::move(data);
    return mission;
}

/// Reads the members of one record. A member that is absent keeps its default; one of the
/// wrong type fails the whole record with the member's name.
class RecordReader {
public:
    RecordReader(const Json& object, std::string& why) : object(object), why(why) {}

    void Int(const char* name, int32_t& out) {
        const Json* v = Member(name);
        if (v == nullptr) return;
        // The parser stores non-negative integers as unsigned and negative ones as signed, hence
        // the two branches. 3000000000 fits neither and fails, and so does 5.0, which is stored as
        // a floating-point number.
        if (v->is_number_unsigned() && v->get<uint64_t>() <= INT32_MAX) {
            out = static_cast<int32_t>(v->get<uint64_t>());
        } else if (v->is_number_integer() && !v->is_number_unsigned() &&
                   v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX) {
            out = static_cast<int32_t>(v->get<int64_t>());
        } else {
            Fail(name, "not a 32-bit integer");
        }
    }
    void Double(const char* name, double& out) {
        const Json* v = Member(name);
        if (v == nullptr) return;
        if (!v->is_number() || !std::isfinite(v->get<double>())) return Fail(name, "not a number");
        out = v->get<double>();
    }
    void Float(const char* name, float& out) {
        // Starts from the current value, so an absent member passes through and leaves the default
        // in place.
        double value = out;
        Double(name, value);
        // Has to come before the cast: converting a double beyond the range of float, such as
        // 1e39, is undefined.
        if (std::fabs(value) > FLT_MAX) return Fail(name, "out of range");
        out = static_cast<float>(value);
    }
    void Bool(const char* name, bool& out) {
        const Json* v = Member(name);
        if (v == nullptr) return;
        if (!v->is_boolean()) return Fail(name, "not true or false");
        out = v->get<bool>();
    }
    void Text(const char* name, std::string& out) {
        const Json* v = Member(name);
        if (v == nullptr) return;
        if (!v->is_string()) return Fail(name, "not a text");
        out = v->get<std::string>();
    }
    void Number(const char* name, BigNumber& out) {
        const Json* v = Member(name);
        if (v == nullptr) return;
        if (!v->is_object()) return Fail(name, "not a coefficient and a magnitude");
        RecordReader parts(*v, why);
        // A missing part counts as 0 here, so an empty object reads as coefficient 0 and magnitude
        // 0 and does not fail.
        double coefficient = 0.0;
        int32_t magnitude = 0;
        parts.Double("coefficient", coefficient);
        parts.Int("magnitude", magnitude);
        if (parts.failed) {
            // The nested reader writes into the same `why`, so its reason is copied before Fail
            // builds the new one around it. The result names both levels, as in "amountToCollect:
            // coefficient: not a number".
            const std::string inner = why;
            return Fail(name, inner.c_str());
        }
        out = BigNumber(coefficient, magnitude);
    }
    /// An upgrade reference: the upgrade's name. Anything else names no upgrade.
    void Reference(const char* name, std::string& out) {
        const Json* v = Member(name);
        // Unlike the other reads, this one neither keeps the old value nor fails: an absent or
        // mistyped member empties the name, and the mission then counts no upgrades.
        out = v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
    }

    bool Failed() const { return failed; }

private:
    const Json* Member(const char* name) const {
        auto found = object.find(name);
        // Null means absent only. A member written as a JSON null is found, and then fails its
        // type check in the strict reads.
        return found == object.end() ? nullptr : &*found;
    }
    void Fail(const char* name, const char* reason) {
        // Once set, the flag is never cleared, so ReadMission can read all members in a row and
        // ask Failed once at the end.
        if (failed) return;
        failed = true;
        why = std::string(name) + ": " + reason;
    }

    // Both are references, so the parsed tree and the reason string must outlive the reader.
    const Json& object;
    std::string& why;
    bool failed = false;
};

std::optional<MissionData> ReadMission(const Json& element, std::string& why) {
    if (!element.is_object() || !element.contains("missionData") ||
        !element["missionData"].is_object()) {
        why = "a mission without its missionData object";
        return std::nullopt;
    }
    MissionData m;
    RecordReader r(element["missionData"], why);
    // Read as a plain number and checked before the cast, so that no MissionData leaves here with
    // a type outside the enum. An absent type stays 0, which is ButtonPresses.
    int32_t type = 0;
    r.Int("missionType", type);
    r.Text("missionDescription", m.missionDescription);
    r.Float("missionRewardMultiplier", m.missionRewardMultiplier);
    r.Bool("isCompleted", m.isCompleted);
    r.Bool("isClaimed", m.isClaimed);
    r.Int("timesToPress", m.timesToPress);
    r.Int("pressTimes", m.pressTimes);
    r.Number("amountToCollect", m.amountToCollect);
    r.Number("currentCollected", m.currentCollected);
    r.Reference("upgradeTarget", m.upgradeTarget);
    r.Int("levelsToUpgrade", m.levelsToUpgrade);
    r.Int("currUpgrades", m.currUpgrades);
    r.Number("spendAmount", m.spendAmount);
    r.Number("currSpent", m.currSpent);
    r.Int("chestsToCollect", m.chestsToCollect);
    r.Int("currChests", m.currChests);
    r.Int("diamondsToCollect", m.diamondsToCollect);
    r.Int("currDiamonds", m.currDiamonds);
    r.Int("adsToWatch", m.adsToWatch);
    r.Int("adsWatched", m.adsWatched);
    if (r.Failed()) return std::nullopt;
    // Valid types run from 0 to 6, so 7 is already refused. Counts and targets are not compared or
    // checked for sign.
    if (type < 0 || type >= kMissionTypeCount) {
        why = "missionType " + std::to_string(type) + " is not a mission type";
        return std::nullopt;
    }
    m.missionType = static_cast<MissionType>(type);
    return m;
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Stream records
//-------------------------------------------------------------------------------------------------

std::string MissionFile::StringStream(std::string_view text) {
    std::string out;
    // Everything around the text takes at most 28 bytes: 17 for the header, 5 for the string
    // record and its id, up to 5 for the length and 1 for the end record. The buffer therefore
    // does not have to grow.
    out.reserve(text.size() + 32);
    out.push_back(static_cast<char>(kHeaderRecord));
    PutInt32(out, kObjectId);
    PutInt32(out, kNoHeaders);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(static_cast<char>(kStringRecord));
    PutInt32(out, kObjectId);
    // Writes seven bits at a time, lowest first. A length of 200 gives C8, which is 72 with the
    // top bit set, and then 01. A length of zero still writes one 00 byte. The text must stay
    // below 2^31 bytes, the most StreamReader::Length accepts.
    for (auto length = static_cast<uint32_t>(text.size());; length >>= 7) {
        const auto group = static_cast<uint8_t>(length & 0x7f);
        if (length < 0x80) {
            out.push_back(static_cast<char>(group));
            break;
        }
        out.push_back(static_cast<char>(group | 0x80));
    }
    out.append(text);
    out.push_back(static_cast<char>(kEndRecord));
    return out;
}

std::optional<std::string> MissionFile::ReadStringStream(std::string_view bytes, std::string& why) {
    StreamReader in(bytes);
    uint8_t record = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    // Each term reads the next bytes, so their order is the stream's layout and must not change.
    // The header id is read only to step over it.
    if (!in.Byte(record) || record != kHeaderRecord || !in.Int32(rootId) || !in.Int32(headerId) ||
        !in.Int32(major) || !in.Int32(minor)) {
        why = "not a binary serialization stream";
        return std::nullopt;
    }
    if (major != kMajorVersion || minor != kMinorVersion) {
        why = "stream version " + std::to_string(major) + "." + std::to_string(minor);
        return std::nullopt;
    }
    int32_t objectId = 0;
    // The string must carry the id that the header names as the root, which ties it to the
    // stream's one object.
    if (!in.Byte(record) || record != kStringRecord || !in.Int32(objectId) || objectId != rootId) {
        why = "the stream does not hold a string";
        return std::nullopt;
    }
    uint32_t length = 0;
    std::string_view text;
    // The length is checked against the bytes that remain before anything is copied, so a damaged
    // length cannot cause a large allocation.
    if (!in.Length(length) || !in.Bytes(length, text)) {
        why = "the string is cut short";
        return std::nullopt;
    }
    if (!in.Byte(record) || record != kEndRecord) {
        why = "no end record after the string";
        return std::nullopt;
    }
    if (!in.AtEnd()) {
        why = "bytes after the end record";
        return std::nullopt;
    }
    // Copied because `text` only points into the caller's bytes.
    return std::string(text);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Base64
//-------------------------------------------------------------------------------------------------

std::string MissionFile::ToBase64(std::string_view bytes) {
    std::string out;
    // The exact size, as every started group of three bytes gives four characters: 5 bytes give 7
    // / 3 = 2 groups, so 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto at = [&bytes](size_t k) {
        // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
        // otherwise fill the upper bits and spoil its neighbours in n.
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[k]));
    };
    for (; i + 3 <= bytes.size(); i += 3) {
        // The three bytes of "Hi!" form 0x486921, whose 6-bit groups 18, 6, 36 and 33 are written
        // as "SGkh".
        const uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kAlphabet[(n >> shift) & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left over, and the missing ones count as zero bits: "Hi" becomes
        // "SGk=" and "H" becomes "SA==".
        const uint32_t n = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> MissionFile::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // The length is a multiple of four here, so a non-empty text has a character before its last
    // one.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = kDecode[static_cast<uint8_t>(c)];
            // Padding is accepted only as the last one or two characters of the whole text. Any
            // other '=' keeps its -1 and is refused below, as are spaces and line breaks.
            if (c == '=' && last && k >= 4 - padding) value = 0;
            if (value < 0) return std::nullopt;
            n = n << 6 | static_cast<uint32_t>(value);
        }
        // Each padding sign takes one byte off the last group: "SGk=" decodes to 48 69 00, of
        // which two bytes are kept.
        const size_t keep = last ? 3 - padding : 3;
        for (size_t k = 0; k < keep; ++k)
            out.push_back(static_cast<char>(n >> (16 - 8 * k)));
    }
    return out;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] JSON
//-------------------------------------------------------------------------------------------------

std::string MissionFile::ToJson(const std::vector<const MissionData*>& missions) {
    OrderedJson list = OrderedJson::array();
    // The pointers are followed without a check, so none may be null. An empty list gives an empty
    // array, which FromJson reads back as an empty list.
    for (const MissionData* mission : missions)
        list.push_back(MissionJson(*mission));
    OrderedJson root = OrderedJson::object();
    root["missions"] = std::move(list);
    // Text beyond ASCII is written as it is. The replace handler puts a replacement character
    // where a description holds invalid UTF-8; the default handler would throw and lose the save.
    return root.dump(4, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<std::vector<MissionData>> MissionFile::FromJson(std::string_view json,
                                                              std::string& why) {
    // The last argument turns parse exceptions off, so broken text comes back as a discarded
    // value, tested next.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("missions") || !root["missions"].is_array()) {
        why = "no list of missions";
        return std::nullopt;
    }
    std::vector<MissionData> missions;
    missions.reserve(root["missions"].size());
    for (const Json& element : root["missions"]) {
        std::optional<MissionData> mission = ReadMission(element, why);
        // `why` already holds the reason from ReadMission; the missions read so far are dropped.
        if (!mission) return std::nullopt;
        missions.push_back(std::move(*mission));
    }
    return missions;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Whole file
//-------------------------------------------------------------------------------------------------

std::string MissionFile::Write(const std::vector<const MissionData*>& missions) {
    return StringStream(ToBase64(ToJson(missions)));
}

std::optional<std::vector<MissionData>> MissionFile::Read(std::string_view bytes,
                                                          std::string& why) {
    // `why` is written only on failure, so it means something only when nothing is returned. The
    // missions that do come back have no counter attached; that takes a call to AttachCounter.
    const std::optional<std::string> text = ReadStringStream(bytes, why);
    if (!text) return std::nullopt;
    const std::optional<std::string> json = FromBase64(*text);
    if (!json) {
        // FromBase64 reports no reason of its own, so it is given here.
        why = "the string is not Base64";
        return std::nullopt;
    }
    return FromJson(*json, why);
}
