// Readers for the fields of the worlds' and the companions' data records that DataFields does
// not cover: texts, colours and points. Like DataFields, a bad field gets one error line naming
// the record and the field and keeps the value it had.
#pragma once

#include "progression/data_fields.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

/// A non-empty text.
void ReadText(DataFields& fields, std::string_view field, std::string& out);
/// [r, g, b] or [r, g, b, a], each channel 0 … 1 (alpha 1 when left out).
void ReadColor(DataFields& fields, std::string_view field, glm::vec4& out);
/// [x, y, z] of finite numbers.
void ReadVector(DataFields& fields, std::string_view field, glm::vec3& out);
