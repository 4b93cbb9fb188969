// The bytes of a mission save file, from the outside in: a binary serialization stream
// (MS-NRBF) holding one string object, whose text is the padded Base64 of the UTF-8 JSON of the
// saved list ({"missions": [{"missionData": {...}}, ...]}, members under their names and in the
// record's order). A .NET program reading or writing a string with the standard binary
// formatter exchanges these files with the game.
//
// Reading takes the bytes as outside input: every length is checked against the bytes present,
// and anything that is not exactly this form is refused with the reason, never read past.
#pragma once

#include "goals/mission_data.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MissionFile {
public:
    /// The whole file for `missions`, in order.
    static std::string Write(const std::vector<const MissionData*>& missions);
    /// The missions of a whole file, in order; nothing (with the reason in `why`) when the bytes
    /// are not such a file at any layer.
    static std::optional<std::vector<MissionData>> Read(std::string_view bytes, std::string& why);

    // The layers, for whoever needs one alone.

    /// A stream holding the one string `text`: the header record, the string record (object id
    /// 1, the UTF-8 byte count as a 7-bit variable-length integer, the bytes) and the end record.
    static std::string StringStream(std::string_view text);
    /// The text of such a stream.
    static std::optional<std::string> ReadStringStream(std::string_view bytes, std::string& why);
    /// Standard Base64 with padding.
    static std::string ToBase64(std::string_view bytes);
    /// The bytes of standard, padded Base64 (no other characters allowed).
    static std::optional<std::string> FromBase64(std::string_view text);
    /// The indented JSON document of the list.
    static std::string ToJson(const std::vector<const MissionData*>& missions);
    /// The list of a JSON document of that shape.
    static std::optional<std::vector<MissionData>> FromJson(std::string_view json,
                                                            std::string& why);
};
