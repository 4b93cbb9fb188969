/*
 * Maps each notation to its two texts and back, and keeps the display notation in step with the
 * stored choice. The number in the store serves as the enum's value in Set and as an index into
 * kAll in Load, so the two must keep the same order.
 */
#include "core/number_notation.h"

#include "platform/store/prefs.h"

namespace NumberNotations {

std::string_view Label(NumberNotation notation) {
    switch (notation) {
        case NumberNotation::Scientific:
            return "Scientific";
        case NumberNotation::Engineering:
            return "Engineering";
        // Leaves the switch for the shared return, so a value outside the enum also reads as the
        // suffixes.
        case NumberNotation::Suffix:
            break;
    }
    return "Suffix";
}

std::string_view Name(NumberNotation notation) {
    switch (notation) {
        case NumberNotation::Scientific:
            return "scientific";
        case NumberNotation::Engineering:
            return "engineering";
        case NumberNotation::Suffix:
            break;
    }
    return "suffix";
}

std::optional<NumberNotation> FromName(std::string_view name) {
    // The match is exact: "scientific" is found, "Scientific" is not.
    for (NumberNotation notation : kAll)
        if (Name(notation) == name) return notation;
    return std::nullopt;
}

void Load() {
    const int stored =
        Prefs::GetIntIn(NUMBER_NOTATION, 0, static_cast<int>(std::size(kAll)) - 1, 0);
    SetDisplay(kAll[stored]);
}

void Set(NumberNotation notation) {
    SetDisplay(notation);
    Prefs::SetInt(NUMBER_NOTATION, static_cast<int>(notation));
}

}  // namespace NumberNotations
