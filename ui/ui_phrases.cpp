/*
 * Looks a phrase up only while its cache still reads "null".
 */
#include "ui/ui_phrases.h"

#include "platform/localization/localization.h"

const std::string& CachedPhrase(std::string& cache, std::string_view phrase) {
    if (cache == "null") cache = Localization::Get(phrase);
    return cache;
}
